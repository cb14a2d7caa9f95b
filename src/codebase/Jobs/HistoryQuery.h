#pragma once

#include "Jobs/HistorySources.h"
#include "Jobs/NodeJob.h"
#include "Jobs/SourceReply.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QString>
#include <QStringList>

#include <optional>

// How one history search ended: the page of the source that answered, or
// why none did.
struct HistoryResult {
    bool ok = false;
    // The source that answered or failed, with its URL; empty when none was
    // there at all.
    QString source;
    QString reason;
    // The raw reply of that source, and its document for the raw view (null
    // when it is not JSON).
    QByteArray reply;
    QJsonDocument document;
    HistoryPage page;
    int pageIndex = 0;
    // False for a page of sendAll that more pages follow; their raw reply
    // and document are left empty.
    bool last = true;
};

// Asks the sources of one kind for a page of an account's history in turn,
// until one answers or one that is there fails. The source that answered is
// remembered for the life of the object and asked first from then on. Each
// reply is read on a thread of its own, so that a page of thousands of
// actions leaves the window responsive. The stage is the source asked now,
// or last asked; none is shown in a section.
class HistoryQuery : public NodeJob {
    Q_OBJECT

public:
    explicit HistoryQuery(HistoryKind kind, QObject* parent = nullptr);

    // node serves the node's own endpoints, history Hyperion's. A search
    // still running is dropped: its replies reach no one.
    void send(const NodeAddress& node, const NodeAddress& history, const QString& account, int page);
    // Reads every action of the account, allHistoryPageSize a page from the
    // first, up to mostActions: later pages are asked only of the source
    // that answered the first, and searched brings each page as it is
    // read, the last one (or the failure) right after finished().
    void sendAll(const NodeAddress& node, const NodeAddress& history, const QString& account);
    static constexpr int mostActions = 1000000;

    std::optional<HistorySource> remembered() const { return answered; }

    // A source silent this long counts as not there: the search asks up to
    // three in turn, and a user should not wait the node client's full
    // timeout for each. Tests shorten it.
    static constexpr int defaultSourceTimeoutMs = 15000;

signals:
    // Each request as it goes out: the method and URL, then a body if any.
    void requestShown(const QString& request);
    // Sent right after finished().
    void searched(const HistoryResult& result);

private:
    void start(const NodeAddress& node, const NodeAddress& history, const QString& account, int page);
    void tryNext();
    // Whether a page answered with these actions has pages after it to read.
    static bool readsOn(bool all, int actionsRead, const HistoryPage& page);
    void onReply(int status, const QByteArray& data);
    void judged(const QByteArray& data, const SourceOutcome& outcome, const QJsonDocument& document);
    void conclude(const HistoryResult& result);
    QString urlOf(HistorySource source) const;

    HistoryKind kind;
    std::optional<HistorySource> answered;

    NodeAddress history;
    QString account;
    int page = 0;
    bool all = false;
    int pageSize = historyPageSize;
    int actionsRead = 0;
    // Counts the searches started, so that a handler that starts one is seen.
    int runs = 0;
    QVector<HistorySource> queue;
    HistorySource current = HistorySource::HyperionV2Actions;
    QStringList tried;
};
