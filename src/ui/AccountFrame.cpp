/*
 * Checks a typed name, looks up the account, its transactions or the accounts it controls, and
 * shows requests, replies and a status line for each lookup. An account reply fills the summary
 * tree and starts a second query, whose summary is then shown in its place. Transactions are read
 * one page at a time or all together; both modes share a query, a table and a status line, and
 * readingAllTransactions decides how a result is handled. When all are read, rows collect in
 * waitingActions and a timer helps move them to the table.
 */
#include "ui/AccountFrame.h"
#include "ui_AccountFrame.h"

#include "Chain/NameRule.h"
#include "ui/AccountSummaryTree.h"
#include "ui/CreateAccountFrame.h"
#include "ui/ErrorBox.h"
#include "ui/OutputFrame.h"
#include "ui/SampledColumns.h"
#include "ui/Settings.h"
#include "ui/StatusLine.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

// Settings are kept by reference and read again at each lookup, so they must outlive the page.
AccountFrame::AccountFrame(const Settings& settings, EOSWalletManager& wallets, QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_AccountFrame)
    , settings(settings)
{
    ui->setupUi(this);
    // The panel joins the tab when the layout takes it, after the sub-page,
    // so that focus moves through the form before the panel.
    outputFrame = new OutputFrame;
    createAccountFrame = new CreateAccountFrame(settings, wallets, outputFrame, ui->tabCreateAccount);
    // The form takes the width its labels, names and keys need, and the
    // panel, whose JSON is the wider read, the rest.
    createAccountFrame->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto* createLayout = new QHBoxLayout(ui->tabCreateAccount);
    createLayout->setContentsMargins(0, 6, 0, 0);
    createLayout->addWidget(createAccountFrame);
    createLayout->addWidget(outputFrame, 1);

    auto* accountLine = new QLabel(ui->tabGetAccount);
    accountLine->setObjectName("labelAccountStatus");
    accountLine->setFont(ui->lineEditGetAccountName->font());
    accountLine->setWordWrap(true);
    accountLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The position just after the button puts the status line directly below it.
    ui->verticalLayout_3->insertWidget(ui->verticalLayout_3->indexOf(ui->pushButtonGetAccount) + 1, accountLine);
    accountStatus = new JobStatusLine(accountLine);
    accountStatus->follow(accountQuery, "The node sent the account.", {ui->pushButtonGetAccount});
    accountStatus->clearOnChange({ui->lineEditGetAccountName});
    connect(&accountQuery, &NodeJob::replyReceived, this, [this](int, const QByteArray& data) { showAccount(data); });
    connect(&summaryQuery, &AccountSummaryQuery::summaryRead, this, &AccountFrame::showSummary);
    offerWholeCells(ui->treeWidgetAccountSummary);
    transactionsBox = std::make_unique<JsonBox>(ui->textEditGetTransactionsOutput);
    servantsBox = std::make_unique<JsonBox>(ui->textEditGetServantsOutput);
    ui->tableViewTransactions->setModel(&transactionsModel);
    ui->tableViewTransactions->horizontalHeader()->setStretchLastSection(true);
    useUniformRows(ui->tableViewTransactions);
    sizeColumnsFromSample(ui->tableViewTransactions);
    // Requests are appended, so the box lists those of one search in order; it is cleared when the
    // next search starts.
    connect(
        &transactionsQuery, &HistoryQuery::requestShown, ui->textEditGetTransactionsInput, &JsonView::appendPlainText);
    connect(&servantsQuery, &HistoryQuery::requestShown, ui->textEditGetServantsInput, &JsonView::appendPlainText);
    connect(&transactionsQuery, &HistoryQuery::searched, this, &AccountFrame::showTransactions);
    connect(&servantsQuery, &HistoryQuery::searched, this, &AccountFrame::showServants);
    transactionsStatus = new JobStatusLine(ui->labelTransactionsSource);
    followHistory(transactionsStatus, transactionsQuery, "Transactions search");
    transactionsStatus->clearOnChange({ui->lineEditGetTransactions});
    // The timer fires once per start; showAllTransactions starts it again when it adds a page
    // directly.
    showTimer.setSingleShot(true);
    showTimer.setInterval(showEveryMs);
    connect(&showTimer, &QTimer::timeout, this, &AccountFrame::showWaitingActions);
    // Connected after followHistory's handler, so it runs once the query is cancelled: actions
    // already read but still waiting reach the table instead of being lost.
    connect(transactionsStatus, &JobStatusLine::cancelClicked, this, &AccountFrame::showWaitingActions);
    servantsStatus = new JobStatusLine(ui->labelServantsSource);
    followHistory(servantsStatus, servantsQuery, "Servants search");
    servantsStatus->clearOnChange({ui->lineEditGetServants});
}

