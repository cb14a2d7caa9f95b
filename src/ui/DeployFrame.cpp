/*
 * Reads a contract's code and ABI files into code and abi, shows their hashes and RAM charge, and
 * turns the form into a deploy job. Naming a file or ticking ABI only leads through showCode or
 * showAbi to showRam, so the labels follow the bytes held. A press of either run button goes
 * through readFiles, which reads the files again, and then deploy, which fills the job's inputs.
 * The job answers by signals: ramRead adds the account's figures to the RAM label, and jobEnded
 * may offer to buy RAM and call deploy again.
 */
#include "ui/DeployFrame.h"
#include "ui_DeployFrame.h"

#include "ui/ChainIdQuestion.h"
#include "ui/OutputFrame.h"
#include "ui/Settings.h"
#include "ui/StatusLine.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

// The RAM market keeps a fee of 0.5% of what is bought: 1% more than the
// node said was missing still covers the deploy.
qint64 withFee(qint64 bytes)
{
    // The 1% is rounded up, so even a small amount gains a byte: 1 becomes 2, 1000 becomes 1010
    // and 1001 becomes 1012.
    return bytes + (bytes + 99) / 100;
}

} // namespace

DeployFrame::DeployFrame(const Settings& settings, const KeySigner& signer, OutputFrame* output, QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_DeployFrame)
    , settings(settings)
    , output(output)
    , deployJob(signer)
{
    ui->setupUi(this);
    output->setHint(
        "DEPLOY shows each stage of the deploy here: the request sent to the node and the node's reply, then the "
        "node's code and ABI hashes.");
    output->follow(deployJob);
    askOnChainIdChange(this, deployJob);
    auto* status = new JobStatusLine(ui->statusLine);
    status->follow(deployJob, "The node accepted the deploy.", {ui->pushButtonDeploy, ui->pushButtonDryRun});
    status->clearOnChange({ui->lineEditAccount, ui->lineEditWasm, ui->lineEditAbi});
    // editingFinished comes from Enter or from leaving the box, not from setText, so the slots
    // that choose a file call showCode and showAbi themselves.
    connect(ui->lineEditWasm, &QLineEdit::editingFinished, this, &DeployFrame::showCode);
    connect(ui->lineEditAbi, &QLineEdit::editingFinished, this, &DeployFrame::showAbi);
    connect(&deployJob, &DeployJob::ramRead, this, &DeployFrame::ramRead);
    connect(&deployJob, &NodeJob::finished, this, &DeployFrame::jobEnded);
    ui->spinBoxRamBytes->setEnabled(false);
    connect(ui->checkBoxBuyRam, &QCheckBox::toggled, ui->spinBoxRamBytes, &QWidget::setEnabled);
    showRam();
}

DeployFrame::~DeployFrame() = default;

void DeployFrame::on_pushButtonChooseWasm_clicked()
{
    const QString path = QFileDialog::getOpenFileName(
        this, "Choose the contract's code", QString(), "WebAssembly (*.wasm);;All files (*)");
    if (path.isEmpty())
        return;
    ui->lineEditWasm->setText(path);
    showCode();
}

void DeployFrame::on_pushButtonChooseAbi_clicked()
{
    const QString path =
        QFileDialog::getOpenFileName(this, "Choose the contract's ABI", QString(), "ABI (*.abi *.json);;All files (*)");
    if (path.isEmpty())
        return;
    ui->lineEditAbi->setText(path);
    showAbi();
}

void DeployFrame::on_checkBoxAbiOnly_toggled(bool abiOnly)
{
    ui->lineEditWasm->setEnabled(!abiOnly);
    ui->pushButtonChooseWasm->setEnabled(!abiOnly);
    showCode();
}

void DeployFrame::showCode()
{
    // Dropped first, so that no way out below leaves the bytes of a file named earlier for showRam
    // and deploy to use.
    code = DeployCode();
    const QString path = ui->lineEditWasm->text();
    if (ui->checkBoxAbiOnly->isChecked() || path.isEmpty()) {
        ui->labelCodeHash->setText(
            ui->checkBoxAbiOnly->isChecked() ? "No code is sent: the account keeps its code." : QString());
        showRam();
        return;
    }
    code = readWasmFile(path);
    if (!code.ok) {
        ui->labelCodeHash->clear();
        showInputProblem(ui->statusLine, code.problem);
    } else {
        ui->labelCodeHash->setText(
            QString("Code hash (SHA-256), %1 bytes:\n%2").arg(code.bytes.size()).arg(sha256Hex(code.bytes)));
    }
    showRam();
}

void DeployFrame::showAbi()
{
    abi = DeployAbi();
    const QString path = ui->lineEditAbi->text();
    if (path.isEmpty()) {
        ui->labelAbiHash->clear();
        showRam();
        return;
    }
    abi = readAbiFile(path);
    if (!abi.ok) {
        ui->labelAbiHash->clear();
        showInputProblem(ui->statusLine, abi.problem);
    } else {
        // Size and hash are those of abi.binary, which deploy also hands to the job, not of the
        // JSON file's own bytes.
        ui->labelAbiHash->setText(QString("ABI hash (SHA-256 of its binary form), %1 bytes:\n%2")
                                      .arg(abi.binary.size())
                                      .arg(sha256Hex(abi.binary)));
    }
    showRam();
}

