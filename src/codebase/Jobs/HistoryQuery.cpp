/*
 * Walks a queue of history sources for one account: start fills the queue, tryNext sends one
 * source's request, onReply reads the reply on another thread, and judged decides whether to go on
 * or conclude. A source judged Absent is noted in tried and the next one is asked, while an answer
 * or a failure ends the walk. Reading all actions runs the same loop, with the queue reset to the
 * source that answered and the page number moved up.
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
    : NodeJob(parent)
    , kind(kind)
{
    setTransferTimeout(defaultSourceTimeoutMs);
}

void HistoryQuery::send(
    const NodeAddress& nodeAddress, const NodeAddress& historyAddress, const QString& name, int pageIndex)
{
    // The mode and page size are set before start, which sends the first request with them at
    // once.
    all = false;
    pageSize = historyPageSize;
    start(nodeAddress, historyAddress, name, pageIndex);
}

void HistoryQuery::sendAll(const NodeAddress& nodeAddress, const NodeAddress& historyAddress, const QString& name)
{
    all = true;
    pageSize = allHistoryPageSize;
    actionsRead = 0;
    start(nodeAddress, historyAddress, name, 0);
}

bool HistoryQuery::readsOn(bool all, int actionsRead, const HistoryPage& read)
{
    // The empty-page test ends a read whose source keeps claiming more: actionsRead would not
    // grow, so the limit would never be reached. With 999000 read, a page of 1000 makes exactly
    // mostActions and is the last.
    return all && read.hasMore && !read.actions.isEmpty() && actionsRead + read.actions.size() < mostActions;
}

void HistoryQuery::start(
    const NodeAddress& nodeAddress, const NodeAddress& historyAddress, const QString& name, int pageIndex)
{
    ++runs;
    begin(nodeAddress);
    history = historyAddress;
    account = name;
    page = pageIndex;
    tried.clear();
    queue = historySources(kind);
    // Removing the remembered source before prepending it keeps it from being asked twice: A, B, C
    // with B remembered becomes B, A, C.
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
    // Also reached in a read of all actions when the source that answered earlier pages is judged
    // Absent on a later one, as the queue then holds no other.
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
        const HttpClient::Query query = sourceQuery(current, account, page, pageSize);
        emit requestShown("GET " + HttpClient::getUrl(url, query));
        get(url, query, sourceName(current), onReplied);
        return;
    }
    const QByteArray body = sourceBody(current, account, page, pageSize);
    emit requestShown("POST " + url + "\n" + QString::fromUtf8(body));
    post(url, body, sourceName(current), onReplied);
}

void HistoryQuery::onReply(int status, const QByteArray& data)
{
    // Copied here because the reading lambda runs on another thread and must not touch members,
    // which a new search may change meanwhile.
    const HistorySource source = current;
    const int index = page;
    const int size = pageSize;
    const bool readsAll = all;
    const int read = actionsRead;
    readOffThread<JudgedReply>(
        [source, status, data, index, size, readsAll, read](const StopToken& stop) {
            JudgedReply judged {judgeSourceReply(source, status, data, index, stop, size), QJsonDocument()};
            // Only the last reply of a search is shown.
            const bool readOn =
                judged.outcome.answer == SourceAnswer::Answered && readsOn(readsAll, read, judged.outcome.page);
            if (judged.outcome.answer != SourceAnswer::Absent && !readOn && !stop.stopRequested())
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
    result.pageIndex = page;
    if (outcome.answer == SourceAnswer::Answered) {
        answered = current;
        result.ok = true;
        result.page = outcome.page;
        if (readsOn(all, actionsRead, outcome.page)) {
            result.last = false;
            // Added after readsOn, which counts this page itself; adding it earlier would count
            // the page twice.
            actionsRead += outcome.page.actions.size();
            ++page;
            // Page numbers of one source mean nothing to another, so the next page is asked of
            // this one alone.
            queue = {current};
            tried.clear();
            const int run = runs;
            emit searched(result);
            // A search started or cancelled from searched is not this one.
            if (run == runs && isRunning())
                tryNext();
            return;
        }
    } else {
        result.reason = source + " failed: " + outcome.reason;
    }
    result.reply = data;
    result.document = document;
    conclude(result);
}

// The search's own result carries what the page shows; finished() only
// ends the run.
void HistoryQuery::conclude(const HistoryResult& result)
{
    finish(result.ok ? JobResult::success() : JobResult::failure(stage(), result.reason));
    emit searched(result);
}
