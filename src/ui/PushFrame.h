#pragma once

#include "Jobs/AbiQuery.h"
#include "Jobs/PushJob.h"

#include <QFrame>

#include <memory>

class KeySigner;
class OutputFrame;
struct Settings;
class Ui_PushFrame;

// Gathers contract actions, one in the form at a time, and runs them as one
// transaction by a push job, or tries them out by its dry run; the job's
// requests and replies go to the Output panel beside the page, sections 0
// to 3, and what the node did, in words, to the page's Result tab. The
// contract's ABI, read when its account is entered, lists its actions and
// gives the template of the chosen one's arguments.
class PushFrame : public QFrame {
    Q_OBJECT

public:
    // The job signs with the signer's keys; it must outlive the page.
    PushFrame(const Settings& settings, const KeySigner& signer, OutputFrame* output, QWidget* parent = nullptr);
    ~PushFrame() override;

    // Tests shorten the job's transfer timeout; the window hands the job
    // the ABIs it shares with its other jobs, and the page reads its action
    // lists and templates from the same ABIs.
    PushJob& job() { return pushJob; }
    // The transaction's actions as the page holds them, the one in the form
    // as it stands.
    const std::vector<PushAction>& gatheredActions() const { return actions; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void on_pushButtonImportFile_clicked();
    void on_pushButtonRefresh_clicked();
    void on_pushButtonTemplate_clicked();
    void on_pushButtonSend_clicked();
    void on_pushButtonDryRun_clicked();
    void on_pushButtonCopyId_clicked();
    void on_pushButtonAddAction_clicked();
    void on_pushButtonRemoveAction_clicked();
    void on_pushButtonActionUp_clicked();
    void on_pushButtonActionDown_clicked();

private:
    void showJob();
    void runJob(bool dry);
    void clearResult();
    void showResult(const JobResult& result);
    void showDefaultPermission(const QString& text);
    PushAction formAction() const;
    void storeForm();
    void loadAction(int row);
    void select(int row);
    void moveAction(int by);
    void showActions();
    void readActions();
    void abiRead(const JobResult& result);
    void listActions(const QStringList& names);
    void dropActionOfOtherContract();
    void fillTemplate();
    void replaceArguments(const QString& text);

    std::unique_ptr<Ui_PushFrame> ui;
    const Settings& settings;
    OutputFrame* output;
    // Declared after the form: a reply finishing while the page is torn down
    // must not reach a box that is gone.
    PushJob pushJob;
    AbiQuery abiQuery;
    // Template was pressed: the template is made once the ABI is read.
    bool templateWanted = false;
    // The contract whose actions the list holds.
    QString listedAccount;
    // The status line tells why the action list could not be read.
    bool showsAbiFailure = false;
    // The transaction's actions in the order they run; the form shows and
    // edits the current one (none while the list changes).
    std::vector<PushAction> actions {PushAction()};
    int current = 0;
    bool loading = false;
    // The id of the transaction the Result tab shows, for Copy id.
    QString transactionIdShown;
};