// Defined here because unique_ptr needs the complete Ui_AccountFrame to delete it, and the header
// only declares that class.
AccountFrame::~AccountFrame() = default;

void AccountFrame::followHistory(JobStatusLine* status, HistoryQuery& query, const QString& search)
{
    connect(status, &JobStatusLine::cancelClicked, this, [status, &query, search] {
        // Read before cancel(), so the message names the step that was interrupted whatever
        // cancelling does to the stage.
        const QString stage = query.stage();
        query.cancel();
        status->end(JobResult::cancellation(search, "The search stopped while it asked " + stage + "."), QString());
    });
}

// An empty problem text means the name is acceptable. Callers test this before they change any
// state, so a refused name leaves the former results and paging as they were.
bool AccountFrame::acceptName(JobStatusLine* status, const QString& name)
{
    const QString problem = accountNameProblem(name);
    if (problem.isEmpty())
        return true;
    showWarning(status->label(), problem);
    return false;
}

void AccountFrame::on_pushButtonGetAccount_clicked()
{
    if (!acceptName(accountStatus, ui->lineEditGetAccountName->text()))
        return;
    settings.limit(accountQuery);
    // Kept for the summary query that showAccount sends when the reply arrives; the settings may
    // name another node by then.
    accountNode = settings.node();
    // send() returns the request body, which is shown in the input box.
    const QByteArray body = accountQuery.send(accountNode, ui->lineEditGetAccountName->text());
    formatPrint(QJsonDocument::fromJson(body), ui->textEditGetAccountInput);
}

void AccountFrame::showAccount(const QByteArray& data)
{
    const QJsonDocument reply = QJsonDocument::fromJson(data);
    formatPrint(reply, ui->textEditGetAccountOutput);
    const std::optional<AccountSummary> summary = parseAccountSummary(reply.object());
    // Without a summary the tree is emptied, so it does not go on showing an earlier account, and
    // no second query is sent.
    if (!summary) {
        ui->treeWidgetAccountSummary->clear();
        return;
    }
    // Shown right away from the account reply; showSummary runs again when summaryQuery reports
    // its own reading.
    showSummary(*summary);
    settings.limit(summaryQuery);
    summaryQuery.send(accountNode, *summary, coreSymbol(reply.object()));
}

void AccountFrame::showSummary(const AccountSummary& summary)
{
    showAccountSummary(ui->treeWidgetAccountSummary, summary);
}

void AccountFrame::on_pushButtonGetTransactions_clicked()
{
    if (!acceptName(transactionsStatus, ui->lineEditGetTransactions->text()))
        return;
    // Previous and Next use this copy, so editing the field afterwards does not move the paging to
    // another account.
    transactionsAccount = ui->lineEditGetTransactions->text();
    searchTransactions(0);
}

void AccountFrame::on_pushButtonTransactionsPrevious_clicked()
{
    // Pages count from 0, and qMax keeps the index from going below the first.
    searchTransactions(qMax(0, transactionsPage - 1));
}

void AccountFrame::on_pushButtonTransactionsNext_clicked()
{
    // No upper bound is checked here: showTransactions enables the button only when the page shown
    // has more after it.
    searchTransactions(transactionsPage + 1);
}

