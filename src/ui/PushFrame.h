#pragma once

#include "Chain/SignedTransaction.h"

#include <QByteArray>
#include <QFrame>
#include <QMetaObject>

class HttpClient;
class Ui_PushFrame;

// Sends one contract action as a signed transaction in four stages, each
// started by the reply of the one before: abi_json_to_bin, get_info,
// get_required_keys, then push_transaction of the transaction signed with a
// wallet key. Requests and replies go to the main window's Output panel,
// section 0 to 3.
class PushFrame : public QFrame {
    Q_OBJECT

public:
    explicit PushFrame(QWidget* parent = nullptr);
    ~PushFrame() override;

    // Stage bodies as indented JSON; empty means nothing is to be sent.
    QByteArray packAbiJsonToBinParam();
    QByteArray packGetRequiredKeysParam();
    QByteArray packPushTransactionParam();

private slots:
    void on_pushButtonImportFile_clicked();
    void on_pushButtonSend_clicked();

    void abi_json_to_bin_returned(const QByteArray& data);
    void get_info_returned(const QByteArray& data);
    void get_required_keys_returned(const QByteArray& data);
    void push_transaction_returned(const QByteArray& data);

private:
    // One job at a time, one request at a time: SEND stays disabled from the
    // first request to the end of the job, and the next reply goes to the
    // stage that sent the request.
    void awaitReply(void (PushFrame::*stage)(const QByteArray&));
    void takeReply();
    void endJob();

    Ui_PushFrame* ui;
    HttpClient* httpClient;
    QByteArray abiJsonToBinData;
    QByteArray getInfoData;
    QByteArray getRequiredKeysData;
    SignedTransaction signedTxn;
    QMetaObject::Connection pendingReply;
};
