// SignedTransaction::fromJson on any JSON text, then its binary form, its
// signing pre-image and both JSON forms. The pre-image must be the chain id,
// exactly the serialized bytes, then 32 bytes.

#include "Chain/EOSByteWriter.h"
#include "Chain/SignedTransaction.h"
#include "Chain/TypeChainId.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    SignedTransaction transaction;
    transaction.fromJson(document.object());

    EOSByteWriter writer;
    transaction.serialize(&writer);
    const std::vector<unsigned char> bytes = writer.toBytes();
    const TypeChainId chainId;
    const std::vector<unsigned char> preimage = transaction.getDigestForSignature(chainId);
    if (preimage.size() != 32 + bytes.size() + 32)
        abort();
    if (std::memcmp(preimage.data(), chainId.chainId(), 32) != 0)
        abort();
    if (!bytes.empty() && std::memcmp(preimage.data() + 32, bytes.data(), bytes.size()) != 0)
        abort();

    const SignedTransaction& constant = transaction;
    QJsonDocument(constant.toJson().toObject()).toJson();
    QJsonDocument(transaction.toJson().toObject()).toJson();
    return 0;
}
