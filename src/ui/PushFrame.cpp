#include "ui/PushFrame.h"
#include "ui_PushFrame.h"

#include "Chain/AbiTemplate.h"
#include "Chain/NameRule.h"
#include "Jobs/ActionArguments.h"
#include "ui/AbiQuestion.h"
#include "ui/AccountSummaryTree.h"
#include "ui/ChainIdQuestion.h"
#include "ui/ErrorBox.h"
#include "ui/OutputFrame.h"
#include "ui/Settings.h"
#include "ui/StatusLine.h"
#include "ui/TransactionTraceTree.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QTextCursor>
#include <QTreeWidget>

#include <algorithm>

PushFrame::PushFrame(const Settings& settings, const KeySigner& signer, OutputFrame* output, QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_PushFrame)
    , settings(settings)
    , output(output)
    , pushJob(signer)
{
    ui->setupUi(this);
    // Template and Import file beside the tabs, in the room of a row, as
    // high as the tabs are.
    ui->tabWidgetArguments->setCornerWidget(ui->widgetArgumentButtons, Qt::TopRightCorner);
    for (QWidget* button : {ui->pushButtonTemplate, ui->pushButtonImportFile})
        button->setMinimumHeight(0);
    // The line edit of the action keeps the name it had before the list.
    ui->comboBoxContractAction->lineEdit()->setObjectName("lineEditContractAction");
    connect(ui->lineEditContractAccount, &QLineEdit::editingFinished, this, &PushFrame::readActions);
    connect(ui->lineEditPermission, &QLineEdit::textChanged, this, &PushFrame::showDefaultPermission);
    connect(ui->lineEditContractAccount, &QLineEdit::textChanged, this, &PushFrame::storeForm);
    connect(ui->comboBoxContractAction, &QComboBox::editTextChanged, this, &PushFrame::storeForm);
    connect(ui->lineEditPermission, &QLineEdit::textChanged, this, &PushFrame::storeForm);
    connect(ui->textEditAction, &QTextEdit::textChanged, this, &PushFrame::storeForm);
    connect(ui->listWidgetActions, &QListWidget::currentRowChanged, this, &PushFrame::loadAction);
    showActions();
    ui->listWidgetActions->setCurrentRow(0);
    ui->comboBoxContractAction->installEventFilter(this);
    output->setHint("SEND shows each stage of the push here: the request sent to the node and the node's reply.");
    connect(&abiQuery, &NodeJob::finished, this, &PushFrame::abiRead);
    showJob();
}

PushFrame::~PushFrame() = default;

// "@active" beside the field says which permission a bare account stands
// for; once a permission is typed there it would contradict the text.
void PushFrame::showDefaultPermission(const QString& text)
{
    ui->label_2->setText(text.contains('@') ? QString() : QStringLiteral("@active"));
}

namespace {

QString orMark(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("?") : text;
}

QString entryText(const PushAction& action)
{
    return QString("%1::%2 (%3)").arg(orMark(action.contract), orMark(action.action), orMark(action.permission));
}

} // namespace

PushAction PushFrame::formAction() const
{
    return {ui->lineEditContractAccount->text(), ui->comboBoxContractAction->currentText(),
        ui->lineEditPermission->text(), ui->textEditAction->toPlainText()};
}

// Every edit of the form is an edit of the chosen action.
void PushFrame::storeForm()
{
    if (loading || current < 0)
        return;
    actions[current] = formAction();
    ui->listWidgetActions->item(current)->setText(entryText(actions[current]));
}

void PushFrame::loadAction(int row)
{
    if (row < 0 || row >= int(actions.size()))
        return;
    current = row;
    const PushAction& action = actions[row];
    ui->tabWidgetArguments->setCurrentWidget(ui->tabArguments);
    loading = true;
    ui->lineEditContractAccount->setText(action.contract);
    ui->comboBoxContractAction->setEditText(action.action);
    ui->lineEditPermission->setText(action.permission);
    if (ui->textEditAction->toPlainText() != action.arguments)
        ui->textEditAction->setPlainText(action.arguments);
    loading = false;
    showActions();
    readActions();
}

void PushFrame::select(int row)
{
    ui->listWidgetActions->setCurrentRow(row);
    if (current != row)
        loadAction(row);
}

// The list's entries and which buttons apply to the chosen one.
void PushFrame::showActions()
{
    QListWidget* list = ui->listWidgetActions;
    while (list->count() > int(actions.size()))
        delete list->takeItem(list->count() - 1);
    for (int i = 0; i < int(actions.size()); ++i) {
        if (i == list->count())
            list->addItem(QString());
        list->item(i)->setText(entryText(actions[i]));
    }
    const int count = int(actions.size());
    ui->pushButtonRemoveAction->setEnabled(count > 1);
    ui->pushButtonActionUp->setEnabled(current > 0);
    ui->pushButtonActionDown->setEnabled(current >= 0 && current < count - 1);
}

