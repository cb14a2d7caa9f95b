#include "Chain/ChainManager.h"

#include "Crypto/EosKey.h"

#include <QJsonDocument>
#include <QJsonObject>

SignedTransaction ChainManager::createTransaction(const std::string& contract, const std::string& action,
    const std::string& data, const std::vector<std::string>& permissions, const QByteArray& info)
{
    Action call {TypeName(contract), TypeName(action)};
    call.setAuthorization(permissions);
    call.setData(data);

    SignedTransaction transaction;
    transaction.addAction(call);
    if (!info.isEmpty()) {
        const QJsonObject reply = QJsonDocument::fromJson(info).object();
        transaction.setReferenceBlock(reply.value("head_block_id").toString().toStdString());
        transaction.setExpiration(reply.value("head_block_time").toString().toStdString());
    }
    return transaction;
}

std::vector<std::string> ChainManager::getActivePermission(const std::string& account)
{
    return {account + "@active"};
}

void ChainManager::ValidateSignature(
    const std::string& transactionJson, const std::string& signature, const std::string& publicKey, std::string& result)
{
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(transactionJson)).object();
    const std::vector<unsigned char> key = eos_key::get_public_key_by_eos_pub(publicKey);
    const std::vector<unsigned char> signatureHex(signature.begin(), signature.end());

    SignedTransaction transaction;
    transaction.fromJson(object);
    result = transaction.signTest(signatureHex, key, TypeChainId())
        ? "Passed, signature and raw action match the public key!"
        : "Failed, signature and raw action do not match the public key!";
}
