#pragma once

#include "Jobs/DeployFiles.h"
#include "Jobs/DeployJob.h"

#include <QFrame>

#include <memory>

class KeySigner;
class OutputFrame;
struct Settings;
class Ui_DeployFrame;

// Sets a contract on an account: its .wasm and its JSON .abi, read and
// checked when chosen, their hashes and the RAM the chain charges shown,
// then a deploy job whose requests and replies go to the Output panel
// beside the page. A deploy refused for too little RAM offers to buy what
// is missing in the same transaction and deploy again.
class DeployFrame : public QFrame {
    Q_OBJECT

public:
    // The job signs with the signer's keys; it must outlive the page.
    DeployFrame(const Settings& settings, const KeySigner& signer, OutputFrame* output, QWidget* parent = nullptr);
    ~DeployFrame() override;

    // The window hands the job the ABIs, chain ids and ABI digests it shares
    // with its other jobs.
    DeployJob& job() { return deployJob; }

private slots:
    void on_pushButtonChooseWasm_clicked();
    void on_pushButtonChooseAbi_clicked();
    void on_pushButtonDeploy_clicked();
    void on_pushButtonDryRun_clicked();
    void on_checkBoxAbiOnly_toggled(bool abiOnly);

private:
    void showCode();
    void showAbi();
    void showRam();
    void ramRead(const DeployRam& ram);
    void jobEnded(const JobResult& result);
    // The files as they are now, read again; false, with the problem shown,
    // when one of them is refused.
    bool readFiles();
    // A dry run, or a deploy.
    void deploy(bool dry);

    std::unique_ptr<Ui_DeployFrame> ui;
    const Settings& settings;
    OutputFrame* output;
    // Declared after the form: a reply finishing while the page is torn down
    // must not reach a box that is gone.
    DeployJob deployJob;
    DeployCode code;
    DeployAbi abi;
    // What get_account said of the account's RAM in the last run.
    DeployRam accountRam;
    // Whether the last run was a dry run, which a retry with RAM bought is.
    bool lastDry = false;
    QString ramOf;
};
