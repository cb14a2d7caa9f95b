#include "Jobs/TransactionSteps.h"

#include "Chain/PackedTransaction.h"
#include "Chain/SignedTransaction.h"
#include "Chain/TypeChainId.h"
#include "Wallet/EOSWalletManager.h"

#include <QJsonDocument>
#include <QJsonObject>

QJsonArray unlockedPublicKeys()
{
    QJsonArray keys;
    const QMap<QString, EOSWallet> unlocked = EOSWalletManager::instance()->listKeys(state_unlocked);
    for (const EOSWallet& wallet : unlocked) {
        const QMap<QString, QString> pairs = wallet.listKeys();
        for (auto key = pairs.keyBegin(); key != pairs.keyEnd(); ++key)
            keys.append(*key);
    }
    return keys;
}

QByteArray requiredKeysBody(SignedTransaction& transaction)
{
    QJsonObject body;
    body.insert("available_keys", unlockedPublicKeys());
    body.insert("transaction", transaction.toJson().toObject());
    return QJsonDocument(body).toJson(QJsonDocument::Indented);
}

QByteArray signAndPack(SignedTransaction& transaction, const QByteArray& requiredKeysReply)
{
    const QJsonArray required = QJsonDocument::fromJson(requiredKeysReply).object().value("required_keys").toArray();
    if (required.isEmpty())
        return QByteArray();
    std::vector<std::string> keys;
    for (const QJsonValue& key : required)
        keys.push_back(key.toString().toStdString());
    EOSWalletManager::instance()->signTransaction(transaction, keys, TypeChainId());
    return QJsonDocument(PackedTransaction(transaction, "none").toJson().toObject()).toJson(QJsonDocument::Indented);
}
