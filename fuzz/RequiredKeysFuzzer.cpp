// The push job's reading of the get_required_keys reply (signAndPack) on any
// reply body, with an unlocked wallet that holds the development key. What it
// sends on is a packed transaction with at most one signature, and with one
// whenever the reply names the held key.

#include "Chain/ChainManager.h"
#include "FuzzWorkDir.h"
#include "Jobs/TransactionSteps.h"
#include "Wallet/EOSWalletManager.h"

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

bool namesHeldKey(const QByteArray& reply)
{
    for (const QJsonValue& key : QJsonDocument::fromJson(reply).object().value("required_keys").toArray()) {
        if (key.toString() == devPublicKey)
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
    EOSWalletManager* manager = EOSWalletManager::instance();
    manager->create("fuzz");
    manager->importKey("fuzz", devPrivateKey);
    if (manager->listKeys(state_unlocked).value("fuzz").listKeys().size() != 1)
        abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray reply(reinterpret_cast<const char*>(data), int(size));
    SignedTransaction transaction = ChainManager::createTransaction(
        "eosio.token", "transfer", "0000000000ea3055", ChainManager::getActivePermission("eosio"), QByteArray());

    const QByteArray body = signAndPack(transaction, reply);
    if (body.isEmpty())
        return 0;
    const QJsonObject packed = QJsonDocument::fromJson(body).object();
    if (!packed.contains("packed_trx") || packed.value("compression").toString() != "none")
        abort();
    const int signatures = packed.value("signatures").toArray().size();
    if (signatures > 1 || (namesHeldKey(reply) && signatures != 1))
        abort();
    return 0;
}
