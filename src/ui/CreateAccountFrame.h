#pragma once

#include "Chain/SignedTransaction.h"
#include "Crypto/EosKey.h"

#include <QByteArray>
#include <QFrame>
#include <QMetaObject>
#include <QVector>

class HttpClient;
class Ui_CreateAccountFrame;

// Creates an account with the system contract's newaccount action and two
// fresh key pairs (owner, then active), in three stages: get_info,
// get_required_keys, push_transaction. When the node accepts the push the
// new private keys go into the chosen wallet. Requests and replies go to the
// Account page's Output panel, sections 0 to 2.
class CreateAccountFrame : public QFrame {
    Q_OBJECT

public:
    explicit CreateAccountFrame(QWidget* parent = nullptr);
    ~CreateAccountFrame() override;

    // Lists the wallets unlocked now; the first becomes the choice.
    void initWallets();
    void geneate_keys();

    // Stage bodies as indented JSON; null means nothing is to be sent.
    QByteArray packGetRequiredKeysParam();
    QByteArray packPushTransactionParam();

private slots:
    void on_pushButtonOk_clicked();

    void get_info_returned(const QByteArray& data);
    void get_required_keys_returned(const QByteArray& data);
    void push_transaction_returned(const QByteArray& data);

private:
    QString chosenWallet() const;
    // The keys exist nowhere else: if they did not reach the wallet and its
    // file, the user gets them to copy.
    void storeGeneratedKeys(const QString& account);
    void showUnstoredKeys(const QString& message);

    // One job at a time, one request at a time: OK stays disabled from the
    // first request to the end of the job, and the next reply goes to the
    // stage that sent the request.
    void awaitReply(void (CreateAccountFrame::*stage)(const QByteArray&));
    void takeReply();
    void endJob();

    Ui_CreateAccountFrame* ui;
    QVector<eos_key> generatedKeys;
    HttpClient* httpClient;
    QByteArray getInfoData;
    QByteArray getRequiredKeysData;
    SignedTransaction signedTxn;
    QMetaObject::Connection pendingReply;
};
