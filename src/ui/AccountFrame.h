#pragma once

#include "Jobs/AccountQuery.h"
#include "Jobs/AccountSummaryQuery.h"
#include "Jobs/HistoryQuery.h"
#include "Protocol/NodeAddress.h"
#include "ui/HistoryTableModel.h"
#include "ui/JsonBox.h"

#include <QByteArray>
#include <QFrame>
#include <QTimer>
#include <QVector>

#include <memory>

class AbiCache;
class AbiPins;
class ChainIds;
class CreateAccountFrame;
class EOSWalletManager;
class JobStatusLine;
class OutputFrame;
class QJsonDocument;
class JsonView;
struct Settings;
class Ui_AccountFrame;

// The Account tab: the create-account sub-page with its own Output panel, an
// account's summary and JSON, its transactions page by page from wherever
// its history lives, and the accounts it controls.
class AccountFrame : public QFrame {
    Q_OBJECT

public:
    // The create-account sub-page uses the wallets, which must outlive the page.
    AccountFrame(const Settings& settings, EOSWalletManager& wallets, QWidget* parent = nullptr);
    ~AccountFrame() override;

    // Shows a document as indented JSON; a null document leaves the box as it was.
    void formatPrint(const QJsonDocument& doc, JsonView* edit);
    // The ABIs the create-account job shares with the window's other jobs.
    void shareAbiCache(AbiCache* cache);
    void shareChainIds(ChainIds* chainIds);
    // The window's ABI digests, checked before the create-account job signs.
    void shareAbiPins(AbiPins* pins);
    // Has the create-account sub-page reload its wallet list.
    void refreshCreateAccountFrame();
    // The create-account job's view of the Output panel: a request (isRequest)
    // goes in with its title, a reply without one.
    void printCreateAccountInfo(int index, bool isRequest, const QByteArray& data, const QString& title);
    void clearOutput();

    // Tests shorten the transfer timeout of the three queries.
    void setTransferTimeout(int ms);

private slots:
    void on_pushButtonGetAccount_clicked();
    void on_pushButtonGetTransactions_clicked();
    void on_pushButtonGetServants_clicked();
    void on_pushButtonTransactionsPrevious_clicked();
    void on_pushButtonTransactionsNext_clicked();
    void on_pushButtonTransactionsAll_clicked();

private:
    void showAccount(const QByteArray& data);
    void showSummary(const AccountSummary& summary);
    void searchTransactions(int page);
    void showTransactions(const HistoryResult& result);
    void showAllTransactions(const HistoryResult& result);
    void showWaitingActions();
    void showServants(const HistoryResult& result);
    void followHistory(JobStatusLine* status, HistoryQuery& query, const QString& search);
    // Refuses a name that breaks the rule on the line and in a box; true
    // when it may be sent.
    bool acceptName(JobStatusLine* status, const QString& name);

    std::unique_ptr<Ui_AccountFrame> ui;
    const Settings& settings;
    CreateAccountFrame* createAccountFrame = nullptr;
    OutputFrame* outputFrame = nullptr;
    // Declared after the form: a reply finishing while the page is torn down
    // must not reach a box that is gone.
    AccountQuery accountQuery;
    // The node the account was asked of: its summary is read there too, even
    // when another chain is chosen while the account is on its way.
    NodeAddress accountNode;
    AccountSummaryQuery summaryQuery;
    // Each remembers the source that answered it for the life of the window.
    HistoryQuery transactionsQuery {HistoryKind::Transactions};
    HistoryQuery servantsQuery {HistoryKind::Servants};
    HistoryTableModel transactionsModel;
    std::unique_ptr<JsonBox> transactionsBox;
    std::unique_ptr<JsonBox> servantsBox;
    // Children of their labels: each sub-tab's query in progress, or how
    // it ended.
    JobStatusLine* accountStatus = nullptr;
    JobStatusLine* transactionsStatus = nullptr;
    JobStatusLine* servantsStatus = nullptr;
    // The account whose transactions the table pages through, and the page
    // it shows.
    QString transactionsAccount;
    int transactionsPage = 0;
    // All reads every action into the table, page after page, and adds
    // what it has read to the table at most every showEveryMs: each adding
    // lays out and paints the table again.
    bool readingAllTransactions = false;
    int actionsRead = 0;
    TableRowList waitingActions;
    QTimer showTimer;
    static constexpr int showEveryMs = 100;
};
