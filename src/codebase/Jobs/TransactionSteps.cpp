/*
 * Takes a transaction from unsigned to a push body, with the node choosing the keys.
 * requiredKeysBody offers the unlocked keys, namedRequiredKeys reads the node's choice,
 * keysNotHeld checks that choice against the wallets, and signWithKeys adds the signatures and
 * packs the result. The steps share no state beyond the signer and the transaction passed in, so
 * the caller keeps the order. transactionId and pushKnowledge only read the transaction, for
 * following it or explaining a refusal.
 */
#include "Jobs/TransactionSteps.h"

#include "Chain/EOSByteWriter.h"
#include "Chain/IndentedJson.h"
#include "Chain/PackedTransaction.h"
#include "Chain/SignedTransaction.h"
#include "Chain/TransactionJsonText.h"
#include "Chain/TypeChainId.h"
#include "Crypto/PublicKeyText.h"
#include "Crypto/Sha256.h"
#include "Jobs/NodeInfoCheck.h"
#include "Jobs/NodeReply.h"
#include "Wallet/KeySigner.h"

#include <QJsonDocument>
#include <QStringList>

namespace {

// Names every locked wallet, not the one that holds the key: nothing here looks up which of them
// that is.
QString unlockAdvice(const KeySigner& signer, const QStringList& missing)
{
    const QStringList locked = signer.lockedWalletNames();
    const QString keys = missing.join(", ");
    if (locked.isEmpty())
        return QString("No unlocked wallet holds the required key %1. Import it into a wallet.").arg(keys);
    return QString("No unlocked wallet holds the required key %1. Unlock the wallet that holds it: %2.")
        .arg(keys, locked.join(", "));
}

} // namespace

QStringList namedRequiredKeys(const QJsonObject& reply, QString* reason)
{
    QStringList keys;
    for (const QJsonValue& named : reply.value("required_keys").toArray()) {
        const QString key = QString::fromStdString(legacy_public_key_text(named.toString().toStdString()));
        // One unreadable key voids the whole answer, including the keys already gathered, so the
        // caller never signs with part of the list.
        if (key.isEmpty()) {
            *reason = shortReason(
                QString("The node named a key that is not a public key: %1")
                    .arg(QString::fromUtf8(QJsonDocument(QJsonArray {named}).toJson(QJsonDocument::Compact))));
            return {};
        }
        if (!keys.contains(key))
            keys << key;
    }
    // A reply whose "required_keys" is absent or not an array reads as an empty array and ends
    // here too.
    if (keys.isEmpty())
        *reason = "The node named no key to sign with.";
    return keys;
}

QString keysNotHeld(const KeySigner& signer, const QStringList& keys)
{
    // Keys are compared as exact text, so they must be spelled as the signer spells its own.
    const QStringList held = signer.unlockedPublicKeys();
    QStringList missing;
    for (const QString& key : keys) {
        if (!held.contains(key))
            missing << key;
    }
    return missing.isEmpty() ? QString() : unlockAdvice(signer, missing);
}

QJsonArray unlockedPublicKeys(const KeySigner& signer)
{
    return QJsonArray::fromStringList(signer.unlockedPublicKeys());
}

QByteArray requiredKeysBody(const KeySigner& signer, SignedTransaction& transaction)
{
    IndentedJson json;
    json.beginObject();
    json.name("available_keys");
    json.beginArray();
    for (const QString& key : signer.unlockedPublicKeys())
        json.string(key);
    json.endArray();
    json.name("transaction");
    writeTransactionJson(json, transaction);
    json.endObject();
    return json.finish();
}

SignedBody signWithKeys(
    const KeySigner& signer, SignedTransaction& transaction, const QStringList& keys, const TypeChainId& chainId)
{
    // One digest serves all keys, taken before the loop starts adding signatures.
    const KeySigner::Digest digest = transaction.signingDigest(chainId);
    for (const QString& key : keys) {
        const std::string signature = signer.signDigest(key, digest);
        // Signatures made for earlier keys stay in the transaction when a later key fails.
        if (signature.empty())
            return {false, QByteArray(), QString("The wallet key %1 could not sign.").arg(key)};
        transaction.signatures.push_back(signature);
    }
    return {true, packedTransactionText(PackedTransaction(transaction, "none")), QString()};
}

QString transactionId(const SignedTransaction& transaction)
{
    EOSByteWriter writer;
    // The qualified call writes the Transaction base alone, leaving out the signatures, so the id
    // is the same before and after signing.
    transaction.Transaction::serialize(&writer);
    const std::vector<unsigned char> bytes = writer.toBytes();
    QByteArray digest(32, '\0');
    sha256_Raw(bytes.data(), bytes.size(), reinterpret_cast<uint8_t*>(digest.data()));
    return QString::fromLatin1(digest.toHex());
}

JobKnowledge pushKnowledge(const SignedTransaction& transaction, const QJsonObject& info,
    const QStringList& requiredKeys, const TypeChainId& chainId, const QString& authorization)
{
    JobKnowledge known;
    known.endpoint = "push_transaction";
    known.signingKeys = requiredKeys;
    known.signedChainId = QString::fromStdString(chainId.toHex());
    known.nodeChainId = info.value("chain_id").toString();
    known.expiration = transaction.expiry();
    known.headBlockTime = nodeTime(info.value("head_block_time").toString());
    known.authorization = authorization;
    return known;
}
