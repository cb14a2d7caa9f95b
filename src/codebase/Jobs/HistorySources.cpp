/*
 * Holds what differs between history sources: the order they are tried in, their paths, their
 * requests and the way their replies become a HistoryPage. A request is built by sourceQuery or
 * sourceBody as sourceUsesGet says, and readHistoryPage picks the reader for the reply. Each
 * reader first checks that the expected list is there and gives nothing when it is not. Actions
 * stay as JSON texts in the page, and historyAction turns one into table columns later.
 */
#include "Jobs/HistorySources.h"

#include "Protocol/EndpointPaths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>

QVector<HistorySource> historySources(HistoryKind kind)
{
    if (kind == HistoryKind::Transactions)
        return {HistorySource::HyperionV2Actions, HistorySource::HyperionV1Actions,
            HistorySource::AccountHistoryTransactions};
    return {HistorySource::NodeAuthorizers, HistorySource::HyperionControlledAccounts,
        HistorySource::AccountHistoryControlledAccounts};
}

QString sourceName(HistorySource source)
{
    switch (source) {
    case HistorySource::HyperionV2Actions:
        return QStringLiteral("Hyperion v2 get_actions");
    case HistorySource::HyperionV1Actions:
        return QStringLiteral("Hyperion v1 get_actions");
    case HistorySource::AccountHistoryTransactions:
        return QStringLiteral("node account_history get_transactions (2018)");
    case HistorySource::NodeAuthorizers:
        return QStringLiteral("node get_accounts_by_authorizers");
    case HistorySource::HyperionControlledAccounts:
        return QStringLiteral("Hyperion v1 get_controlled_accounts");
    case HistorySource::AccountHistoryControlledAccounts:
        return QStringLiteral("node account_history get_controlled_accounts (2018)");
    }
    return QString();
}

bool onHistoryApi(HistorySource source)
{
    // Decides which address a request goes to: HistoryQuery joins the path to the history address
    // for these three and to the node's for the rest.
    return source == HistorySource::HyperionV2Actions || source == HistorySource::HyperionV1Actions ||
        source == HistorySource::HyperionControlledAccounts;
}

QString sourcePath(HistorySource source)
{
    switch (source) {
    case HistorySource::HyperionV2Actions:
        return Endpoint::hyperionV2Actions;
    case HistorySource::HyperionV1Actions:
        return Endpoint::hyperionV1Actions;
    case HistorySource::AccountHistoryTransactions:
        return Endpoint::getTransactions;
    case HistorySource::NodeAuthorizers:
        return Endpoint::getAccountsByAuthorizers;
    case HistorySource::HyperionControlledAccounts:
        return Endpoint::hyperionControlledAccounts;
    case HistorySource::AccountHistoryControlledAccounts:
        return Endpoint::getControlledAccounts;
    }
    return QString();
}

bool sourceUsesGet(HistorySource source)
{
    return source == HistorySource::HyperionV2Actions;
}

HttpClient::Query sourceQuery(HistorySource source, const QString& account, int page, int pageSize)
{
    if (source != HistorySource::HyperionV2Actions)
        return {};
    // skip counts actions, not pages: page 3 of 20 skips 60.
    return {{"account", account}, {"limit", QString::number(pageSize)}, {"skip", QString::number(page * pageSize)}};
}

// The paging arguments reach the body of Hyperion v1 alone: page 2 of 20 gives pos 40 and offset
// 20. The other bodies name just the account, so their replies are not limited to a page by the
// request.
QByteArray sourceBody(HistorySource source, const QString& account, int page, int pageSize)
{
    QJsonObject body;
    switch (source) {
    case HistorySource::HyperionV2Actions:
        // This source is sent by GET with sourceQuery, so it has no body.
        return QByteArray();
    case HistorySource::HyperionV1Actions:
        body = {{"account_name", account}, {"pos", page * pageSize}, {"offset", pageSize}};
        break;
    case HistorySource::AccountHistoryTransactions:
        body = {{"account_name", account}};
        break;
    case HistorySource::NodeAuthorizers:
        body = {{"accounts", QJsonArray {account}}, {"keys", QJsonArray()}};
        break;
    case HistorySource::HyperionControlledAccounts:
    case HistorySource::AccountHistoryControlledAccounts:
        body = {{"controlling_account", account}};
        break;
    }
    return QJsonDocument(body).toJson(QJsonDocument::Indented);
}

