/*
 * Sorts a push reply by its body alone; an empty body is not a JSON object and so counts as
 * unread.
 */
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
