// The push job's reading of the get_required_keys reply (namedRequiredKeys,
// keysNotHeld, then signWithKeys) on
// any reply body, with an unlocked wallet that holds the development key
// alone. What it sends on is a packed transaction signed once by that key,
// however often and in whichever text form the reply names it; a reply that
// names any other key gets nothing signed and nothing sent.

#include "Chain/ChainManager.h"
#include "Chain/TypeChainId.h"
#include "Crypto/PublicKeyText.h"
#include "FuzzWorkDir.h"
#include "Jobs/TransactionSteps.h"
#include "Wallet/EOSWalletManager.h"
#include "Wallet/SecretStrings.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdlib>

namespace {

const QString devPublicKey = "EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CV";
const QString devPrivateKey = "5KQwrPbwdL6PhXujxW37FSSQZ1JiwsST4cqQzDeyXtP79zkvFD3";

EOSWalletManager* wallets = nullptr;

bool namesHeldKey(const QByteArray& reply)
{
    for (const QJsonValue& key : QJsonDocument::fromJson(reply).object().value("required_keys").toArray()) {
        if (legacy_public_key_text(key.toString().toStdString()) == devPublicKey.toStdString())
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    if (!QDir().mkpath(fuzzWorkDir()) || !QDir::setCurrent(fuzzWorkDir()))
        abort();
    static EOSWalletManager store(QDir::currentPath() + "/data");
    wallets = &store;
    wallets->create("fuzz");
    wallets->importKey("fuzz", read_private_key_text(viewOf(secretUtf8(devPrivateKey))));
    if (wallets->listKeys(state_unlocked).value("fuzz").listKeys().size() != 1)
        abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray reply(reinterpret_cast<const char*>(data), int(size));
    SignedTransaction transaction = ChainManager::createTransaction(
        "eosio.token", "transfer", "0000000000ea3055", ChainManager::getActivePermission("eosio"), QByteArray());

    QString reason;
    const QStringList keys = namedRequiredKeys(QJsonDocument::fromJson(reply).object(), &reason);
    const QString notHeld = keys.isEmpty() ? reason : keysNotHeld(*wallets, keys);
    if (!notHeld.isEmpty()) {
        if (!transaction.signatures.empty())
            abort();
        return 0;
    }
    const SignedBody signedBody = signWithKeys(*wallets, transaction, keys, TypeChainId());
    if (!signedBody.ok)
        abort();
    const QJsonObject packed = QJsonDocument::fromJson(signedBody.body).object();
    if (!packed.contains("packed_trx") || packed.value("compression").toString() != "none")
        abort();
    if (packed.value("signatures").toArray().size() != 1 || !namesHeldKey(reply))
        abort();
    return 0;
}
