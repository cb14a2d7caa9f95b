#pragma once

#include "Jobs/CreateAccountJob.h"

#include <QFrame>

#include <memory>

class OutputFrame;
struct Settings;
class Ui_CreateAccountFrame;

// Gathers the creator, the new name, the wallet for the new keys and the RAM
// and stake the creator gives the new account (the core symbol is left to
// the user: the boxes start with SYS), and runs
// a create-account job; its requests and replies go to the Account page's
// Output panel, sections 0 to 2.
class CreateAccountFrame : public QFrame {
    Q_OBJECT

public:
    CreateAccountFrame(const Settings& settings, OutputFrame* output, QWidget* parent = nullptr);
    ~CreateAccountFrame() override;

    // Lists the wallets unlocked now; the first becomes the choice.
    void initWallets();

    // Tests shorten the job's transfer timeout; the window hands the job
    // the ABIs it shares with its other jobs.
    CreateAccountJob& job() { return createJob; }

private slots:
    void on_pushButtonOk_clicked();

private:
    void showJob();
    void showGeneratedKeys();
    QString chosenWallet() const;
    QString inputProblem() const;

    std::unique_ptr<Ui_CreateAccountFrame> ui;
    const Settings& settings;
    OutputFrame* output;
    // Declared after the form: a reply finishing while the page is torn down
    // must not reach a box that is gone.
    CreateAccountJob createJob;
};
