#include "Jobs/PushReply.h"

#include <QJsonDocument>
#include <QJsonObject>

PushOutcome pushOutcome(const QByteArray& reply)
{
    const QJsonDocument document = QJsonDocument::fromJson(reply);
    if (!document.isObject())
        return PushOutcome::Unread;
    const QJsonObject object = document.object();
    return object.contains("code") || object.contains("error") ? PushOutcome::Refused : PushOutcome::Accepted;
}

JobResult pushResult(const QByteArray& reply)
{
    switch (pushOutcome(reply)) {
    case PushOutcome::Accepted:
        return JobResult::success();
    case PushOutcome::Refused:
        return JobResult::failure("push_transaction", "The node refused the transaction.");
    case PushOutcome::Unread:
        break;
    }
    return JobResult::failure("push_transaction", "The node's reply could not be read.");
}
