#include "Jobs/PushJob.h"

#include "Chain/ChainManager.h"
#include "Jobs/PushReply.h"
#include "Jobs/TransactionSteps.h"

#include <QJsonDocument>
#include <QJsonObject>

QByteArray PushJob::abiJsonToBinBody(const PushInputs& inputs, QString* error)
{
    if (inputs.arguments.isEmpty()) {
        *error = "Empty action args!";
        return QByteArray();
    }
    const QJsonDocument args = QJsonDocument::fromJson(inputs.arguments.toUtf8());
    if (args.isNull()) {
        *error = "Wrong json format!";
        return QByteArray();
    }
    QJsonObject body;
    body.insert("code", inputs.contract);
    body.insert("action", inputs.action);
    if (args.isArray())
        body.insert("args", args.array());
    else
        body.insert("args", args.object());
    return QJsonDocument(body).toJson(QJsonDocument::Indented);
}

JobResult PushJob::start(const PushInputs& given)
{
    if (isRunning())
        return JobResult::failure("start", "A push is already running.");
    QString error;
    const QByteArray body = abiJsonToBinBody(given, &error);
    if (body.isEmpty())
        return JobResult::failure("arguments", error);
    inputs = given;
    begin(inputs.node);
    send(0, "abi_json_to_bin", body, &HttpClient::abi_json_to_bin,
        [this](const QByteArray& reply) { abiJsonToBinReturned(reply); });
    return JobResult::success();
}

void PushJob::abiJsonToBinReturned(const QByteArray& reply)
{
    binargsReply = reply;
    sendGetInfo(1, [this](const QByteArray& info) { getInfoReturned(info); });
}

void PushJob::getInfoReturned(const QByteArray& reply)
{
    const std::string binargs =
        QJsonDocument::fromJson(binargsReply).object().value("binargs").toString().toStdString();
    transaction = ChainManager::createTransaction(inputs.contract.toStdString(), inputs.action.toStdString(), binargs,
        ChainManager::getActivePermission(inputs.permission.toStdString()), reply);
    send(2, "get_required_keys", requiredKeysBody(transaction), &HttpClient::get_required_keys,
        [this](const QByteArray& keys) { requiredKeysReturned(keys); });
}

void PushJob::requiredKeysReturned(const QByteArray& reply)
{
    const QByteArray body = signAndPack(transaction, reply);
    if (body.isEmpty()) {
        finish(JobResult::failure("get_required_keys", "The node named no key that an unlocked wallet holds."));
        return;
    }
    send(3, "push_transaction", body, &HttpClient::push_transaction,
        [this](const QByteArray& pushed) { pushReturned(pushed); });
}

void PushJob::pushReturned(const QByteArray& reply)
{
    finish(pushResult(reply));
}
