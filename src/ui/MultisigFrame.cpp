/*
 * Runs the proposals page with four jobs: one proposes, one pushes an action on an existing
 * proposal, one lists an account's proposals and one reads a chosen proposal for review. A
 * finished list fills the list box, choosing a row starts the review, and a review that succeeds
 * sets reviewShown. Approving, unapproving, executing and cancelling all go through
 * pushOnProposal, which refuses to act until that flag is set. A new list or another choice clears
 * the flag along with the review text.
 */
#include "ui/MultisigFrame.h"
#include "ui_MultisigFrame.h"

#include "ui/AbiQuestion.h"
#include "ui/ChainIdQuestion.h"
#include "ui/OutputFrame.h"
#include "ui/Settings.h"
#include "ui/StatusLine.h"

#include <QJsonDocument>
#include <QListWidget>

namespace {

// Joins the levels into one line, such as "alice@active, bob@active", or gives "none" when there
// are none.
QString levels(const QVector<MultisigApproval>& approvals, bool withTime)
{
    QStringList texts;
    for (const MultisigApproval& approval : approvals)
        texts << (withTime ? QString("%1 (%2 UTC)").arg(approval.level, approval.time) : approval.level);
    return texts.isEmpty() ? QStringLiteral("none") : texts.join(", ");
}

// The requested levels are those still to approve, so the total is the sum of both lists: 2
// provided and 3 requested read "approved by 2 of 5".
QString entryText(const MultisigProposal& proposal)
{
    return QString("%1 — approved by %2 of %3")
        .arg(proposal.id.name)
        .arg(proposal.provided.size())
        .arg(proposal.provided.size() + proposal.requested.size());
}

} // namespace

MultisigFrame::MultisigFrame(
    const Settings& settings, const KeySigner& signer, OutputFrame* output, PushActions pushActions, QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_MultisigFrame)
    , settings(settings)
    , output(output)
    , pushActions(std::move(pushActions))
    , proposeJob(signer)
    , msigJob(signer)
{
    ui->setupUi(this);
    ui->lineEditProposer->setText("eosio");
    output->setHint("Each proposal, list, review and approval shows its stages here: the request sent to the node "
                    "and the node's reply.");
    connect(ui->listWidgetProposals, &QListWidget::currentRowChanged, this, &MultisigFrame::reviewChosen);
    // Connected before follow(), as Qt calls slots in the order of connection: the page's own
    // handlers run ahead of whatever follow() attaches to the same signal.
    connect(&listQuery, &NodeJob::finished, this, &MultisigFrame::listed);
    connect(&review, &NodeJob::finished, this, &MultisigFrame::reviewed);
    follow();
}

MultisigFrame::~MultisigFrame() = default;

void MultisigFrame::share(AbiCache* abis, ChainIds* chainIds, AbiPins* pins)
{
    // The casts give both pointers one type, without which the braced list could not be deduced.
    for (SigningJob* job : {static_cast<SigningJob*>(&proposeJob), static_cast<SigningJob*>(&msigJob)}) {
        job->setAbiCache(abis);
        job->setChainIds(chainIds);
        job->setAbiPins(pins);
    }
    // The review takes only the ABI cache; chain ids and pins go to the two jobs that sign.
    review.setAbiCache(abis);
}

