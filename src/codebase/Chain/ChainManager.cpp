/*
 * Builds transactions from actions and chain info, and checks a signature against a transaction
 * given as JSON. The text form of createTransaction packs its arguments into one Action and hands
 * over to the form taking a list. Validation brings key, signature and JSON each to one common
 * form before comparing them.
 */
#include "Chain/ChainManager.h"

#include "Chain/Utils.h"
#include "Crypto/EosKey.h"
#include "Crypto/PublicKeyText.h"
#include "Crypto/SignatureText.h"

#include <QJsonDocument>
#include <QJsonObject>

SignedTransaction ChainManager::createTransaction(const std::string& contract, const std::string& action,
    const std::string& data, const std::vector<std::string>& permissions, const QByteArray& info)
{
    Action call {TypeName(contract), TypeName(action)};
    // Texts are appended, so the new action ends up with exactly these permissions.
    call.setAuthorization(permissions);
    call.setData(data);
    // A body that does not parse gives an empty object here, which the other overload takes as no
    // chain info.
    return createTransaction(std::vector<Action> {call}, QJsonDocument::fromJson(info).object());
}

SignedTransaction ChainManager::createTransaction(const std::vector<Action>& actions, const QJsonObject& info)
{
    SignedTransaction transaction;
    transaction.setActions(actions);
    if (!info.isEmpty()) {
        transaction.setReferenceBlock(info.value("head_block_id").toString().toStdString());
        transaction.setExpiration(info.value("head_block_time").toString().toStdString());
    }
    return transaction;
}

std::vector<std::string> ChainManager::getActivePermission(const std::string& account)
{
    return {account + "@active"};
}

namespace {
// The signature as the hexadecimal characters signTest reads: a "SIG_K1_"
// text is decoded, anything else is taken as hexadecimal already.
std::vector<unsigned char> signatureHex(const std::string& signature)
{
    if (signature.compare(0, 4, "SIG_") != 0)
        return std::vector<unsigned char>(signature.begin(), signature.end());
    // Encoded again so both kinds of input leave in the same form: 65 bytes become 130 characters.
    return Utils::convertBytesToHexStr(compact_signature_from_text(signature));
}

QJsonObject transactionObject(const std::string& json)
{
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
    const QJsonValue inner = object.value("transaction");
    // An "actions" member marks the object as the transaction itself, even if it also has a
    // "transaction" member. Otherwise an inner object is unwrapped, and without one the outer
    // object is returned as it is.
    return !object.contains("actions") && inner.isObject() ? inner.toObject() : object;
}
} // namespace

void ChainManager::ValidateSignature(const std::string& transactionJson, const std::string& signature,
    const std::string& publicKey, std::string& result, const TypeChainId& chainId)
{
    const std::vector<unsigned char> key = eos_key::get_public_key_by_eos_pub(legacy_public_key_text(publicKey));
    SignedTransaction transaction;
    transaction.fromJson(transactionObject(transactionJson));
    const QString problem = transaction.problem();
    // Asked before the signature test, so a transaction with a problem reports that problem
    // instead of a mismatch.
    if (!problem.isEmpty()) {
        result = "Failed, " + problem.toStdString() + "!";
        return;
    }
    result = transaction.signTest(signatureHex(signature), key, chainId)
        ? "Passed, signature and raw action match the public key!"
        : "Failed, signature and raw action do not match the public key!";
}