// Strings are taken as they are, without quotes; objects and arrays become compact JSON. Numbers,
// booleans, null and a missing value give an empty text.
QString dataSummary(const QJsonValue& data)
{
    QString text;
    if (data.isString())
        text = data.toString();
    else if (data.isObject())
        text = QString::fromUtf8(QJsonDocument(data.toObject()).toJson(QJsonDocument::Compact));
    else if (data.isArray())
        text = QString::fromUtf8(QJsonDocument(data.toArray()).toJson(QJsonDocument::Compact));
    // The ellipsis takes one of the 120 characters: a text of 121 keeps its first 119 and gains
    // the ellipsis, while one of exactly 120 is left whole.
    if (text.size() > maxDataSummaryLength)
        text = text.left(maxDataSummaryLength - 1) + QChar(0x2026);
    return text;
}

namespace {

// A row from an action's {account, name, authorization, data}.
HistoryAction actionRow(const QString& blockTime, const QString& transactionId, const QJsonObject& act)
{
    // The actor shown is that of the first authorization. For an action without any, at(0) yields
    // an undefined value and the actor comes out empty.
    const QJsonObject firstAuth = act.value("authorization").toArray().at(0).toObject();
    return {blockTime, transactionId, act.value("account").toString() + "::" + act.value("name").toString(),
        firstAuth.value("actor").toString(), dataSummary(act.value("data"))};
}

// The reply's list of actions, its bytes shared where they can be found
// without a parser.
TableRowList actionTexts(const QByteArray& text, const QJsonArray& actions)
{
    // The spans are used when they number the same as the parsed actions. A different count would
    // mean they do not describe this list, so the rows are then written from the parsed array
    // instead.
    const std::optional<QVector<RowSpan>> spans = arraySpans(text, "actions");
    return spans && spans->size() == actions.size() ? TableRowList::fromSpans(text, *spans)
                                                    : TableRowList::fromArray(actions);
}

std::optional<HistoryPage> hyperionV2Page(const QByteArray& text, const QJsonObject& reply, int page, int pageSize)
{
    if (!reply.value("actions").isArray())
        return std::nullopt;
    HistoryPage result;
    result.actions = actionTexts(text, reply.value("actions").toArray());
    // Actions up to and including this page: page 2 of 20 holding 15 gives 55, so a total of 55
    // means no more and 56 means another page.
    const int seen = page * pageSize + result.actions.size();
    const QJsonValue total = reply.value("total").toObject().value("value");
    // A reply without a numeric total falls back on the page being full.
    result.hasMore = total.isDouble() ? total.toDouble() > seen : result.actions.size() == pageSize;
    return result;
}

std::optional<HistoryPage> hyperionV1Page(const QByteArray& text, const QJsonObject& reply, int pageSize)
{
    if (!reply.value("actions").isArray())
        return std::nullopt;
    HistoryPage result;
    result.actions = actionTexts(text, reply.value("actions").toArray());
    // No total is read here, so a full page counts as having more after it. With exactly 40
    // actions, page 1 of 20 still says so, and page 2 comes back empty and ends the list.
    result.hasMore = result.actions.size() == pageSize;
    return result;
}

// The 2018 plugin sends the whole list, oldest first, and carries no block
// time: the page is cut from it here, newest first as the others give it,
// each action in Hyperion v2's shape.
std::optional<HistoryPage> accountHistoryPage(const QJsonObject& reply, int page, int pageSize, const StopToken& stop)
{
    if (!reply.value("transactions").isArray())
        return std::nullopt;
    QVector<QJsonObject> all;
    const QJsonArray transactions = reply.value("transactions").toArray();
    // Transactions are walked from the end to put the newest first, but the actions inside one
    // keep their own order. A stop ends the walk with the actions gathered so far.
    for (int i = transactions.size() - 1; i >= 0 && !stop.stopRequested(); --i) {
        const QJsonObject entry = transactions.at(i).toObject();
        const QJsonValue id = entry.value("transaction_id");
        // The transaction's id is repeated on each of its actions, since every action becomes a
        // row of its own.
        for (const QJsonValue& act : entry.value("transaction").toObject().value("actions").toArray())
            all.append(QJsonObject {{"trx_id", id}, {"act", act}});
    }
    HistoryPage result;
    const int first = page * pageSize;
    QJsonArray shown;
    // Clamping the start makes a page past the end empty. Of 45 actions, page 2 of 20 takes the 5
    // from index 40, and page 5 starts at 45 instead of 100 and takes none.
    for (const QJsonObject& action : all.mid(std::min(first, int(all.size())), pageSize))
        shown.append(action);
    result.actions = TableRowList::fromArray(shown);
    result.hasMore = all.size() > first + pageSize;
    return result;
}

// The whole list comes as one page, so hasMore stays false. Names are sorted once all are merged;
// a stopped read returns early with the part it has, unsorted.
std::optional<HistoryPage> authorizersPage(const QJsonObject& reply, const StopToken& stop)
{
    if (!reply.value("accounts").isArray())
        return std::nullopt;
    HistoryPage result;
    // An account is listed once for each of its permissions that the key or
    // account authorizes; a set keeps the merge linear in the reply.
    QSet<QString> seen;
    for (const QJsonValue& item : reply.value("accounts").toArray()) {
        if (stop.stopRequested())
            return result;
        const QString name = item.toObject().value("account_name").toString();
        if (!seen.contains(name)) {
            seen.insert(name);
            result.servants.append(name);
        }
    }
    result.servants.sort();
    return result;
}

// Unlike authorizersPage, this keeps the reply's order and any repeated names. hasMore stays
// false, as the list is not paged.
std::optional<HistoryPage> controlledPage(const QJsonObject& reply, const StopToken& stop)
{
    if (!reply.value("controlled_accounts").isArray())
        return std::nullopt;
    HistoryPage result;
    for (const QJsonValue& name : reply.value("controlled_accounts").toArray()) {
        if (stop.stopRequested())
            break;
        result.servants.append(name.toString());
    }
    return result;
}

} // namespace

