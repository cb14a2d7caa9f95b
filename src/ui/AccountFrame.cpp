#include "ui/AccountFrame.h"
#include "ui_AccountFrame.h"

#include "ui/CreateAccountFrame.h"
#include "ui/JsonText.h"
#include "ui/OutputFrame.h"
#include "ui/Settings.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QVBoxLayout>

AccountFrame::AccountFrame(const Settings& settings, QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_AccountFrame)
    , settings(settings)
{
    ui->setupUi(this);
    // The panel joins the tab when the layout takes it, after the sub-page,
    // so that focus moves through the form before the panel.
    outputFrame = new OutputFrame;
    createAccountFrame = new CreateAccountFrame(settings, outputFrame, ui->tabCreateAccount);
    auto* pageColumn = new QVBoxLayout;
    pageColumn->addWidget(createAccountFrame);
    pageColumn->addStretch();
    pageColumn->setSpacing(0);
    auto* createLayout = new QHBoxLayout(ui->tabCreateAccount);
    createLayout->addLayout(pageColumn, 1);
    createLayout->addWidget(outputFrame, 2);

    showReplies(accountQuery, ui->textEditGetAccountOutput);
    showReplies(transactionsQuery, ui->textEditGetTransactionsOutput);
    showReplies(servantsQuery, ui->textEditGetServantsOutput);
}

AccountFrame::~AccountFrame() = default;

void AccountFrame::showReplies(AccountQuery& query, QTextEdit* output)
{
    connect(&query, &AccountQuery::replyReceived, this,
        [this, output](const QByteArray& data) { formatPrint(QJsonDocument::fromJson(data), output); });
}

void AccountFrame::runQuery(AccountQuery& query, const QString& name, QTextEdit* input)
{
    formatPrint(QJsonDocument::fromJson(query.send(settings.node(), name)), input);
}

void AccountFrame::on_pushButtonGetAccount_clicked()
{
    runQuery(accountQuery, ui->lineEditGetAccountName->text(), ui->textEditGetAccountInput);
}

void AccountFrame::on_pushButtonGetTransactions_clicked()
{
    runQuery(transactionsQuery, ui->lineEditGetTransactions->text(), ui->textEditGetTransactionsInput);
}

void AccountFrame::on_pushButtonGetServants_clicked()
{
    runQuery(servantsQuery, ui->lineEditGetServants->text(), ui->textEditGetServantsInput);
}

void AccountFrame::formatPrint(const QJsonDocument& doc, QTextEdit* edit)
{
    if (!edit || doc.isNull())
        return;
    edit->setPlainText(jsonText(doc));
}

void AccountFrame::shareAbiCache(AbiCache* cache)
{
    createAccountFrame->job().setAbiCache(cache);
}

void AccountFrame::refreshCreateAccountFrame()
{
    if (createAccountFrame)
        createAccountFrame->initWallets();
}

void AccountFrame::printCreateAccountInfo(int index, bool isRequest, const QByteArray& data, const QString& title)
{
    if (isRequest)
        outputFrame->setRequestOutput(index, title, data);
    else
        outputFrame->setResponseOutput(index, data);
}

void AccountFrame::clearOutput()
{
    outputFrame->clearOutput();
}
