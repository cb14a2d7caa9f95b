#pragma once

#include "Jobs/StopToken.h"
#include "Jobs/TableRowList.h"
#include "Protocol/HttpClient.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// The places an account's history lives, oldest last: Hyperion's v2 API,
// Hyperion's v1-compatible API, the node's own account queries, and the 2018
// node history plugin. Each source knows its request and its reply's shape.
enum class HistoryKind { Transactions, Servants };

enum class HistorySource {
    HyperionV2Actions,
    HyperionV1Actions,
    AccountHistoryTransactions,
    NodeAuthorizers,
    HyperionControlledAccounts,
    AccountHistoryControlledAccounts,
};

// Rows of one page of transactions, and of each page when every action is
// read (Hyperion's most a request may ask for).
constexpr int historyPageSize = 20;
constexpr int allHistoryPageSize = 1000;

// The sources of a kind, in the order they are tried.
QVector<HistorySource> historySources(HistoryKind kind);

QString sourceName(HistorySource source);
// Served by the history API (else by the node itself).
bool onHistoryApi(HistorySource source);
QString sourcePath(HistorySource source);
bool sourceUsesGet(HistorySource source);

// What a source is sent for one page (0 first, of pageSize actions) of an
// account's history: a query string for GET sources, a JSON body for the
// others.
HttpClient::Query sourceQuery(HistorySource source, const QString& account, int page, int pageSize = historyPageSize);
QByteArray sourceBody(HistorySource source, const QString& account, int page, int pageSize = historyPageSize);

// One action as the transactions table shows it.
struct HistoryAction {
    QString blockTime;
    QString transactionId;
    QString action;
    QString actor;
    QString dataSummary;
};

// An action as a source's list holds it: Hyperion v2's {timestamp, trx_id,
// act}, or Hyperion v1's {block_time, action_trace: {trx_id, act}}.
HistoryAction historyAction(const QJsonValue& action);

struct HistoryPage {
    // The actions as the reply's JSON texts, read by historyAction when a
    // row is shown: writing every action's data as a summary costs about
    // twice the reply's parse, and a view shows a few dozen rows.
    TableRowList actions;
    QStringList servants;
    bool hasMore = false;
};

// The page a source's reply holds, or nothing when the reply is not in that
// source's shape; text is the reply's JSON, whose bytes the actions share.
// The lists of a reply may be long: a stopped read ends them early, with a
// part of the page.
std::optional<HistoryPage> readHistoryPage(HistorySource source, const QByteArray& text, const QJsonObject& reply,
    int page, const StopToken& stop = StopToken(), int pageSize = historyPageSize);

// The action's data as one short line of JSON.
QString dataSummary(const QJsonValue& data);
constexpr int maxDataSummaryLength = 120;
