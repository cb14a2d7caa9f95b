#include "ui/TableFrame.h"
#include "ui_TableFrame.h"

#include "ui/JsonView.h"
#include "ui/SampledColumns.h"
#include "ui/Settings.h"
#include "ui/StatusLine.h"

#include <QHeaderView>
#include <QJsonDocument>

TableFrame::TableFrame(const Settings& settings, QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_TableFrame)
    , settings(settings)
{
    ui->setupUi(this);
    replyBox = std::make_unique<JsonBox>(ui->textEditOutput);
    ui->spinBoxLimit->setRange(1, TableRequest::maxLimit);
    ui->spinBoxLimit->setValue(TableRequest::defaultLimit);
    ui->tableViewRows->setModel(&rowsModel);
    ui->tableViewRows->horizontalHeader()->setStretchLastSection(true);
    useUniformRows(ui->tableViewRows);
    connect(&query, &TableQuery::rowsRead, this, &TableFrame::showRows);
    connect(&query, &TableQuery::finished, this, &TableFrame::showResult);
}

TableFrame::~TableFrame() = default;

void TableFrame::on_pushButtonGetTable_clicked()
{
    TableRequest request;
    request.code = ui->lineEditCode->text();
    request.scope = ui->lineEditScope->text();
    request.table = ui->lineEditTableName->text();
    request.limit = ui->spinBoxLimit->value();
    clearStatusLine(ui->statusLine);
    settings.limit(query);
    formatPrint(query.start(settings.node(), request), ui->textEditInput);
}

void TableFrame::showRows(const TableReply& reply)
{
    replyBox->show(reply.document);
    if (!reply.ok)
        return;
    rowsModel.setRows(reply.rows);
    sizeColumnsFromSample(ui->tableViewRows);
    rowsSummary = QString("%1 row(s)").arg(reply.rows.rows.size());
    if (reply.more)
        rowsSummary += QString("; more rows follow from key %1").arg(reply.nextKey);
}

void TableFrame::showResult(const JobResult& result)
{
    showJobResult(ui->statusLine, result, rowsSummary);
}

void TableFrame::formatPrint(const QByteArray& data, JsonView* edit)
{
    if (!edit)
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(data);
    if (doc.isNull())
        return;
    edit->showDocument(doc);
}
