// ChainManager::ValidateSignature on three texts cut from the input at its
// first two zero bytes: the transaction JSON, the signature in hexadecimal
// and the public key text. Whatever they hold, the verdict is one of the two
// sentences.

#include "Chain/ChainManager.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string cut(const std::string& input, size_t& from)
{
    const size_t end = input.find('\0', from);
    const std::string piece = input.substr(from, end == std::string::npos ? std::string::npos : end - from);
    from = end == std::string::npos ? input.size() : end + 1;
    return piece;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    size_t from = 0;
    const std::string transaction = cut(input, from);
    const std::string signature = cut(input, from);
    const std::string publicKey = cut(input, from);

    std::string result;
    ChainManager::ValidateSignature(transaction, signature, publicKey, result);
    if (result.rfind("Passed, ", 0) != 0 && result.rfind("Failed, ", 0) != 0)
        abort();
    return 0;
}
