#pragma once

#include "Jobs/AccountQuery.h"

#include <QByteArray>
#include <QFrame>

#include <memory>

class AbiCache;
class CreateAccountFrame;
class OutputFrame;
class QJsonDocument;
class QTextEdit;
struct Settings;
class Ui_AccountFrame;

// The Account tab: the create-account sub-page with its own Output panel, and
// three one-request queries (an account, its transactions, the accounts it
// controls).
class AccountFrame : public QFrame {
    Q_OBJECT

public:
    explicit AccountFrame(const Settings& settings, QWidget* parent = nullptr);
    ~AccountFrame() override;

    // Shows a document as indented JSON; a null document leaves the box as it was.
    void formatPrint(const QJsonDocument& doc, QTextEdit* edit);
    // The ABIs the create-account job shares with the window's other jobs.
    void shareAbiCache(AbiCache* cache);
    // Has the create-account sub-page reload its wallet list.
    void refreshCreateAccountFrame();
    // The create-account job's view of the Output panel: a request (isRequest)
    // goes in with its title, a reply without one.
    void printCreateAccountInfo(int index, bool isRequest, const QByteArray& data, const QString& title);
    void clearOutput();

private slots:
    void on_pushButtonGetAccount_clicked();
    void on_pushButtonGetTransactions_clicked();
    void on_pushButtonGetServants_clicked();

private:
    void runQuery(AccountQuery& query, const QString& name, QTextEdit* input);
    void showReplies(AccountQuery& query, QTextEdit* output);

    std::unique_ptr<Ui_AccountFrame> ui;
    const Settings& settings;
    CreateAccountFrame* createAccountFrame = nullptr;
    OutputFrame* outputFrame = nullptr;
    // Declared after the form: a reply finishing while the page is torn down
    // must not reach a box that is gone.
    AccountQuery accountQuery {AccountQuery::Kind::Account};
    AccountQuery transactionsQuery {AccountQuery::Kind::Transactions};
    AccountQuery servantsQuery {AccountQuery::Kind::ControlledAccounts};
};