// The charge is known from the files; what the account has, once a run
// read it.
void DeployFrame::showRam()
{
    // A file not chosen or refused counts as 0 bytes, so the charge covers only what could be
    // read.
    const qint64 codeBytes = code.ok ? code.bytes.size() : 0;
    const qint64 abiBytes = abi.ok ? abi.binary.size() : 0;
    QString text = QString("RAM the chain charges: up to %1 bytes (code %2 bytes × %3, ABI %4 bytes; less what the "
                           "code and ABI it replaces took).")
                       .arg(deployRamCharge(codeBytes, abiBytes))
                       .arg(codeBytes)
                       .arg(setcodeRamMultiplier)
                       .arg(abiBytes);
    // The figures belong to the account ramRead stored them for; while the box names another, they
    // are left out.
    if (!ramOf.isEmpty() && ramOf == ui->lineEditAccount->text()) {
        // A copy, so that accountRam keeps what the node said. The charge is worked out for the
        // files held now, which can differ from those of the last run, before shortfall() is
        // asked.
        DeployRam ram = accountRam;
        ram.charge = deployRamCharge(codeBytes, abiBytes);
        if (ram.quota < 0)
            text += QString(" %1 has unlimited RAM.").arg(ramOf);
        else
            text += QString(" %1 has %2 bytes of RAM and uses %3.").arg(ramOf).arg(ram.quota).arg(ram.usage);
        if (ram.shortfall() > 0)
            text += QString(" Buy about %1 bytes more before it fits.").arg(ram.shortfall());
    }
    ui->labelRam->setText(text);
}

void DeployFrame::ramRead(const DeployRam& ram)
{
    accountRam = ram;
    ramOf = ui->lineEditAccount->text();
    showRam();
}

bool DeployFrame::readFiles()
{
    // The files can have changed on disk since they were chosen; deploy sends the bytes these two
    // calls leave in code and abi.
    showCode();
    showAbi();
    const bool abiOnly = ui->checkBoxAbiOnly->isChecked();
    QString problem;
    // The first problem found is the one shown: code before ABI, and no file named before a file
    // refused. ABI only skips both tests of the code.
    if (!abiOnly && ui->lineEditWasm->text().isEmpty())
        problem = "Choose the contract's .wasm file, or tick \"ABI only\" to set the ABI alone.";
    else if (!abiOnly && !code.ok)
        problem = code.problem;
    else if (ui->lineEditAbi->text().isEmpty())
        problem = "Choose the contract's ABI file (JSON): every deploy sets the ABI.";
    else if (!abi.ok)
        problem = abi.problem;
    if (problem.isEmpty())
        return true;
    showWarning(ui->statusLine, problem);
    return false;
}

void DeployFrame::on_pushButtonDeploy_clicked()
{
    // The running test comes first, so a press during a run leaves code, abi and the labels as
    // they are.
    if (deployJob.isRunning() || !readFiles())
        return;
    deploy(false);
}

void DeployFrame::on_pushButtonDryRun_clicked()
{
    if (deployJob.isRunning() || !readFiles())
        return;
    deploy(true);
}

void DeployFrame::deploy(bool dry)
{
    // Kept for jobEnded, which words its question by it and repeats the same kind of run.
    lastDry = dry;
    DeployInputs inputs;
    inputs.node = settings.node();
    inputs.account = ui->lineEditAccount->text();
    if (!ui->checkBoxAbiOnly->isChecked())
        inputs.code = code.bytes;
    inputs.abi = abi.model;
    inputs.abiBinary = abi.binary;
    inputs.buyRamBytes = ui->checkBoxBuyRam->isChecked() ? quint32(ui->spinBoxRamBytes->value()) : 0;
    // Taken from the settings at each run, so a change made there since the last one counts.
    settings.limit(deployJob);
    deployJob.setHistoryApi(settings.history());
    const JobResult started = dry ? deployJob.dryRun(inputs) : deployJob.start(inputs);
    // A run that could not start is told here; how a started one ends reaches jobEnded through the
    // finished signal.
    if (!started.ok)
        showWarning(ui->statusLine, started.reason);
}

// Buying in the same transaction is what the node's refusal asks for; the
// user says yes first, as the bytes are paid for by the account.
void DeployFrame::jobEnded(const JobResult& result)
{
    const qint64 lacking = deployJob.ramShortfall();
    // A failure with no shortfall had another cause, which buying RAM would not mend.
    if (result.ok || lacking <= 0)
        return;
    // With the box ticked, the refused run already included that purchase, so the new amount comes
    // on top: 500 lacking and 1000 ticked give 505 + 1000 = 1505. Unticked, the spin box's number
    // is ignored.
    const qint64 buy = withFee(lacking) + (ui->checkBoxBuyRam->isChecked() ? ui->spinBoxRamBytes->value() : 0);
    // setValue would cut a larger amount to the maximum, and the run would then buy less than the
    // question named, so no offer is made.
    if (buy > ui->spinBoxRamBytes->maximum())
        return;
    const QString account = ui->lineEditAccount->text();
    const QString text =
        QString("%1 lacks %2 bytes of RAM for this deploy. Buy %3 bytes (what it lacks and 1% for the RAM market's "
                "fee) with eosio::buyrambytes, paid by %1, as the first action of the same transaction, and %4 "
                "again?")
            .arg(account)
            .arg(lacking)
            .arg(buy)
            .arg(lastDry ? "try the dry run" : "deploy");
    if (QMessageBox::question(this, "Not enough RAM", text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) !=
        QMessageBox::Yes)
        return;
    // Both boxes are set before deploy, which reads the amount from them. The files are not read
    // again for this run.
    ui->checkBoxBuyRam->setChecked(true);
    ui->spinBoxRamBytes->setValue(int(buy));
    deploy(lastDry);
}
