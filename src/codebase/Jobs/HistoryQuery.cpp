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
    : NodeJob(parent)
    , kind(kind)
{
    setTransferTimeout(defaultSourceTimeoutMs);
}

void HistoryQuery::send(
    const NodeAddress& nodeAddress, const NodeAddress& historyAddress, const QString& name, int pageIndex)
{
    begin(nodeAddress);
    history = historyAddress;
    account = name;
    page = pageIndex;
    tried.clear();
    queue = historySources(kind);
    if (answered) {
        queue.removeAll(*answered);
        queue.prepend(*answered);
    }
    tryNext();
}

QString HistoryQuery::urlOf(HistorySource source) const
{
    return (onHistoryApi(source) ? history : node()).url(sourcePath(source));
}

void HistoryQuery::tryNext()
{
    if (queue.isEmpty()) {
        HistoryResult result;
        result.reason = QStringLiteral("No history source answered. Tried: ") + tried.join("; ");
        result.pageIndex = page;
        conclude(result);
        return;
    }
    current = queue.takeFirst();
    const QString url = urlOf(current);
    const auto onReplied = [this](int status, const QByteArray& data) { onReply(status, data); };
    if (sourceUsesGet(current)) {
        const HttpClient::Query query = sourceQuery(current, account, page);
        emit requestShown("GET " + HttpClient::getUrl(url, query));
        get(url, query, sourceName(current), onReplied);
        return;
    }
    const QByteArray body = sourceBody(current, account, page);
    emit requestShown("POST " + url + "\n" + QString::fromUtf8(body));
    post(url, body, sourceName(current), onReplied);
}

void HistoryQuery::onReply(int status, const QByteArray& data)
{
    const HistorySource source = current;
    const int index = page;
    readOffThread<JudgedReply>(
        [source, status, data, index](const StopToken& stop) {
            JudgedReply judged {judgeSourceReply(source, status, data, index, stop), QJsonDocument()};
            // Only the last reply of a search is shown.
            if (judged.outcome.answer != SourceAnswer::Absent && !stop.stopRequested())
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
        answered = current;
        result.ok = true;
        result.page = outcome.page;
    } else {
        result.reason = source + " failed: " + outcome.reason;
    }
    conclude(result);
}

// The search's own result carries what the page shows; finished() only
// ends the run.
void HistoryQuery::conclude(const HistoryResult& result)
{
    finish(result.ok ? JobResult::success() : JobResult::failure(stage(), result.reason));
    emit searched(result);
}
