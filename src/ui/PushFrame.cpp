#include "ui/PushFrame.h"
#include "ui_PushFrame.h"

#include "Chain/ChainManager.h"
#include "Protocol/EndpointPaths.h"
#include "Protocol/HttpClient.h"
#include "app/Config.h"
#include "ui/ErrorBox.h"
#include "ui/MainWindow.h"
#include "ui/OutputFrame.h"
#include "ui/TransactionJob.h"

#include <QFile>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegExpValidator>

namespace {
OutputFrame* output()
{
    return w ? w->outputFrame : nullptr;
}

void showRequest(int index, const QString& title, const QByteArray& data)
{
    if (OutputFrame* panel = output())
        panel->setRequestOutput(index, title, data);
}

void showResponse(int index, const QByteArray& data)
{
    if (OutputFrame* panel = output())
        panel->setResponseOutput(index, data);
}

QByteArray indented(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}
} // namespace

PushFrame::PushFrame(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_PushFrame)
    , httpClient(new HttpClient)
{
    ui->setupUi(this);
    auto* accountName = new QRegExpValidator(QRegExp(accountNamePattern), this);
    ui->lineEditContractAccount->setValidator(accountName);
    ui->lineEditPermission->setValidator(accountName);
}

PushFrame::~PushFrame()
{
    // The client goes first: a reply finishing while it is torn down must not
    // reach a stage of a page that is half gone.
    delete httpClient;
    delete ui;
}

void PushFrame::on_pushButtonImportFile_clicked()
{
    const QString fileName = QFileDialog::getOpenFileName(this, "Choose file", QString(), QString());
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    ui->textEditAction->setPlainText(QString::fromUtf8(doc.toJson(QJsonDocument::Indented)));
}

void PushFrame::on_pushButtonSend_clicked()
{
    if (pendingReply)
        return;
    const QByteArray body = packAbiJsonToBinParam();
    if (body.isEmpty())
        return;
    if (OutputFrame* panel = output())
        panel->clearOutput();
    showRequest(0, "abi_json_to_bin", body);
    ui->pushButtonSend->setEnabled(false);
    awaitReply(&PushFrame::abi_json_to_bin_returned);
    httpClient->abi_json_to_bin(QString::fromUtf8(body));
}

QByteArray PushFrame::packAbiJsonToBinParam()
{
    const QString text = ui->textEditAction->toPlainText();
    if (text.isEmpty()) {
        showErrorBox(QMessageBox::Warning, "Empty action args!");
        return QByteArray();
    }
    const QJsonDocument args = QJsonDocument::fromJson(text.toUtf8());
    if (args.isNull()) {
        showErrorBox(QMessageBox::Warning, "Wrong json format!");
        return QByteArray();
    }
    QJsonObject body;
    body.insert("code", ui->lineEditContractAccount->text());
    body.insert("action", ui->lineEditContractAction->text());
    if (args.isArray())
        body.insert("args", args.array());
    else
        body.insert("args", args.object());
    return indented(body);
}

void PushFrame::abi_json_to_bin_returned(const QByteArray& data)
{
    takeReply();
    showResponse(0, data);
    abiJsonToBinData = data;
    showRequest(1, "get_info", QByteArray());
    awaitReply(&PushFrame::get_info_returned);
    httpClient->get_info();
}

void PushFrame::get_info_returned(const QByteArray& data)
{
    takeReply();
    showResponse(1, data);
    getInfoData = data;
    const QByteArray body = packGetRequiredKeysParam();
    showRequest(2, "get_required_keys", body);
    awaitReply(&PushFrame::get_required_keys_returned);
    httpClient->get_required_keys(QString::fromUtf8(body));
}

QByteArray PushFrame::packGetRequiredKeysParam()
{
    const std::string binargs =
        QJsonDocument::fromJson(abiJsonToBinData).object().value("binargs").toString().toStdString();
    const std::string contract = ui->lineEditContractAccount->text().toStdString();
    const std::string action = ui->lineEditContractAction->text().toStdString();
    const std::string actor = ui->lineEditPermission->text().toStdString();
    signedTxn = ChainManager::createTransaction(
        contract, action, binargs, ChainManager::getActivePermission(actor), getInfoData);

    QJsonObject body;
    body.insert("available_keys", unlockedPublicKeys());
    body.insert("transaction", signedTxn.toJson().toObject());
    return indented(body);
}

void PushFrame::get_required_keys_returned(const QByteArray& data)
{
    takeReply();
    showResponse(2, data);
    getRequiredKeysData = data;
    const QByteArray body = packPushTransactionParam();
    if (body.isEmpty()) {
        endJob();
        return;
    }
    showRequest(3, "push_transaction", body);
    awaitReply(&PushFrame::push_transaction_returned);
    httpClient->push_transaction(QString::fromUtf8(body));
}

QByteArray PushFrame::packPushTransactionParam()
{
    return signAndPack(signedTxn, getRequiredKeysData);
}

void PushFrame::push_transaction_returned(const QByteArray& data)
{
    takeReply();
    showResponse(3, data);
    endJob();
}

void PushFrame::awaitReply(void (PushFrame::*stage)(const QByteArray&))
{
    pendingReply = connect(httpClient, &HttpClient::responseData, this, stage);
}

void PushFrame::takeReply()
{
    disconnect(pendingReply);
}

void PushFrame::endJob()
{
    ui->pushButtonSend->setEnabled(true);
}
