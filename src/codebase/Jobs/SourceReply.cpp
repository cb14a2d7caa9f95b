/*
 * Sorts one HTTP reply into answered, absent or failed. The body is parsed once as a JSON object,
 * and anything that isn't one becomes an empty object. An error body is judged first, then a bare
 * 404, and only then does readHistoryPage try a 2xx reply; what is left over counts as absent.
 */
#include "Jobs/SourceReply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr int notFound = 404;

bool isSuccess(int status)
{
    return status >= 200 && status < 300;
}

// The text of an error reply in a node's shape ({code, message, error:
// {what, details}}) or in Hyperion's ({statusCode, error, message}).
QString errorText(const QJsonObject& reply)
{
    // Hyperion's "error" is plain text, so toObject() gives an empty object, both nested look-ups
    // come back empty and the top-level message is used. A missing or empty details array falls
    // through the same way.
    const QJsonObject error = reply.value("error").toObject();
    const QString detail = error.value("details").toArray().at(0).toObject().value("message").toString();
    if (!detail.isEmpty())
        return detail;
    if (!error.value("what").toString().isEmpty())
        return error.value("what").toString();
    return reply.value("message").toString();
}

bool isErrorReply(const QJsonObject& reply)
{
    return reply.contains("error");
}

// The HTTP status an error reply names for itself: Hyperion passes a node's
// error replies on with HTTP 200.
int namedStatus(const QJsonObject& reply, int status)
{
    if (reply.value("statusCode").isDouble())
        return reply.value("statusCode").toInt();
    if (reply.value("code").isDouble())
        return reply.value("code").toInt();
    return status;
}

SourceOutcome absent(const QString& reason)
{
    return {SourceAnswer::Absent, reason, {}};
}

} // namespace

SourceOutcome judgeSourceReply(
    HistorySource source, int status, const QByteArray& body, int page, const StopToken& stop, int pageSize)
{
    if (status == 0 || stop.stopRequested())
        return absent(QStringLiteral("no reply (connection failed or timed out)"));
    const QJsonObject reply = QJsonDocument::fromJson(body).object();
    // This comes before the success test because an error can arrive with HTTP 200: a body with
    // "error" and statusCode 404 is absent, while one with code 500 is failed.
    if (isErrorReply(reply)) {
        const int named = namedStatus(reply, status);
        if (status == notFound || named == notFound)
            return absent(QStringLiteral("not found (HTTP 404)"));
        return {SourceAnswer::Failed, QStringLiteral("HTTP %1: %2").arg(status).arg(errorText(reply)), {}};
    }
    if (status == notFound)
        return absent(QStringLiteral("not found (HTTP 404)"));
    if (isSuccess(status)) {
        // A 2xx body that readHistoryPage can't read drops to the last return.
        if (const auto read = readHistoryPage(source, body, reply, page, stop, pageSize))
            return {SourceAnswer::Answered, QString(), *read};
    }
    return absent(QStringLiteral("HTTP %1, not a reply of this source").arg(status));
}
