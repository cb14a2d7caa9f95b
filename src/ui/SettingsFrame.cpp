#include "ui/SettingsFrame.h"
#include "ui_SettingsFrame.h"

#include "ui/ErrorBox.h"
#include "ui/JsonView.h"
#include "ui/Settings.h"
#include "ui/StatusLine.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLabel>

SettingsFrame::SettingsFrame(Settings& settings, QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_SettingsFrame)
    , settings(settings)
{
    ui->setupUi(this);
    ui->lineEditUrl->setText(settings.base_url);
    ui->lineEditPort->setText(settings.url_port);
    ui->lineEditHistoryApi->setText(settings.history_api);
    ui->checkBoxSkipSignature->setChecked(settings.skip_signature);
    ui->checkBoxSkipSignature->hide();
    // Wide enough for a node's host name, a port and the history box's hint:
    // the output beside them takes the rest.
    const QFontMetrics metrics(ui->lineEditUrl->font());
    ui->lineEditUrl->setMinimumWidth(metrics.horizontalAdvance("https://node.example.com") + 12);
    ui->lineEditPort->setMinimumWidth(metrics.horizontalAdvance("65535") + 12);
    ui->lineEditHistoryApi->setMinimumWidth(metrics.horizontalAdvance(ui->lineEditHistoryApi->placeholderText()) + 12);
    ui->labelDataFolder->setText(
        "Data folder: " + QDir::toNativeSeparators(QFileInfo(settings.dataFolder).absoluteFilePath()));
    statusLine = new QLabel(this);
    statusLine->setObjectName("statusLine");
    // Under CONNECT, in the column wide enough for its report.
    ui->verticalLayout->insertWidget(ui->verticalLayout->indexOf(ui->labelDataFolder) + 1, statusLine);
    connectStatus = new JobStatusLine(statusLine);
    connectStatus->follow(survey, [this] { return survey.report(); }, {ui->pushButtonConnect});
    connectStatus->clearOnChange({ui->lineEditUrl, ui->lineEditPort, ui->lineEditHistoryApi});
    connect(&survey, &ConnectSurvey::infoReceived, this, &SettingsFrame::showReply);
}

SettingsFrame::~SettingsFrame() = default;

void SettingsFrame::on_pushButtonConnect_clicked()
{
    const QString addressProblem = NodeAddress::fromTyped(ui->lineEditUrl->text(), ui->lineEditPort->text()).problem();
    if (!addressProblem.isEmpty()) {
        showWarning(statusLine, addressProblem);
        return;
    }
    settings.base_url = ui->lineEditUrl->text();
    settings.url_port = ui->lineEditPort->text();
    settings.history_api = ui->lineEditHistoryApi->text();
    settings.skip_signature = ui->checkBoxSkipSignature->isChecked();

    // Saved before the connection is tried, so a wrong address is kept too.
    const QString unsaved = saveSettings(settings.dataFolder, settings);
    if (!unsaved.isEmpty())
        showErrorBox(QMessageBox::Warning, unsaved + " The settings are used until Ferrowick closes.");

    settings.limit(survey);
    survey.start(settings.node(), settings.history(), !settings.history_api.trimmed().isEmpty());
}

void SettingsFrame::showReply(const QByteArray& data)
{
    // A reply that is not JSON (an unreachable node's empty one) empties the box.
    ui->textEditOutput->showJson(data);
}
