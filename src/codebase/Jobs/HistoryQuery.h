#pragma once

#include "Jobs/HistorySources.h"
#include "Jobs/OffThread.h"
#include "Jobs/SourceReply.h"
#include "Protocol/HttpClient.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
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
};

// Asks the sources of one kind for a page of an account's history in turn,
// until one answers or one that is there fails. The source that answered is
// remembered for the life of the object and asked first from then on. Each
// reply is read on a thread of its own, so that a page of thousands of
// actions leaves the window responsive.
class HistoryQuery : public QObject {
    Q_OBJECT

public:
    explicit HistoryQuery(HistoryKind kind, QObject* parent = nullptr);
    ~HistoryQuery() override;

    // node serves the node's own endpoints, history Hyperion's. A search
    // still running is dropped: its replies reach no one.
    void send(const NodeAddress& node, const NodeAddress& history, const QString& account, int page);

    std::optional<HistorySource> remembered() const { return answered; }
    // The source asked now, or last asked.
    QString stage() const;
    // Drops the search still running: its replies reach no one and no
    // finished() comes.
    void cancel();

    // A source silent this long counts as not there: the search asks up to
    // three in turn, and a user should not wait the node client's full
    // timeout for each. Tests shorten it.
    static constexpr int defaultSourceTimeoutMs = 15000;
    void setTransferTimeout(int ms) { transferTimeoutMs = ms; }

signals:
    // Each request as it goes out: the method and URL, then a body if any.
    void requestSent(const QString& request);
    void finished(const HistoryResult& result);

private:
    void tryNext();
    void dropClient();
    void onReply(int status, const QByteArray& data);
    void judged(const QByteArray& data, const SourceOutcome& outcome, const QJsonDocument& document);
    QString urlOf(HistorySource source) const;

    HistoryKind kind;
    std::optional<HistorySource> answered;
    int transferTimeoutMs = defaultSourceTimeoutMs;

    // Declared before the client: a reader still running is waited for
    // only once no reply can start another.
    OffThread reader;
    std::unique_ptr<HttpClient> client;
    NodeAddress node;
    NodeAddress history;
    QString account;
    int page = 0;
    QVector<HistorySource> pending;
    HistorySource current = HistorySource::HyperionV2Actions;
    QStringList tried;
};