void PushFrame::on_pushButtonAddAction_clicked()
{
    const int row = current + 1;
    actions.insert(actions.begin() + row, formAction());
    ui->listWidgetActions->insertItem(row, entryText(actions[row]));
    select(row);
}

void PushFrame::on_pushButtonRemoveAction_clicked()
{
    if (actions.size() < 2)
        return;
    const int row = current;
    actions.erase(actions.begin() + row);
    current = -1;
    delete ui->listWidgetActions->takeItem(row);
    select(std::min(row, int(actions.size()) - 1));
}

void PushFrame::on_pushButtonActionUp_clicked()
{
    moveAction(-1);
}

void PushFrame::on_pushButtonActionDown_clicked()
{
    moveAction(1);
}

void PushFrame::moveAction(int by)
{
    const int row = current + by;
    if (current < 0 || row < 0 || row >= int(actions.size()))
        return;
    std::swap(actions[current], actions[row]);
    current = row;
    showActions();
    select(row);
}

void PushFrame::showJob()
{
    output->follow(pushJob);
    askOnChainIdChange(this, pushJob);
    askOnAbiChange(this, pushJob);
    auto* status = new JobStatusLine(ui->statusLine);
    status->follow(pushJob, "The node accepted the transaction.", {ui->pushButtonSend, ui->pushButtonDryRun});
    status->clearOnChange(
        {ui->lineEditContractAccount, ui->comboBoxContractAction, ui->textEditAction, ui->lineEditPermission});
    // A push's own line replaces what an ABI reading said there.
    connect(&pushJob, &NodeJob::started, this, [this] { showsAbiFailure = false; });
    connect(&pushJob, &NodeJob::started, this, &PushFrame::clearResult);
    connect(&pushJob, &NodeJob::finished, this, &PushFrame::showResult);
    offerWholeCells(ui->treeWidgetTrace);
    clearResult();
}

// Nothing of an earlier run stays once another starts: a run that fails
// must not seem to have done what the one before did.
void PushFrame::clearResult()
{
    transactionIdShown.clear();
    ui->pushButtonCopyId->setEnabled(false);
    ui->labelTraceSummary->setToolTip(QString());
    ui->labelTraceSummary->setText("SEND or Dry run shows here what the node did with the transaction.");
    ui->treeWidgetTrace->clear();
}

void PushFrame::showResult(const JobResult& result)
{
    const TransactionTrace& trace = pushJob.trace();
    if (!result.ok || !trace.ok)
        return;
    transactionIdShown = trace.id;
    ui->pushButtonCopyId->setEnabled(true);
    // The id in full would take lines the page has not got: its start names
    // it, Copy id takes it whole, and the Output panel's title holds it.
    const QString id = trace.id.left(8) + (trace.id.size() > 8 ? QStringLiteral("…") : QString());
    ui->labelTraceSummary->setToolTip(trace.id);
    ui->labelTraceSummary->setText(pushJob.isDryRun()
            ? QString("Dry run of %1: would pass; %2.").arg(id, trace.usageWords())
            : QString("Transaction %1 in block %2; %3.").arg(id).arg(trace.blockNum).arg(trace.usageWords()));
    showTransactionTrace(ui->treeWidgetTrace, trace);
    ui->tabWidgetArguments->setCurrentWidget(ui->tabResult);
}

void PushFrame::on_pushButtonCopyId_clicked()
{
    QApplication::clipboard()->setText(transactionIdShown);
}

// Opening the action list reads the actions again, so that a contract that
// was not there, or a node that did not answer, can be tried once more.
bool PushFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->comboBoxContractAction && event->type() == QEvent::MouseButtonPress)
        readActions();
    // The press is only watched, not consumed, so the box still opens its list while the ABI is
    // being read.
    return QFrame::eventFilter(watched, event);
}

void PushFrame::readActions()
{
    const QString account = ui->lineEditContractAccount->text();
    if (!nameProblem(QString(), account).isEmpty())
        return;
    // A running query reads this account next when it ends.
    if (abiQuery.isRunning())
        return;
    // Shared with the push job, so a contract read here is not read again at SEND.
    abiQuery.setAbiCache(&pushJob.abiCache());
    settings.limit(abiQuery);
    abiQuery.start(settings.node(), account);
}

void PushFrame::abiRead(const JobResult& result)
{
    // The account changed while its predecessor's ABI was read.
    if (abiQuery.account() != ui->lineEditContractAccount->text()) {
        listActions(QStringList());
        readActions();
        return;
    }
    listActions(result.ok ? abiQuery.abi().actionNames() : QStringList());
    if (!result.ok) {
        templateWanted = false;
        showsAbiFailure = true;
        showJobResult(ui->statusLine, result, QString());
        return;
    }
    if (showsAbiFailure)
        clearStatusLine(ui->statusLine);
    showsAbiFailure = false;
    dropActionOfOtherContract();
    if (templateWanted)
        fillTemplate();
}

