#include "ui/TableFrame.h"
#include "ui_TableFrame.h"

#include "Protocol/EndpointPaths.h"
#include "Protocol/HttpClient.h"
#include "ui/JsonView.h"
#include "ui/Settings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegExpValidator>

TableFrame::TableFrame(const Settings& settings, QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_TableFrame)
    , settings(settings)
{
    ui->setupUi(this);
    ui->lineEditScope->setValidator(new QRegExpValidator(QRegExp(accountNamePattern), this));
    connect(&httpClient, &HttpClient::responseData, this, &TableFrame::showReply);
}

TableFrame::~TableFrame() = default;

void TableFrame::on_pushButtonGetTable_clicked()
{
    QJsonObject body;
    body.insert("json", true);
    body.insert("table_key", QString());
    body.insert("lower_bound", QString());
    body.insert("upper_bound", QString());
    body.insert("limit", 10);
    body.insert("code", ui->lineEditCode->text());
    body.insert("scope", ui->lineEditScope->text());
    body.insert("table", ui->lineEditTableName->text());

    const QByteArray text = QJsonDocument(body).toJson(QJsonDocument::Indented);
    formatPrint(text, ui->textEditInput);
    httpClient.setNode(settings.node());
    httpClient.get_table(QString::fromUtf8(text));
}

void TableFrame::showReply(const QByteArray& data)
{
    formatPrint(data, ui->textEditOutput);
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
