#include "ui/AccountFrame.h"
#include "ui_AccountFrame.h"

#include "Protocol/HttpClient.h"
#include "ui/CreateAccountFrame.h"
#include "ui/JsonText.h"
#include "ui/OutputFrame.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVBoxLayout>

AccountFrame::AccountFrame(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_AccountFrame)
    , getAccountClient(new HttpClient)
    , getTransactionsClient(new HttpClient)
    , getServantsClient(new HttpClient)
{
    ui->setupUi(this);

    createAccountFrame = new CreateAccountFrame(ui->tabCreateAccount);
    auto* pageColumn = new QVBoxLayout;
    pageColumn->addWidget(createAccountFrame);
    pageColumn->addStretch();
    pageColumn->setSpacing(0);
    outputFrame = new OutputFrame(ui->tabCreateAccount);
    auto* createLayout = new QHBoxLayout(ui->tabCreateAccount);
    createLayout->addLayout(pageColumn, 1);
    createLayout->addWidget(outputFrame, 2);

    connectReplies(getAccountClient, ui->textEditGetAccountOutput);
    connectReplies(getTransactionsClient, ui->textEditGetTransactionsOutput);
    connectReplies(getServantsClient, ui->textEditGetServantsOutput);
}

AccountFrame::~AccountFrame()
{
    // The clients go first: a reply finishing while they are torn down must
    // not reach a box that no longer exists.
    delete getAccountClient;
    delete getTransactionsClient;
    delete getServantsClient;
    delete ui;
}

void AccountFrame::connectReplies(HttpClient* client, QTextEdit* output)
{
    connect(client, &HttpClient::responseData, this,
        [this, output](const QByteArray& data) { formatPrint(QJsonDocument::fromJson(data), output); });
}

QString AccountFrame::packQuery(const QString& key, const QString& text, QTextEdit* input)
{
    QJsonObject body;
    body.insert(key, text);
    const QJsonDocument doc(body);
    formatPrint(doc, input);
    return QString::fromUtf8(doc.toJson(QJsonDocument::Indented));
}

void AccountFrame::on_pushButtonGetAccount_clicked()
{
    getAccountClient->get_account(
        packQuery("account_name", ui->lineEditGetAccountName->text(), ui->textEditGetAccountInput));
}

void AccountFrame::on_pushButtonGetTransactions_clicked()
{
    getTransactionsClient->get_transactions(
        packQuery("account_name", ui->lineEditGetTransactions->text(), ui->textEditGetTransactionsInput));
}

void AccountFrame::on_pushButtonGetServants_clicked()
{
    getServantsClient->get_controlled_accounts(
        packQuery("controlling_account", ui->lineEditGetServants->text(), ui->textEditGetServantsInput));
}

void AccountFrame::formatPrint(const QJsonDocument& doc, QTextEdit* edit)
{
    if (!edit || doc.isNull())
        return;
    edit->setPlainText(jsonText(doc));
}

void AccountFrame::refreshCreateAccountFrame()
{
    if (createAccountFrame)
        createAccountFrame->initWallets();
}

void AccountFrame::printCreateAccountInfo(int index, bool isRequest, const QByteArray& data, const QString& title)
{
    if (!outputFrame)
        return;
    if (isRequest)
        outputFrame->setRequestOutput(index, title, data);
    else
        outputFrame->setResponseOutput(index, data);
}

void AccountFrame::clearOutput()
{
    if (outputFrame)
        outputFrame->clearOutput();
}
