#include "ui/CreateAccountFrame.h"
#include "ui_CreateAccountFrame.h"

#include "Chain/ChainManager.h"
#include "Chain/EOSNewAccount.h"
#include "Protocol/EndpointPaths.h"
#include "Protocol/HttpClient.h"
#include "Wallet/EOSWalletManager.h"
#include "app/Config.h"
#include "ui/AccountFrame.h"
#include "ui/ErrorBox.h"
#include "ui/MainWindow.h"
#include "ui/NewAccountKeysDialog.h"
#include "ui/TransactionJob.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegExpValidator>

namespace {
AccountFrame* accountPage()
{
    return w ? w->accountFrame : nullptr;
}

void showRequest(int index, const QString& title, const QByteArray& data)
{
    if (AccountFrame* page = accountPage())
        page->printCreateAccountInfo(index, true, data, title);
}

void showResponse(int index, const QByteArray& data)
{
    if (AccountFrame* page = accountPage())
        page->printCreateAccountInfo(index, false, data, QString());
}

QString text(const std::string& bytes)
{
    return QString::fromStdString(bytes);
}
} // namespace

CreateAccountFrame::CreateAccountFrame(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_CreateAccountFrame)
    , httpClient(new HttpClient)
{
    ui->setupUi(this);
    auto* accountName = new QRegExpValidator(QRegExp(accountNamePattern), this);
    ui->lineEditCreatorName->setValidator(accountName);
    ui->lineEditNewName->setValidator(accountName);
}

CreateAccountFrame::~CreateAccountFrame()
{
    // The client goes first: a reply finishing while it is torn down must not
    // reach a stage of a page that is half gone.
    delete httpClient;
    delete ui;
}

void CreateAccountFrame::initWallets()
{
    ui->comboBoxWallet->clear();
    for (const auto& wallet : EOSWalletManager::instance()->listWallets(state_unlocked))
        ui->comboBoxWallet->addItem(wallet.first, wallet.first);
}

QString CreateAccountFrame::chosenWallet() const
{
    return ui->comboBoxWallet->currentData(Qt::UserRole).toString();
}

void CreateAccountFrame::on_pushButtonOk_clicked()
{
    if (pendingReply)
        return;
    if (ui->lineEditCreatorName->text().isEmpty() || ui->lineEditNewName->text().isEmpty() ||
        chosenWallet().isEmpty()) {
        showErrorBox(QMessageBox::Warning, "Wrong parameter!");
        return;
    }
    if (AccountFrame* page = accountPage())
        page->clearOutput();
    geneate_keys();
    showRequest(0, "get_info", QByteArray());
    ui->pushButtonOk->setEnabled(false);
    awaitReply(&CreateAccountFrame::get_info_returned);
    httpClient->get_info();
}

void CreateAccountFrame::geneate_keys()
{
    generatedKeys.clear();
    generatedKeys.append(eos_key());
    ui->textEditOwnerKey->setPlainText(text(generatedKeys[0].eos_public_key));
    generatedKeys.append(eos_key());
    ui->textEditActiveKey->setPlainText(text(generatedKeys[1].eos_public_key));
}

void CreateAccountFrame::get_info_returned(const QByteArray& data)
{
    takeReply();
    showResponse(0, data);
    getInfoData = data;
    const QByteArray body = packGetRequiredKeysParam();
    showRequest(1, "get_required_keys", body);
    if (body.isNull()) {
        endJob();
        return;
    }
    awaitReply(&CreateAccountFrame::get_required_keys_returned);
    httpClient->get_required_keys(QString::fromUtf8(body));
}

QByteArray CreateAccountFrame::packGetRequiredKeysParam()
{
    if (generatedKeys.size() < 2)
        return QByteArray();
    const std::string creator = ui->lineEditCreatorName->text().toStdString();
    const std::string name = ui->lineEditNewName->text().toStdString();
    const std::vector<unsigned char> hex =
        EOSNewAccount(creator, name, generatedKeys[0].eos_public_key, generatedKeys[1].eos_public_key, creator)
            .dataAsHex();
    signedTxn = ChainManager::createTransaction("eosio", "newaccount", std::string(hex.begin(), hex.end()),
        ChainManager::getActivePermission(creator), getInfoData);

    QJsonObject body;
    body.insert("available_keys", unlockedPublicKeys());
    body.insert("transaction", signedTxn.toJson().toObject());
    return QJsonDocument(body).toJson(QJsonDocument::Indented);
}

void CreateAccountFrame::get_required_keys_returned(const QByteArray& data)
{
    takeReply();
    showResponse(1, data);
    getRequiredKeysData = data;
    const QByteArray body = packPushTransactionParam();
    showRequest(2, "push_tranaction", body);
    if (body.isNull()) {
        endJob();
        return;
    }
    awaitReply(&CreateAccountFrame::push_transaction_returned);
    httpClient->push_transaction(QString::fromUtf8(body));
}

QByteArray CreateAccountFrame::packPushTransactionParam()
{
    return signAndPack(signedTxn, getRequiredKeysData);
}

void CreateAccountFrame::push_transaction_returned(const QByteArray& data)
{
    takeReply();
    showResponse(2, data);
    // A node error names its failure; a reply that cannot be read at all may
    // hide an account the node did create, so its keys must not vanish.
    const QJsonDocument reply = QJsonDocument::fromJson(data);
    const QString account = ui->lineEditNewName->text();
    if (!reply.isObject())
        showUnstoredKeys(QString("Ferrowick could not read the node's reply, so it does not know whether the "
                                 "account %1 was created. Its keys were not stored in a wallet. Copy both key "
                                 "pairs now and keep them safe; they are not shown again.")
                             .arg(account));
    else if (!reply.object().contains("code") && !reply.object().contains("error"))
        storeGeneratedKeys(account);
    endJob();
}

void CreateAccountFrame::storeGeneratedKeys(const QString& account)
{
    const QString wallet = chosenWallet();
    bool stored = true;
    for (const eos_key& key : generatedKeys)
        stored = EOSWalletManager::instance()->importKey(wallet, text(key.wif_private_key)) && stored;
    if (stored)
        return;
    showUnstoredKeys(QString("The account %1 was created, but its keys could not be stored in the wallet \"%2\": "
                             "they are in no wallet. Copy both key pairs now and keep them safe; they are not "
                             "shown again.")
                         .arg(account, wallet));
}

void CreateAccountFrame::showUnstoredKeys(const QString& message)
{
    NewAccountKeysDialog dialog(message, generatedKeys);
    dialog.exec();
}

void CreateAccountFrame::awaitReply(void (CreateAccountFrame::*stage)(const QByteArray&))
{
    pendingReply = connect(httpClient, &HttpClient::responseData, this, stage);
}

void CreateAccountFrame::takeReply()
{
    disconnect(pendingReply);
}

void CreateAccountFrame::endJob()
{
    ui->pushButtonOk->setEnabled(true);
}