void AccountFrame::on_pushButtonTransactionsAll_clicked()
{
    if (!acceptName(transactionsStatus, ui->lineEditGetTransactions->text()))
        return;
    transactionsAccount = ui->lineEditGetTransactions->text();
    // Set before sending, since showTransactions uses it to tell a partial result from a single
    // page.
    readingAllTransactions = true;
    actionsRead = 0;
    showTimer.stop();
    waitingActions = TableRowList();
    // Emptied now because the results are appended, and showWaitingActions recognises the first
    // batch by an empty table.
    transactionsModel.setActions({});
    ui->textEditGetTransactionsInput->clear();
    ui->labelTransactionsPage->clear();
    ui->pushButtonTransactionsPrevious->setEnabled(false);
    ui->pushButtonTransactionsNext->setEnabled(false);
    // The status text is computed when the function is called, so it follows the current stage and
    // the count of actions read.
    transactionsStatus->begin(
        [this] { return QString("%1, %2 action(s) read").arg(transactionsQuery.stage()).arg(actionsRead); },
        {ui->pushButtonGetTransactions, ui->pushButtonTransactionsAll});
    settings.limit(transactionsQuery);
    transactionsQuery.sendAll(settings.node(), settings.history(), transactionsAccount);
}

void AccountFrame::searchTransactions(int page)
{
    readingAllTransactions = false;
    showTimer.stop();
    // Rows left from reading all are dropped and the timer is stopped, or they could be appended
    // to the page about to be shown. The table itself keeps its former rows until the result
    // comes.
    waitingActions = TableRowList();
    ui->textEditGetTransactionsInput->clear();
    // Both stay disabled if the search fails; only a page that was read enables them again.
    ui->pushButtonTransactionsPrevious->setEnabled(false);
    ui->pushButtonTransactionsNext->setEnabled(false);
    transactionsStatus->begin(
        [this] { return transactionsQuery.stage(); }, {ui->pushButtonGetTransactions, ui->pushButtonTransactionsAll});
    settings.limit(transactionsQuery);
    transactionsQuery.send(settings.node(), settings.history(), transactionsAccount, page);
}

void AccountFrame::showTransactions(const HistoryResult& result)
{
    if (readingAllTransactions) {
        showAllTransactions(result);
        return;
    }
    transactionsBox->show(result.document);
    if (!result.ok) {
        transactionsStatus->end(JobResult::failure("Transactions search", result.reason), QString());
        transactionsModel.setActions({});
        ui->labelTransactionsPage->clear();
        return;
    }
    transactionsStatus->end(JobResult::success(), "Answered by " + result.source);
    transactionsModel.setActions(result.page.actions);
    sizeColumnsFromSample(ui->tableViewTransactions);
    // Changed only on success, from the index in the result. Index 0 is shown as "Page 1" and
    // leaves Previous disabled.
    transactionsPage = result.pageIndex;
    ui->labelTransactionsPage->setText(QStringLiteral("Page %1").arg(result.pageIndex + 1));
    ui->pushButtonTransactionsPrevious->setEnabled(result.pageIndex > 0);
    ui->pushButtonTransactionsNext->setEnabled(result.page.hasMore);
}

// Called for each partial result. The first page goes into the table at once and starts the timer;
// pages that arrive while it runs wait for it. With pages at 0, 40 and 70 ms, the first is added
// at 0 and the other two together at about 100.
void AccountFrame::showAllTransactions(const HistoryResult& result)
{
    if (result.ok) {
        actionsRead += result.page.actions.size();
        waitingActions.append(result.page.actions);
        if (!showTimer.isActive()) {
            showWaitingActions();
            showTimer.start();
        }
    }
    if (!result.last)
        return;
    showTimer.stop();
    // Adds what is still waiting before the row count is taken below, so the count includes the
    // final page.
    showWaitingActions();
    readingAllTransactions = false;
    transactionsBox->show(result.document);
    const QString read = QString("%1 action(s)").arg(transactionsModel.rowCount());
    if (!result.ok) {
        // A failure part of the way keeps the rows already read and says how many there are.
        transactionsStatus->end(JobResult::failure("Transactions search", result.reason), read + " read");
        return;
    }
    transactionsStatus->end(JobResult::success(), read + "; answered by " + result.source);
    // The last result can still report more actions; the label then says "The first 500 action(s)"
    // rather than "All 500 action(s)".
    ui->labelTransactionsPage->setText(
        result.page.hasMore ? QString("The first %1").arg(read) : QString("All %1").arg(read));
}