// Called once, from the constructor. The questions about a changed chain id or ABI are attached to
// the signing jobs alone, while all four jobs report to the output panel and the status line.
void MultisigFrame::follow()
{
    const QList<QWidget*> buttons {ui->pushButtonPropose, ui->pushButtonList, ui->pushButtonApprove,
        ui->pushButtonUnapprove, ui->pushButtonExec, ui->pushButtonCancelProposal, ui->listWidgetProposals};
    auto* status = new JobStatusLine(ui->statusLine);
    for (SigningJob* job : {static_cast<SigningJob*>(&proposeJob), static_cast<SigningJob*>(&msigJob)}) {
        output->follow(*job);
        askOnChainIdChange(this, *job);
        askOnAbiChange(this, *job);
    }
    output->follow(listQuery);
    output->follow(review);
    // A function rather than a finished text, because the proposal's name is known only once a job
    // has started.
    status->follow(
        proposeJob, [this] { return QString("The node accepted proposal %1.").arg(proposed); }, buttons);
    status->follow(
        msigJob,
        [this] { return QString("The node accepted the %1. List the proposals again to see it.").arg(pushed); },
        buttons);
    status->follow(
        listQuery, [this] { return listedText(); }, buttons);
    status->follow(review, "The proposal's transaction is shown decoded, with its approvals.", buttons);
    status->clearOnChange({ui->lineEditProposer, ui->lineEditProposalName, ui->lineEditRequested,
        ui->lineEditListProposer, ui->lineEditAs});
}

// What will be proposed stands on the page before Propose is pressed.
void MultisigFrame::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // Read again at each showing, so changes made on the Push page meanwhile appear here.
    showPushActions();
}

// A few of them, so that a long list does not push the page's controls
// out of view: the Push page lists them all, and a review shows them decoded.
void MultisigFrame::showPushActions()
{
    const std::vector<PushAction> actions = pushActions();
    QStringList named;
    for (const PushAction& action : actions) {
        // With shownPushActions at 3, five actions give three names and then "and 2 more".
        if (named.size() == shownPushActions)
            break;
        named << QString("%1::%2 (%3)").arg(action.contract, action.action, action.permission);
    }
    // The plural ending and the names go in with a single arg call, so a percent sign in a name is
    // not taken for a place marker.
    QString text = QString("Proposes the Push page's %1 action%2, packed as a push packs them: %3")
                       .arg(actions.size())
                       .arg(actions.size() == 1 ? "" : "s", named.join(", "));
    if (int(actions.size()) > named.size())
        text += QString(" and %1 more").arg(int(actions.size()) - named.size());
    ui->labelPushActions->setText(text + ".");
}

void MultisigFrame::on_pushButtonPropose_clicked()
{
    if (proposeJob.isRunning())
        return;
    // Refreshes the label from the same source that start() is given below, so the page names what
    // is being sent.
    showPushActions();
    settings.limit(proposeJob);
    proposeJob.setHistoryApi(settings.history());
    const ProposalInputs proposal {ui->lineEditProposer->text(), ui->lineEditProposalName->text(),
        ui->lineEditRequested->text(), ui->spinBoxHours->value()};
    const JobResult started = proposeJob.start({settings.node(), pushActions()}, proposal);
    if (!started.ok) {
        showWarning(ui->statusLine, started.reason);
        return;
    }
    // Set only after a successful start, so a refused one leaves the earlier name in place.
    proposed = proposal.name;
    // Prepares the list box for finding the new proposal: "alice@active" becomes "alice". A
    // proposer already entered there is kept.
    if (ui->lineEditListProposer->text().isEmpty())
        ui->lineEditListProposer->setText(ui->lineEditProposer->text().section('@', 0, 0).trimmed());
}

void MultisigFrame::on_pushButtonList_clicked()
{
    if (listQuery.isRunning())
        return;
    settings.limit(listQuery);
    const JobResult started = listQuery.start(settings.node(), ui->lineEditListProposer->text());
    if (!started.ok)
        showWarning(ui->statusLine, started.reason);
}

QString MultisigFrame::listedText() const
{
    const int count = listQuery.proposals().size();
    if (count == 0)
        return QString("%1 has no proposal.").arg(ui->lineEditListProposer->text());
    return QString("%1 has %2 proposal%3: choose one to review it.")
        .arg(ui->lineEditListProposer->text())
        .arg(count)
        .arg(count == 1 ? "" : "s");
}

