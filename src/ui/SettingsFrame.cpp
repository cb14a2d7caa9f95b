#include "ui/SettingsFrame.h"
#include "ui_SettingsFrame.h"

#include "Protocol/HttpClient.h"
#include "app/Config.h"
#include "ui/JsonText.h"

#include <QJsonDocument>
#include <QRegExpValidator>
#include <QSettings>

SettingsFrame::SettingsFrame(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_SettingsFrame)
    , httpClient(new HttpClient)
{
    ui->setupUi(this);
    ui->lineEditPort->setValidator(new QRegExpValidator(QRegExp("(\\d{1,5})"), this));
    ui->lineEditUrl->setText(base_url);
    ui->lineEditPort->setText(url_port);
    ui->checkBoxSkipSignature->setChecked(skip_signature);
    ui->checkBoxSkipSignature->hide();
    connect(httpClient, &HttpClient::responseData, this, &SettingsFrame::showReply);
}

SettingsFrame::~SettingsFrame()
{
    delete ui;
    delete httpClient;
}

void SettingsFrame::on_pushButtonConnect_clicked()
{
    base_url = ui->lineEditUrl->text();
    url_port = ui->lineEditPort->text();
    skip_signature = ui->checkBoxSkipSignature->isChecked();

    // Saved before the connection is tried, so a wrong address is kept too;
    // deleting the store writes the file.
    QSettings* settings = openSettings();
    saveSettings(settings);
    delete settings;

    httpClient->get_info();
}

void SettingsFrame::showReply(const QByteArray& data)
{
    // A reply that is not JSON (an unreachable node's empty one) empties the box.
    ui->textEditOutput->setPlainText(jsonText(QJsonDocument::fromJson(data)));
}
