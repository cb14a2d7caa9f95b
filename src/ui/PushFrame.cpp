#include "ui/PushFrame.h"
#include "ui_PushFrame.h"

#include "Protocol/EndpointPaths.h"
#include "ui/ChainIdQuestion.h"
#include "ui/ErrorBox.h"
#include "ui/OutputFrame.h"
#include "ui/Settings.h"
#include "ui/StatusLine.h"

#include <QFile>
#include <QFileDialog>
#include <QJsonDocument>
#include <QRegExpValidator>

PushFrame::PushFrame(const Settings& settings, OutputFrame* output, QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_PushFrame)
    , settings(settings)
    , output(output)
{
    ui->setupUi(this);
    auto* accountName = new QRegExpValidator(QRegExp(accountNamePattern), this);
    ui->lineEditContractAccount->setValidator(accountName);
    ui->lineEditPermission->setValidator(accountName);
    showJob();
}

PushFrame::~PushFrame() = default;

void PushFrame::showJob()
{
    output->follow(pushJob);
    askOnChainIdChange(this, pushJob);
    auto* status = new JobStatusLine(ui->statusLine);
    status->follow(pushJob, "The node accepted the transaction.", {ui->pushButtonSend});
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

void PushFrame::on_pushButtonRefresh_clicked()
{
    pushJob.abiCache().drop(ui->lineEditContractAccount->text());
}

void PushFrame::on_pushButtonSend_clicked()
{
    if (pushJob.isRunning())
        return;
    ui->pushButtonSend->setEnabled(false);
    const JobResult started = pushJob.start({settings.node(), ui->lineEditContractAccount->text(),
        ui->lineEditContractAction->text(), ui->lineEditPermission->text(), ui->textEditAction->toPlainText()});
    if (started.ok)
        return;
    ui->pushButtonSend->setEnabled(true);
    showErrorBox(QMessageBox::Warning, started.reason);
}