HistoryAction historyAction(const QJsonValue& action)
{
    const QJsonObject item = action.toObject();
    // The presence of action_trace tells Hyperion v1's shape from v2's. Actions of the 2018 plugin
    // take the second path, since accountHistoryPage rebuilt them in v2's shape; they have no
    // timestamp, so their block time is empty.
    if (item.contains("action_trace")) {
        const QJsonObject trace = item.value("action_trace").toObject();
        return actionRow(
            item.value("block_time").toString(), trace.value("trx_id").toString(), trace.value("act").toObject());
    }
    return actionRow(item.value("timestamp").toString(), item.value("trx_id").toString(), item.value("act").toObject());
}

// page and pageSize must be those the request was built with, because the offsets and hasMore are
// worked out from them. An empty optional means a reply of the wrong shape, whereas an empty list
// in the right shape is a valid page.
std::optional<HistoryPage> readHistoryPage(HistorySource source, const QByteArray& text, const QJsonObject& reply,
    int page, const StopToken& stop, int pageSize)
{
    switch (source) {
    case HistorySource::HyperionV2Actions:
        return hyperionV2Page(text, reply, page, pageSize);
    case HistorySource::HyperionV1Actions:
        return hyperionV1Page(text, reply, pageSize);
    case HistorySource::AccountHistoryTransactions:
        return accountHistoryPage(reply, page, pageSize, stop);
    case HistorySource::NodeAuthorizers:
        return authorizersPage(reply, stop);
    case HistorySource::HyperionControlledAccounts:
    case HistorySource::AccountHistoryControlledAccounts:
        return controlledPage(reply, stop);
    }
    return std::nullopt;
}
