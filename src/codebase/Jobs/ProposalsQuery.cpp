/*
 * Two table reads run in sequence: start checks the account and requests the proposals,
 * proposalsRead stores them and requests the approvals, and approvalsRead joins these to the
 * stored rows and finishes the job. The second request waits for the first reply because the join
 * needs the listed names.
 */
#include "Jobs/ProposalsQuery.h"

#include "Chain/NameRule.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

QVector<MultisigApproval> approvalsOf(const QJsonValue& value)
{
    QVector<MultisigApproval> approvals;
    for (const QJsonValue& entry : value.toArray()) {
        const QJsonObject level = entry.toObject().value("level").toObject();
        approvals.append({QString("%1@%2").arg(level.value("actor").toString(), level.value("permission").toString()),
            entry.toObject().value("time").toString()});
    }
    return approvals;
}

} // namespace

JobResult ProposalsQuery::start(const NodeAddress& node, const QString& account)
{
    if (isRunning())
        return JobResult::failure("start", "The proposals are already being read.");
    // This is checked before any member changes, so a refused name leaves the previous listing as
    // it was.
    const QString problem = accountNameProblem(account);
    if (!problem.isEmpty())
        return JobResult::failure("names", "Proposer: " + problem);
    proposer = account;
    listed.clear();
    more = false;
    begin(node);
    send(
        0, "get_table_rows proposal", body("proposal"), &HttpClient::get_table,
        [this](const QJsonObject& reply) { proposalsRead(reply); }, "get_table_rows");
    return JobResult::success();
}

QByteArray ProposalsQuery::body(const QString& table) const
{
    const QJsonObject request {
        {"code", msigContract}, {"scope", proposer}, {"table", table}, {"json", true}, {"limit", maxRows}};
    return QJsonDocument(request).toJson(QJsonDocument::Indented);
}

void ProposalsQuery::proposalsRead(const QJsonObject& reply)
{
    more = reply.value("more").toBool();
    for (const QJsonValue& value : reply.value("rows").toArray()) {
        const QJsonObject row = value.toObject();
        // Both approval lists start empty and stay so for a proposal without a row in approvals2.
        listed.append({{proposer, row.value("proposal_name").toString()},
            QByteArray::fromHex(row.value("packed_transaction").toString().toLatin1()),
            row.value("earliest_exec_time").toString(), {}, {}});
    }
    send(
        1, "get_table_rows approvals2", body("approvals2"), &HttpClient::get_table,
        [this](const QJsonObject& reply) { approvalsRead(reply); }, "get_table_rows");
}

void ProposalsQuery::approvalsRead(const QJsonObject& reply)
{
    // Either table cut at the limit makes the listing incomplete, so a true from the first reply
    // must survive a false here.
    more = more || reply.value("more").toBool();
    // Maps a proposal's name to its index in listed, so each approvals row finds its proposal
    // without a search.
    QHash<QString, int> at;
    for (int i = 0; i < listed.size(); ++i)
        at.insert(listed[i].id.name, i);
    for (const QJsonValue& value : reply.value("rows").toArray()) {
        const QJsonObject row = value.toObject();
        const auto found = at.constFind(row.value("proposal_name").toString());
        // The tables are read by separate requests, so a row may name a proposal that was not
        // listed.
        if (found == at.constEnd())
            continue;
        listed[*found].requested = approvalsOf(row.value("requested_approvals"));
        listed[*found].provided = approvalsOf(row.value("provided_approvals"));
    }
    if (more)
        finish(JobResult::success(
            QString("The first %1 proposals of %2 are listed; it has more.").arg(maxRows).arg(proposer)));
    else
        finish(JobResult::success());
}
