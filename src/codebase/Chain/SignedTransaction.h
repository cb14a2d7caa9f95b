#pragma once

#include "Chain/Transaction.h"
#include "Chain/TypeChainId.h"
#include "Crypto/SecretBytes.h"

#include <array>
#include <string>
#include <vector>

// A transaction with its signature texts ("SIG_K1_" form) and context-free
// data.
class SignedTransaction final : public Transaction {
public:
    SignedTransaction() = default;

    std::vector<std::string> getSignatures() const;
    std::vector<std::string> getCtxFreeData() const;
    void setSignatures(const std::vector<std::string>& signatures);

    // The const form answers without signatures; it is the one reached
    // through IFormater.
    using Transaction::toJson;
    // Signatures and context-free data read are appended, then the
    // transaction is read.
    void fromJson(const QJsonValue& json) override;
    // The transaction object with "signatures" and "context_free_data".
    virtual QJsonValue toJson();

    // The chain id, the transaction bytes, then 32 zero bytes or, when
    // there is context-free data, the SHA-256 of its concatenated texts.
    // Not yet hashed.
    std::vector<unsigned char> getDigestForSignature(const TypeChainId& chainId) const;
    // The SHA-256 of getDigestForSignature: what a signature covers.
    std::array<unsigned char, 32> signingDigest(const TypeChainId& chainId) const;
    // The signature text of a 32-byte digest by a 32-byte raw private key;
    // empty for any other key length or a failed signing.
    static std::string signDigest(const SecretBytes& privateKey, const std::array<unsigned char, 32>& digest);
    // Signs with a 32-byte raw private key and appends the signature text.
    // Any other key length, or a failed signing, appends nothing.
    void sign(const SecretBytes& privateKey, const TypeChainId& chainId);
    // True when the 65-byte compact signature given as hexadecimal
    // characters (header byte first, ignored) matches the 64-byte public
    // key for this transaction. Shorter signatures and keys of another
    // length give false.
    bool signTest(const std::vector<unsigned char>& signatureHex, const std::vector<unsigned char>& publicKey,
        const TypeChainId& chainId) const;

    std::vector<std::string> signatures;
    std::vector<std::string> context_free_data;
};
