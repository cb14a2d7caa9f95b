#pragma once

#include "Jobs/CoreSymbolQuery.h"
#include "Jobs/CreateAccountJob.h"

#include <QFrame>

#include <memory>

class EOSWalletManager;
class OutputFrame;
class QTextEdit;
struct Settings;
class Ui_CreateAccountFrame;

// Gathers the creator, the new name, the account's keys (new ones, kept in
// the wallet chosen, or public keys typed or pasted, each named under its box
// by the unlocked wallet that holds it) and the RAM and stake the creator
// gives the new account, and runs a create-account job; its requests and replies go to the Account page's Output panel,
// sections 0 to 3. The stake boxes show zero in the chain's core symbol,
// read when the page is shown for a node it has not asked yet, and again by
// each job.
class CreateAccountFrame : public QFrame {
    Q_OBJECT

public:
    // The wallets list the choices, sign and keep the new keys; they must
    // outlive the page.
    CreateAccountFrame(
        const Settings& settings, EOSWalletManager& wallets, OutputFrame* output, QWidget* parent = nullptr);
    ~CreateAccountFrame() override;

    // Lists the wallets unlocked now; the first becomes the choice.
    void initWallets();

    // Tests shorten the job's transfer timeout; the window hands the job
    // the ABIs it shares with its other jobs.
    CreateAccountJob& job() { return createJob; }
    // Tests wait for the page's own reading of the core symbol.
    const CoreSymbolQuery& symbolReader() const { return symbolQuery; }

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_pushButtonOk_clicked();

private:
    void showJob();
    static void fitKeyLines(QTextEdit* box);
    void showGeneratedKeys();
    void keysChoiceChanged();
    void showKeyHolders();
    void offerZeroStake(const QString& zeroAmount);
    QString chosenWallet() const;
    QString inputProblem() const;

    std::unique_ptr<Ui_CreateAccountFrame> ui;
    const Settings& settings;
    EOSWalletManager& wallets;
    OutputFrame* output;
    // The zero stake last put into the stake boxes.
    QString offeredZero;
    // Reads the core symbol for the boxes before any job runs.
    CoreSymbolQuery symbolQuery;
    QString symbolAskedOf;
    // Declared after the form: a reply finishing while the page is torn down
    // must not reach a box that is gone.
    CreateAccountJob createJob;
};
