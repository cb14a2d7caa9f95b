/*
 * Builds the bytes that a signature covers, signs them, and checks signatures against them. The
 * message is laid out first, then hashed, then signed, and the resulting text is stored; a check
 * rebuilds the same digest from the current fields. Changing the transaction or its context-free
 * data after signing therefore leaves the stored texts in place, but they no longer match.
 */
#include "Chain/SignedTransaction.h"

#include "Chain/EOSByteWriter.h"
#include "Chain/Utils.h"
#include "Crypto/Sha256.h"
#include "Crypto/SignatureText.h"
#include "Crypto/uECC.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cstring>

namespace {
const size_t digestSize = 32;
const size_t signatureSize = 64;
// r and s take 32 bytes each; with the header byte in front the compact form is 65 bytes.
const size_t compactSignatureSize = 1 + signatureSize;

// Header byte 31 + recovery id (27, plus 4 for a compressed key), r, s.
std::string signatureText(int recoveryId, const unsigned char* rs)
{
    unsigned char compact[compactSignatureSize];
    // Ids 0 to 3 give 31 to 34; signDigest turns away any other id before calling this.
    compact[0] = static_cast<unsigned char>(31 + recoveryId);
    std::memcpy(compact + 1, rs, signatureSize);
    return signature_text(compact);
}

std::vector<unsigned char> sha256Of(const std::vector<unsigned char>& bytes)
{
    std::vector<unsigned char> digest(digestSize);
    sha256_Raw(bytes.data(), bytes.size(), digest.data());
    return digest;
}

QJsonArray textsJson(const std::vector<std::string>& texts)
{
    QJsonArray array;
    for (const std::string& text : texts)
        array.append(QString::fromStdString(text));
    return array;
}

// A value that is not an array adds nothing, while an element that is not a string adds an empty
// text.
void appendTexts(const QJsonValue& json, std::vector<std::string>& texts)
{
    for (const QJsonValue& element : json.toArray())
        texts.push_back(element.toString().toStdString());
}
} // namespace

std::vector<std::string> SignedTransaction::getSignatures() const
{
    return signatures;
}

std::vector<std::string> SignedTransaction::getCtxFreeData() const
{
    return context_free_data;
}

void SignedTransaction::setSignatures(const std::vector<std::string>& signatures)
{
    this->signatures = signatures;
}

void SignedTransaction::fromJson(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    if (object.isEmpty())
        return;
    appendTexts(object.value("signatures"), signatures);
    appendTexts(object.value("context_free_data"), context_free_data);
    Transaction::fromJson(object);
}

QJsonValue SignedTransaction::toJson()
{
    // The qualified name selects the const base version. A plain toJson() would pick this
    // non-const function again and recurse without end.
    QJsonObject object = Transaction::toJson().toObject();
    object.insert("signatures", textsJson(signatures));
    object.insert("context_free_data", textsJson(context_free_data));
    return object;
}

std::vector<unsigned char> SignedTransaction::getDigestForSignature(const TypeChainId& chainId) const
{
    EOSByteWriter writer(255);
    // With the chain id in the hashed bytes, a signature made for one chain does not match on
    // another.
    writer.putBytes(chainId.chainId(), static_cast<int>(digestSize));
    serialize(&writer);
    std::string contextFree;
    for (const std::string& item : context_free_data)
        contextFree += item;
    // The test is on the joined text, so a list of empty texts also gets the zeros. Either branch
    // adds exactly 32 bytes.
    if (contextFree.empty()) {
        const unsigned char zeros[digestSize] = {};
        writer.putBytes(zeros, static_cast<int>(digestSize));
    } else {
        unsigned char digest[digestSize];
        sha256_Raw(contextFree.data(), contextFree.size(), digest);
        writer.putBytes(digest, static_cast<int>(digestSize));
    }
    return writer.toBytes();
}

std::array<unsigned char, 32> SignedTransaction::signingDigest(const TypeChainId& chainId) const
{
    const std::vector<unsigned char> digest = sha256Of(getDigestForSignature(chainId));
    // sha256Of returns exactly 32 bytes, so the copy fills the array and cannot run past it.
    std::array<unsigned char, 32> fixed {};
    std::copy(digest.begin(), digest.end(), fixed.begin());
    return fixed;
}

// Needs no transaction, only a digest that is already hashed. An empty text is the sign of
// failure, and sign relies on it to store nothing.
std::string SignedTransaction::signDigest(const SecretBytes& privateKey, const std::array<unsigned char, 32>& digest)
{
    if (privateKey.size() != 32)
        return std::string();
    unsigned char rs[signatureSize] = {};
    const int recoveryId = uECC_sign_forbc(privateKey.data(), digest.data(), rs);
    if (recoveryId < 0 || recoveryId > 3)
        return std::string();
    return signatureText(recoveryId, rs);
}

// Signatures are not part of the digest, so several keys can sign in turn, in any order, each call
// adding its text after the earlier ones.
void SignedTransaction::sign(const SecretBytes& privateKey, const TypeChainId& chainId)
{
    const std::string text = signDigest(privateKey, signingDigest(chainId));
    if (!text.empty())
        signatures.push_back(text);
}

bool SignedTransaction::signTest(const std::vector<unsigned char>& signatureHex,
    const std::vector<unsigned char>& publicKey, const TypeChainId& chainId) const
{
    const std::vector<unsigned char> compact = Utils::convertHexStrToBytes(signatureHex);
    // 65 bytes means at least 130 hexadecimal characters. The check must come first, since the
    // pointer passed on below skips the header byte and needs all 64 bytes of r and s behind it.
    if (compact.size() < compactSignatureSize || publicKey.size() != 64)
        return false;
    const std::vector<unsigned char> digest = sha256Of(getDigestForSignature(chainId));
    return checkSignature(publicKey.data(), digest.data(), compact.data() + 1) != -1;
}
