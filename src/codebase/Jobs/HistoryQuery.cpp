/*
 * Works through a queue of history sources with one request outstanding at a time. send() fills
 * the queue, tryNext() takes its head and sends a GET or a POST, onReply() has the reply read on
 * another thread, and judged() gets the verdict. An Absent verdict leads back to tryNext(); an
 * answer or a failure emits finished() and ends the search. The members current and page tie a
 * reply to its request, so a new search must first cut off the old one.
 */
#include "Jobs/HistoryQuery.h"

#include "Protocol/EndpointPaths.h"

#include <QJsonDocument>

namespace {

// What the reader thread hands back for one reply.
struct JudgedReply {
    SourceOutcome outcome;
    QJsonDocument document;
};

} // namespace

HistoryQuery::HistoryQuery(HistoryKind kind, QObject* parent)
    : QObject(parent)
    , kind(kind)
{
}

HistoryQuery::~HistoryQuery()
{
    // Disconnected first, so that no reply reaches this object while its members are being
    // destroyed. The client is null before the first send() and after cancel().
    if (client)
        client->disconnect(this);
}

void HistoryQuery::send(
    const NodeAddress& nodeAddress, const NodeAddress& historyAddress, const QString& name, int pageIndex)
{
    // Must come before the fields below change: a late reply of the old search would otherwise be
    // judged against the new account, page and source.
    dropClient();
    client = std::make_unique<HttpClient>();
    client->setTransferTimeout(transferTimeoutMs);
    connect(client.get(), &HttpClient::replyFinished, this, &HistoryQuery::onReply);

    node = nodeAddress;
    history = historyAddress;
    account = name;
    page = pageIndex;
    tried.clear();
    pending = historySources(kind);
    // Moves the remembered source to the front without asking it twice: with B remembered, A, B, C
    // becomes B, A, C.
    if (answered) {
        pending.removeAll(*answered);
        pending.prepend(*answered);
    }
    tryNext();
}

// The client of a search still running goes with its replies.
// The client of a search still running goes with its replies, and a reply
// being read is not wanted any more.
void HistoryQuery::dropClient()
{
    if (client) {
        client->disconnect(this);
        // Deleted later, from the event loop, because this may run inside a slot called by the
        // client's own signal.
        client.release()->deleteLater();
    }
    reader.drop();
}

void HistoryQuery::cancel()
{
    dropClient();
    pending.clear();
}

QString HistoryQuery::stage() const
{
    return sourceName(current);
}

QString HistoryQuery::urlOf(HistorySource source) const
{
    return (onHistoryApi(source) ? history : node).url(sourcePath(source));
}

void HistoryQuery::tryNext()
{
    if (pending.isEmpty()) {
        HistoryResult result;
        result.reason = QStringLiteral("No history source answered. Tried: ") + tried.join("; ");
        result.pageIndex = page;
        emit finished(result);
        return;
    }
    current = pending.takeFirst();
    const QString url = urlOf(current);
    if (sourceUsesGet(current)) {
        const HttpClient::Query query = sourceQuery(current, account, page);
        emit requestSent("GET " + HttpClient::getUrl(url, query));
        client->MakeGetRequest(url, query);
        return;
    }
    const QByteArray body = sourceBody(current, account, page);
    emit requestSent("POST " + url + "\n" + QString::fromUtf8(body));
    client->MakeRequest(url, jsonContentType, QString::fromUtf8(body));
}

void HistoryQuery::onReply(int status, const QByteArray& data)
{
    // Copied to locals so that the first lambda, which runs on the reader's thread, touches no
    // member of this object.
    const HistorySource source = current;
    const int index = page;
    reader.run<JudgedReply>(
        [source, status, data, index] {
            JudgedReply judged {judgeSourceReply(source, status, data, index), QJsonDocument()};
            // Only the last reply of a search is shown.
            if (judged.outcome.answer != SourceAnswer::Absent)
                judged.document = QJsonDocument::fromJson(data);
            return judged;
        },
        [this, data](JudgedReply reply) { judged(data, reply.outcome, reply.document); });
}

void HistoryQuery::judged(const QByteArray& data, const SourceOutcome& outcome, const QJsonDocument& document)
{
    const QString source = sourceName(current) + " at " + urlOf(current);
    if (outcome.answer == SourceAnswer::Absent) {
        tried.append(source + ": " + outcome.reason);
        tryNext();
        return;
    }
    HistoryResult result;
    result.source = source;
    result.reply = data;
    result.document = document;
    result.pageIndex = page;
    if (outcome.answer == SourceAnswer::Answered) {
        // Set only on an answer, so a failed source does not replace one that answered earlier.
        answered = current;
        result.ok = true;
        result.page = outcome.page;
    } else {
        result.reason = source + " failed: " + outcome.reason;
    }
    emit finished(result);
}