// An action kept from the contract listed before would be sent to one that
// lacks it; a name typed before any list stays, for Template or SEND to judge.
void PushFrame::dropActionOfOtherContract()
{
    const QString account = abiQuery.account();
    const QString previous = listedAccount;
    listedAccount = account;
    const QString action = ui->comboBoxContractAction->currentText();
    const QStringList names = abiQuery.abi().actionNames();
    if (previous.isEmpty() || previous == account || action.isEmpty() || names.contains(action))
        return;
    ui->comboBoxContractAction->setEditText(QString());
    showInputProblem(ui->statusLine,
        QString("The contract %1 has no action \"%2\", so the action was cleared. Choose one of its actions: %3.")
            .arg(account, action, names.join(", ")));
}

// The typed action stays as it was: the list only offers names.
void PushFrame::listActions(const QStringList& names)
{
    QComboBox* box = ui->comboBoxContractAction;
    QStringList listed;
    for (int i = 0; i < box->count(); ++i)
        listed << box->itemText(i);
    // An unchanged list is left alone, so reading the same ABI again does not rebuild a list the
    // user has just opened.
    if (listed == names)
        return;
    // Clearing the box also empties its edit field, and adding items then selects the first, so
    // the typed text is kept aside and put back.
    const QString typed = box->currentText();
    box->clear();
    box->addItems(names);
    box->setEditText(typed);
}

void PushFrame::fillTemplate()
{
    templateWanted = false;
    const QString action = ui->comboBoxContractAction->currentText();
    const AbiActionTemplate made = abiActionTemplate(abiQuery.abi(), action);
    if (!made.error.isEmpty()) {
        showErrorBox(QMessageBox::Warning, made.error);
        return;
    }
    const QString text = made.text;
    if (text.isEmpty()) {
        const QString actions = abiQuery.abi().actionNames().join(", ");
        showWarning(ui->statusLine,
            action.isEmpty() ? QString("Choose an action of %1 first: %2.").arg(abiQuery.account(), actions)
                             : QString("The contract %1 has no action \"%2\". Choose one of its actions: %3.")
                                   .arg(abiQuery.account(), action, actions));
        return;
    }
    replaceArguments(text);
}

// Through the cursor, so that Undo brings back what the box held.
void PushFrame::replaceArguments(const QString& text)
{
    ui->tabWidgetArguments->setCurrentWidget(ui->tabArguments);
    QTextCursor cursor(ui->textEditAction->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
}

void PushFrame::on_pushButtonTemplate_clicked()
{
    const QString problem = nameProblem("Contract account", ui->lineEditContractAccount->text());
    if (!problem.isEmpty()) {
        showWarning(ui->statusLine, problem);
        return;
    }
    templateWanted = true;
    readActions();
}

void PushFrame::on_pushButtonImportFile_clicked()
{
    const QString fileName = QFileDialog::getOpenFileName(this, "Choose file", QString(), QString());
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        showWarning(ui->statusLine,
            QString("%1 could not be read: %2. The arguments are as they were.").arg(fileName, file.errorString()));
        return;
    }
    QJsonDocument document;
    const QString problem = jsonProblem(file.readAll(), &document);
    if (!problem.isEmpty()) {
        showWarning(ui->statusLine,
            QString("%1 is not JSON: %2. Expected a JSON object of the action's fields; the arguments are as they "
                    "were.")
                .arg(fileName, problem));
        return;
    }
    replaceArguments(QString::fromUtf8(document.toJson(QJsonDocument::Indented)));
}

void PushFrame::on_pushButtonRefresh_clicked()
{
    // The cached ABI goes first, or the reading could be answered from it instead of by the node.
    pushJob.abiCache().drop(ui->lineEditContractAccount->text());
    readActions();
}

void PushFrame::on_pushButtonSend_clicked()
{
    runJob(false);
}

void PushFrame::on_pushButtonDryRun_clicked()
{
    runJob(true);
}

void PushFrame::runJob(bool dry)
{
    if (pushJob.isRunning())
        return;
    ui->pushButtonSend->setEnabled(false);
    ui->pushButtonDryRun->setEnabled(false);
    settings.limit(pushJob);
    storeForm();
    pushJob.setHistoryApi(settings.history());
    const PushInputs inputs {settings.node(), actions};
    const JobResult started = dry ? pushJob.dryRun(inputs) : pushJob.start(inputs);
    if (started.ok)
        return;
    ui->pushButtonSend->setEnabled(true);
    ui->pushButtonDryRun->setEnabled(true);
    showWarning(ui->statusLine, started.reason);
}
