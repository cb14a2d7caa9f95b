#include "ui/CheckerFrame.h"
#include "ui_CheckerFrame.h"

#include "Chain/ChainManager.h"
#include "ui/ErrorBox.h"

#include <QJsonDocument>

#include <string>

CheckerFrame::CheckerFrame(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_CheckerFrame)
{
    ui->setupUi(this);
}

CheckerFrame::~CheckerFrame() = default;

void CheckerFrame::on_pushButtonCheck_clicked()
{
    ui->textEditOutput->clear();
    const QByteArray action = ui->textEditAction->toPlainText().toUtf8();
    if (QJsonDocument::fromJson(action).isNull()) {
        showErrorBox(QMessageBox::Warning, "Wrong json format for raw action!");
        return;
    }
    const std::string signature = ui->textEditSignature->toPlainText().toStdString();
    const std::string publicKey = ui->textEditPublicKey->toPlainText().toStdString();
    std::string result;
    ChainManager::ValidateSignature(action.toStdString(), signature, publicKey, result);
    ui->textEditOutput->setPlainText(QString::fromStdString(result));
}