// A failed query leaves the former list and review as they were.
void MultisigFrame::listed(const JobResult& result)
{
    if (!result.ok)
        return;
    proposals = listQuery.proposals();
    reviewShown = false;
    ui->textEditReview->showJson(QByteArray());
    ui->labelApprovals->clear();
    // Without this, clear() could call reviewChosen through currentRowChanged; what that would
    // reset has been reset above.
    QSignalBlocker quiet(ui->listWidgetProposals);
    ui->listWidgetProposals->clear();
    // Added in the order of proposals, since reviewChosen uses the row as an index into it.
    for (const MultisigProposal& proposal : proposals)
        ui->listWidgetProposals->addItem(entryText(proposal));
}

void MultisigFrame::reviewChosen(int row)
{
    // Reset before the row is checked, so the previous review cannot be acted on while the next
    // one is read. Row -1, meaning no choice, stops after the reset.
    reviewShown = false;
    ui->textEditReview->showJson(QByteArray());
    ui->labelApprovals->clear();
    if (row < 0 || row >= proposals.size())
        return;
    settings.limit(review);
    review.start(settings.node(), proposals[row]);
}

// On failure reviewShown stays false, which keeps the four actions closed.
void MultisigFrame::reviewed(const JobResult& result)
{
    if (!result.ok)
        return;
    const MultisigProposal& proposal = review.proposal();
    reviewShown = true;
    ui->textEditReview->showDocument(QJsonDocument(review.transaction()));
    const QString executable = proposal.earliestExec.isEmpty()
        ? QStringLiteral("Not yet approved enough to execute.")
        : QString("Approved enough to execute since %1 UTC.").arg(proposal.earliestExec);
    ui->labelApprovals->setText(
        QString("%1 of %2 expires %3 UTC. %4\nAsked for, not yet given: %5\nApproved by: %6")
            .arg(proposal.id.name, proposal.id.proposer, review.transaction().value("expiration").toString(),
                executable, levels(proposal.requested, false), levels(proposal.provided, true)));
    // Suggests the first level that has yet to approve, but only into an empty box, so a typed
    // account is kept.
    if (ui->lineEditAs->text().isEmpty() && !proposal.requested.isEmpty())
        ui->lineEditAs->setText(proposal.requested.first().level);
}

// What is approved is the transaction the review showed: the approval
// carries its hash.
void MultisigFrame::on_pushButtonApprove_clicked()
{
    // Copied before pushOnProposal checks for a review; the function that uses the copy is called
    // only once that check has passed.
    const QByteArray packed = review.proposal().packedTransaction;
    pushOnProposal(
        "approval", [packed](const ProposalId& id, const QString& as) { return approveAction(id, as, packed); });
}

void MultisigFrame::on_pushButtonUnapprove_clicked()
{
    pushOnProposal("unapproval", unapproveAction);
}

void MultisigFrame::on_pushButtonExec_clicked()
{
    pushOnProposal("execution", execAction);
}

void MultisigFrame::on_pushButtonCancelProposal_clicked()
{
    pushOnProposal("cancellation", cancelAction);
}

// The shared path of the four actions: verb is the noun for the success text, as in "The node
// accepted the approval.", and make builds the action once the checks have passed.
void MultisigFrame::pushOnProposal(
    const QString& verb, std::function<PushAction(const ProposalId&, const QString&)> make)
{
    if (msigJob.isRunning())
        return;
    if (!reviewShown) {
        showWarning(ui->statusLine, "Choose a proposal in the list first: its review shows what you act on.");
        return;
    }
    if (ui->lineEditAs->text().trimmed().isEmpty()) {
        showWarning(ui->statusLine,
            "As: name the account that acts, as actor or actor@permission (for an approval, one of those asked "
            "for).");
        return;
    }
    pushed = verb;
    settings.limit(msigJob);
    msigJob.setHistoryApi(settings.history());
    // The id comes from the review, not from the selected row, so the action names the proposal
    // that was read.
    const JobResult started = msigJob.start(settings.node(), make(review.proposal().id, ui->lineEditAs->text()));
    if (!started.ok)
        showWarning(ui->statusLine, started.reason);
}
