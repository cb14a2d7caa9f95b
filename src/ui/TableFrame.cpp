/*
 * Turns the form's fields into a table request, runs it as a job and shows the rows, the JSON and
 * the outcome as replies arrive. Get table, Next page and All rows all go through run, which
 * checks the fields and forgets what the previous run left. Good replies are parked in
 * waitingRows, and showWaitingRows moves them into the model, paced by a timer. That same showing
 * fills rowsSummary and nextKey, so when the query ends the parked rows must be shown before the
 * status line and the Next page button are updated.
 */
#include "ui/TableFrame.h"
#include "ui_TableFrame.h"

#include "Jobs/TableKeys.h"
#include "ui/JsonView.h"
#include "ui/SampledColumns.h"
#include "ui/Settings.h"
#include "ui/StatusLine.h"

#include <QHeaderView>
#include <QJsonDocument>

namespace {

constexpr int maxIndexPosition = 10;

// Unreadable leaves the switch for the last line, which also answers a value outside the enum.
// With no default label, a compiler can warn when a new reading is not handled here.
QString scopeReadingText(ScopeReading reading)
{
    switch (reading) {
    case ScopeReading::Number:
        return QStringLiteral("Read as a number.");
    case ScopeReading::Name:
        return QStringLiteral("Read as a name.");
    case ScopeReading::Symbol:
        return QStringLiteral("Read as a symbol (precision, code).");
    case ScopeReading::SymbolCode:
        return QStringLiteral("Read as a symbol code.");
    case ScopeReading::Unreadable:
        break;
    }
    return QStringLiteral("Not a number, name, symbol or symbol code: the node cannot read it.");
}

// The order matters: requestFromFields sends the item's index plus one as the position, so
// "primary" at index 0 becomes 1 and "4", the first item of the loop, at index 3 becomes 4. An
// item inserted or moved would ask for another index than its text says.
void fillIndexPositions(QComboBox* box)
{
    box->addItem("primary");
    box->addItem("2 (secondary)");
    box->addItem("3 (tertiary)");
    for (int position = 4; position <= maxIndexPosition; ++position)
        box->addItem(QString::number(position));
}

} // namespace

TableFrame::TableFrame(const Settings& settings, QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_TableFrame)
    , settings(settings)
{
    ui->setupUi(this);
    replyBox = std::make_unique<JsonBox>(ui->textEditOutput);
    // Each range is set before its value: a spin box clamps a value to the range it has at that
    // moment, which is 0 to 99 unless the form sets another.
    ui->spinBoxLimit->setRange(1, TableRequest::maxLimit);
    ui->spinBoxLimit->setValue(TableRequest::defaultLimit);
    ui->spinBoxMostRows->setRange(1, TableRequest::maxMostRows);
    ui->spinBoxMostRows->setValue(TableRequest::defaultMostRows);
    fillIndexPositions(ui->comboBoxIndex);
    ui->comboBoxKeyType->addItems(tableKeyTypes());
    ui->pushButtonNextPage->setEnabled(false);
    ui->tableViewRows->setModel(&rowsModel);
    ui->tableViewRows->horizontalHeader()->setStretchLastSection(true);
    useUniformRows(ui->tableViewRows);
    showScopeReading();
    connect(ui->lineEditScope, &QLineEdit::textChanged, this, &TableFrame::showScopeReading);
    // The body is drawn at once only while the timer is idle. While it runs, a newer request
    // replaces the one waiting, so some requests of All rows are never drawn.
    connect(&query, &NodeJob::requestSent, this, [this](int, const QString&, const QByteArray& body) {
        waitingRequest = body;
        if (!showTimer.isActive())
            showWaitingRows();
    });
    connect(&query, &TableQuery::rowsRead, this, &TableFrame::showRows);
    status = new JobStatusLine(ui->statusLine);
    connect(&query, &NodeJob::started, this, [this] {
        status->begin(
            [this] { return runningStage(); }, {ui->pushButtonGetTable, ui->pushButtonNextPage, ui->pushButtonAllRows});
    });
    // Single shot: a timeout shows what waits and does not start the timer again. The next page
    // that finds it idle is shown at once and starts it.
    showTimer.setSingleShot(true);
    showTimer.setInterval(showEveryMs);
    connect(&showTimer, &QTimer::timeout, this, &TableFrame::showWaitingRows);
    // The order matters: the timer stops so that no timeout follows the end, then the last showing
    // sets the rowsSummary and nextKey read further down. Enabling the button before it would go
    // by an old key.
    connect(&query, &NodeJob::finished, this, [this](const JobResult& result) {
        showTimer.stop();
        showWaitingRows();
        replyBox->showJson(lastReply);
        lastReply = QByteArray();
        status->end(result, rowsSummary);
        ui->pushButtonNextPage->setEnabled(!nextKey.isEmpty());
    });
    connect(status, &JobStatusLine::cancelClicked, &query, &NodeJob::cancel);
    status->clearOnChange({ui->lineEditCode, ui->lineEditScope, ui->lineEditTableName, ui->spinBoxLimit,
        ui->spinBoxMostRows, ui->lineEditLowerBound, ui->lineEditUpperBound, ui->comboBoxIndex, ui->comboBoxKeyType,
        ui->checkBoxReverse, ui->checkBoxShowPayer});
}

