#include "ui/CheckerFrame.h"
#include "ui_CheckerFrame.h"

#include "Chain/ChainManager.h"
#include "Jobs/ActionArguments.h"
#include "ui/ErrorBox.h"
#include "ui/Settings.h"

#include <QJsonDocument>

#include <optional>
#include <string>

namespace {
// Empty text is the zero chain id that unset nodes and old signers use.
std::optional<TypeChainId> chainIdOfText(const QString& text)
{
    const QString hex = text.trimmed();
    if (hex.isEmpty())
        return TypeChainId();
    return TypeChainId::fromHex(hex.toStdString());
}
} // namespace

CheckerFrame::CheckerFrame(const Settings& settings, QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_CheckerFrame)
    , settings(settings)
{
    ui->setupUi(this);
    connect(&chainIdQuery, &NodeJob::finished, this, &CheckerFrame::chainIdReturned);
}

CheckerFrame::~CheckerFrame() = default;

void CheckerFrame::on_pushButtonCheck_clicked()
{
    ui->textEditOutput->clear();
    const QByteArray action = ui->textEditAction->toPlainText().toUtf8();
    QJsonDocument document;
    const QString problem = jsonProblem(action, &document);
    if (!problem.isEmpty()) {
        showErrorBox(QMessageBox::Warning,
            "Wrong json format for raw action! " + problem +
                ". Expected the JSON of the signed action or transaction, as pushed.");
        return;
    }
    const std::optional<TypeChainId> chainId = chainIdOfText(ui->lineEditChainId->text());
    if (!chainId) {
        showErrorBox(QMessageBox::Warning, "Wrong chain id: 64 hexadecimal digits, or empty for the zero chain id!");
        return;
    }
    const std::string signature = ui->textEditSignature->toPlainText().toStdString();
    const std::string publicKey = ui->textEditPublicKey->toPlainText().toStdString();
    std::string result;
    ChainManager::ValidateSignature(action.toStdString(), signature, publicKey, result, *chainId);
    ui->textEditOutput->setPlainText(QString::fromStdString(result));
}

void CheckerFrame::on_pushButtonChainId_clicked()
{
    // One request at a time, so a late reply cannot overwrite a newer one.
    ui->pushButtonChainId->setEnabled(false);
    ui->labelStatus->setText("Asking the node for its chain id...");
    settings.limit(chainIdQuery);
    chainIdQuery.start(settings.node());
}

void CheckerFrame::chainIdReturned(const JobResult& result)
{
    ui->pushButtonChainId->setEnabled(true);
    if (!result.ok) {
        ui->labelStatus->setText("Failed: " + result.reason);
        return;
    }
    ui->lineEditChainId->setText(QString::fromStdString(chainIdQuery.chainId().toHex()));
    ui->labelStatus->setText("Chain id filled from the node.");
}
