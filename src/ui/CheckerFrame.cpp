#include "ui/CheckerFrame.h"
#include "ui_CheckerFrame.h"

#include "Chain/ChainManager.h"
#include "Jobs/ActionArguments.h"
#include "ui/Settings.h"
#include "ui/StatusLine.h"

#include <QJsonDocument>

#include <optional>
#include <string>

namespace {
// Empty text is the zero chain id that unset nodes and old signers use.
std::optional<TypeChainId> chainIdOfText(const QString& text)
{
    // Trimmed so that a pasted line break does no harm; a field of spaces alone counts as empty.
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
    // Before the line follows the query: the chain id is filled in before
    // the line says so, and filling it clears nothing.
    connect(&chainIdQuery, &NodeJob::finished, this, &CheckerFrame::chainIdReturned);
    auto* status = new JobStatusLine(ui->labelStatus);
    status->follow(chainIdQuery, "Chain id filled from the node.", {ui->pushButtonChainId});
    status->clearOnChange({ui->textEditAction, ui->textEditSignature, ui->textEditPublicKey, ui->lineEditChainId});
}

CheckerFrame::~CheckerFrame() = default;

void CheckerFrame::on_pushButtonCheck_clicked()
{
    ui->textEditOutput->clear();
    clearStatusLine(ui->labelStatus);
    const QByteArray action = ui->textEditAction->toPlainText().toUtf8();
    QJsonDocument document;
    const QString problem = jsonProblem(action, &document);
    if (!problem.isEmpty()) {
        showWarning(ui->labelStatus,
            "Wrong json format for raw action! " + problem +
                ". Expected the JSON of the signed action or transaction, as pushed.");
        return;
    }
    const std::optional<TypeChainId> chainId = chainIdOfText(ui->lineEditChainId->text());
    if (!chainId) {
        showWarning(ui->labelStatus, "Wrong chain id: 64 hexadecimal digits, or empty for the zero chain id!");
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
    // One request at a time, so a late reply cannot overwrite a newer one:
    // the line turns the button off while the query runs.
    settings.limit(chainIdQuery);
    chainIdQuery.start(settings.node());
}

void CheckerFrame::chainIdReturned(const JobResult& result)
{
    if (result.ok)
        ui->lineEditChainId->setText(QString::fromStdString(chainIdQuery.chainId().toHex()));
}
