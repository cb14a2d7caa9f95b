#include "Jobs/CreateAccountJob.h"

#include "Chain/ChainManager.h"
#include "Chain/EOSNewAccount.h"
#include "Jobs/PushReply.h"
#include "Jobs/TransactionSteps.h"
#include "Wallet/EOSWalletManager.h"

JobResult CreateAccountJob::start(const CreateAccountInputs& given)
{
    if (isRunning())
        return JobResult::failure("start", "An account is already being created.");
    if (given.creator.isEmpty() || given.newName.isEmpty() || given.wallet.isEmpty())
        return JobResult::failure("inputs", "Wrong parameter!");
    inputs = given;
    keys = {eos_key(), eos_key()};
    begin(inputs.node);
    sendGetInfo(0, [this](const QByteArray& reply) { getInfoReturned(reply); });
    return JobResult::success();
}

void CreateAccountJob::getInfoReturned(const QByteArray& reply)
{
    const std::string creator = inputs.creator.toStdString();
    const std::vector<unsigned char> hex =
        EOSNewAccount(creator, inputs.newName.toStdString(), keys[0].eos_public_key, keys[1].eos_public_key, creator)
            .dataAsHex();
    transaction = ChainManager::createTransaction(
        "eosio", "newaccount", std::string(hex.begin(), hex.end()), ChainManager::getActivePermission(creator), reply);
    send(1, "get_required_keys", requiredKeysBody(transaction), &HttpClient::get_required_keys,
        [this](const QByteArray& required) { requiredKeysReturned(required); });
}

void CreateAccountJob::requiredKeysReturned(const QByteArray& reply)
{
    const QByteArray body = signAndPack(transaction, reply);
    if (body.isEmpty()) {
        emit requestSent(2, "push_tranaction", body);
        finish(JobResult::failure("get_required_keys", "The node named no key that an unlocked wallet holds."));
        return;
    }
    send(2, "push_tranaction", body, &HttpClient::push_transaction,
        [this](const QByteArray& pushed) { pushReturned(pushed); });
}

void CreateAccountJob::pushReturned(const QByteArray& reply)
{
    const PushOutcome outcome = pushOutcome(reply);
    if (outcome == PushOutcome::Unread)
        emit keysUnstored(QString("Ferrowick could not read the node's reply, so it does not know whether the "
                                  "account %1 was created. Its keys were not stored in a wallet. Copy both key "
                                  "pairs now and keep them safe; they are not shown again.")
                              .arg(inputs.newName));
    else if (outcome == PushOutcome::Accepted)
        storeKeys();
    finish(pushResult(reply));
}

void CreateAccountJob::storeKeys()
{
    bool stored = true;
    for (const eos_key& key : keys)
        stored = EOSWalletManager::instance()->importKey(inputs.wallet, QString::fromStdString(key.wif_private_key)) &&
            stored;
    if (stored)
        return;
    emit keysUnstored(QString("The account %1 was created, but its keys could not be stored in the wallet \"%2\": "
                              "they are in no wallet. Copy both key pairs now and keep them safe; they are not "
                              "shown again.")
                          .arg(inputs.newName, inputs.wallet));
}