TableFrame::~TableFrame() = default;

void TableFrame::on_pushButtonGetTable_clicked()
{
    run(false);
}

// The bound the last reply's next_key fills is the one the next page is
// read from, so the fields and the request shown say what was asked.
void TableFrame::on_pushButtonNextPage_clicked()
{
    (ui->checkBoxReverse->isChecked() ? ui->lineEditUpperBound : ui->lineEditLowerBound)->setText(nextKey);
    // The field holds the key by now, so run may clear nextKey before it starts the query.
    run(false);
}

void TableFrame::on_pushButtonAllRows_clicked()
{
    run(true);
}

// The fields are checked before anything is cleared, so a refused request leaves the last summary
// and next key in place. The rows in the view stay in either case until a good reply replaces
// them.
void TableFrame::run(bool allPages)
{
    TableRequest request;
    if (!requestFromFields(&request))
        return;
    rowsSummary.clear();
    nextKey.clear();
    showTimer.stop();
    waitingRows.reset();
    settings.limit(query);
    if (allPages)
        query.startAll(settings.node(), request);
    else
        query.start(settings.node(), request);
}

// Fills the whole request even when it returns false. Only the first problem found is told.
bool TableFrame::requestFromFields(TableRequest* request)
{
    request->code = ui->lineEditCode->text();
    request->scope = ui->lineEditScope->text();
    request->table = ui->lineEditTableName->text();
    request->limit = ui->spinBoxLimit->value();
    request->mostRows = ui->spinBoxMostRows->value();
    request->lowerBound = ui->lineEditLowerBound->text();
    request->upperBound = ui->lineEditUpperBound->text();
    request->indexPosition = ui->comboBoxIndex->currentIndex() + 1;
    request->keyType = ui->comboBoxKeyType->currentText();
    request->reverse = ui->checkBoxReverse->isChecked();
    request->showPayer = ui->checkBoxShowPayer->isChecked();
    QString problem;
    if (readScope(request->scope) == ScopeReading::Unreadable)
        problem = QString("The scope \"%1\" is not a number, name, symbol (such as 4,SYS) or symbol code (such as "
                          "SYS), so the node cannot read it.")
                      .arg(request->scope);
    const bool primary = request->indexPosition == 1;
    // An empty bound is not checked. Once a problem is set the rest are skipped: with a bad scope
    // and a bad lower bound, only the scope is named.
    for (const auto& [label, bound] : {std::pair {QStringLiteral("lower bound"), request->lowerBound},
             std::pair {QStringLiteral("upper bound"), request->upperBound}}) {
        if (problem.isEmpty() && !bound.isEmpty())
            problem = boundProblem(label, bound, request->keyType, primary);
    }
    if (problem.isEmpty())
        return true;
    showWarning(ui->statusLine, problem);
    return false;
}

void TableFrame::showScopeReading()
{
    ui->labelScopeReading->setText(scopeReadingText(readScope(ui->lineEditScope->text())));
}

void TableFrame::showRows(const TableReply& reply)
{
    // Kept before the check of ok, so that the JSON tab shows the body of a failed reply too.
    lastReply = reply.body;
    if (!reply.ok)
        return;
    // Replaces a page not shown yet. Nothing is lost in All rows, where a later page carries the
    // earlier rows as well.
    waitingRows = reply;
    if (!showTimer.isActive()) {
        showWaitingRows();
        showTimer.start();
    }
}

void TableFrame::showWaitingRows()
{
    // Null means no request since the last showing; the assignment below brings that state back.
    if (!waitingRequest.isNull()) {
        formatPrint(waitingRequest, ui->textEditInput);
        waitingRequest = QByteArray();
    }
    if (!waitingRows)
        return;
    const TableReply reply = std::move(*waitingRows);
    // Moving from an optional does not empty it: without the reset the next call would show a
    // moved-from reply.
    waitingRows.reset();
    const int columnsBefore = rowsModel.columnCount();
    // A later page of All rows begins with every row shown since its first.
    rowsModel.setRows(reply.rows, reply.rowsBefore > 0 ? rowsModel.rowCount() : 0);
    // The sample is the first rows: a page added after them changes no
    // width unless it brings columns.
    if (reply.rowsBefore == 0 || rowsModel.columnCount() != columnsBefore)
        sizeColumnsFromSample(ui->tableViewRows);
    rowsSummary = QString("%1 row(s)").arg(reply.rows.rows.size());
    // An empty key is what keeps Next page disabled when the query ends.
    nextKey = reply.more ? reply.nextKey : QString();
    if (reply.more)
        rowsSummary += QString("; more rows follow from key %1").arg(reply.nextKey);
}

QString TableFrame::runningStage() const
{
    // Before any row is held the stage stands alone; with 2000 held, ", 2000 row(s) read" follows
    // it.
    const int held = query.rowsHeld();
    return held == 0 ? query.stage() : QString("%1, %2 row(s) read").arg(query.stage()).arg(held);
}

void TableFrame::formatPrint(const QByteArray& data, JsonView* edit)
{
    if (!edit)
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(data);
    // A parse error and empty input both give a null document.
    if (doc.isNull())
        return;
    edit->showDocument(doc);
}
