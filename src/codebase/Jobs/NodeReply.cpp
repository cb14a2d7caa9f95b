#include "Jobs/NodeReply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

namespace {

// Long enough for an explained refusal that names two keys and two chain
// ids; short enough that a hostile node cannot fill the status line.
constexpr int reasonLength = 600;

// "unsatisfied_authorization (3090003): transaction declares authority ...",
// from the details when there are any, else from the error's own text.
QString nodeError(const QJsonObject& reply)
{
    const QJsonObject error = reply.value("error").toObject();
    QStringList messages;
    for (const QJsonValue& detail : error.value("details").toArray())
        messages << detail.toObject().value("message").toString();
    messages.removeAll(QString());
    if (messages.isEmpty())
        messages << error.value("what").toString(reply.value("message").toString());
    const QString name = error.value("name").toString("error");
    const QString code = QString::number(error.value("code").toVariant().toLongLong());
    return QString("The node refused: %1 (%2): %3").arg(name, code, messages.join("; "));
}

} // namespace

NodeReply readNodeReply(const QByteArray& reply, int status)
{
    if (reply.isEmpty())
        return {false, {}, "The node did not answer: it cannot be reached, or it timed out."};
    const QJsonDocument document = QJsonDocument::fromJson(reply);
    const QJsonObject object = document.object();
    if (object.contains("code") || object.contains("error"))
        return {false, object, shortReason(nodeError(object))};
    const QString badStatus = statusProblem(status, reply);
    if (!badStatus.isEmpty())
        return {false, object, badStatus};
    if (!document.isObject())
        return {false, {}, "The node's reply could not be read: it is not a JSON object."};
    return {true, object, QString()};
}

QString statusProblem(int status, const QByteArray& reply)
{
    if (status >= 200 && status < 300)
        return QString();
    // Only as much of the text as a status line shows is turned into text.
    const QString text = QString::fromUtf8(reply.left(reasonLength)).simplified();
    return shortReason(QString("The node answered HTTP %1: %2").arg(status).arg(text.isEmpty() ? "(no text)" : text));
}

QString shortReason(const QString& text)
{
    return text.size() <= reasonLength ? text : text.left(reasonLength) + "…";
}