void AccountFrame::showWaitingActions()
{
    if (waitingActions.isEmpty())
        return;
    // Taken before appending, when an empty table still marks the first batch; later batches leave
    // the column widths alone.
    const bool first = transactionsModel.rowCount() == 0;
    transactionsModel.appendActions(waitingActions);
    waitingActions = TableRowList();
    // The columns are sized from a sample of the first rows.
    if (first)
        sizeColumnsFromSample(ui->tableViewTransactions);
}

void AccountFrame::on_pushButtonGetServants_clicked()
{
    if (!acceptName(servantsStatus, ui->lineEditGetServants->text()))
        return;
    ui->textEditGetServantsInput->clear();
    servantsStatus->begin([this] { return servantsQuery.stage(); }, {ui->pushButtonGetServants});
    settings.limit(servantsQuery);
    // This search asks for page 0 only and has no paging, so the name is taken straight from the
    // field.
    servantsQuery.send(settings.node(), settings.history(), ui->lineEditGetServants->text(), 0);
}

void AccountFrame::showServants(const HistoryResult& result)
{
    servantsBox->show(result.document);
    if (!result.ok) {
        servantsStatus->end(JobResult::failure("Servants search", result.reason), QString());
        return;
    }
    const QStringList& names = result.page.servants;
    // Two names give "2 account(s): alice, bob"; an empty list gives "0 account(s)" with no colon
    // after it.
    servantsStatus->end(JobResult::success(),
        QStringLiteral("Answered by %1: %2 account(s)%3")
            .arg(result.source)
            .arg(names.size())
            .arg(names.isEmpty() ? QString() : ": " + names.join(", ")));
}

void AccountFrame::formatPrint(const QJsonDocument& doc, JsonView* edit)
{
    // QJsonDocument::fromJson gives a null document for text that does not parse, so such a reply
    // leaves the former content in the box.
    if (!edit || doc.isNull())
        return;
    edit->showDocument(doc);
}

void AccountFrame::shareAbiCache(AbiCache* cache)
{
    // The cache goes to the create-account job alone; the lookups on this page sign nothing.
    createAccountFrame->job().setAbiCache(cache);
}

void AccountFrame::shareChainIds(ChainIds* chainIds)
{
    createAccountFrame->job().setChainIds(chainIds);
}

void AccountFrame::shareAbiPins(AbiPins* pins)
{
    createAccountFrame->job().setAbiPins(pins);
}

void AccountFrame::refreshCreateAccountFrame()
{
    if (createAccountFrame)
        createAccountFrame->initWallets();
}

void AccountFrame::printCreateAccountInfo(int index, bool isRequest, const QByteArray& data, const QString& title)
{
    // The index ties a reply to its request in the panel; a reply's title is not used.
    if (isRequest)
        outputFrame->setRequestOutput(index, title, data);
    else
        outputFrame->setResponseOutput(index, data);
}

void AccountFrame::setTransferTimeout(int ms)
{
    // Covers the account lookup, its summary and both history searches; the create-account job is
    // not changed.
    accountQuery.setTransferTimeout(ms);
    summaryQuery.setTransferTimeout(ms);
    transactionsQuery.setTransferTimeout(ms);
    servantsQuery.setTransferTimeout(ms);
}

void AccountFrame::clearOutput()
{
    // Clears the create-account panel only; the boxes and tables of the lookups keep their
    // content.
    outputFrame->clearOutput();
}
