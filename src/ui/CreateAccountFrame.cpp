#include "ui/CreateAccountFrame.h"
#include "ui_CreateAccountFrame.h"

#include "Chain/NameRule.h"
#include "Chain/TypedPublicKey.h"
#include "Wallet/EOSWalletManager.h"
#include "ui/AbiQuestion.h"
#include "ui/ChainIdQuestion.h"
#include "ui/ErrorBox.h"
#include "ui/OutputFrame.h"
#include "ui/Settings.h"
#include "ui/StatusLine.h"

#include <QRadioButton>
#include <QShowEvent>
#include <QTextEdit>
#include <QTimer>

CreateAccountFrame::CreateAccountFrame(
    const Settings& settings, EOSWalletManager& wallets, OutputFrame* output, QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_CreateAccountFrame)
    , settings(settings)
    , wallets(wallets)
    , output(output)
    , createJob(wallets, wallets)
{
    ui->setupUi(this);
    for (QTextEdit* box : {ui->textEditOwnerKey, ui->textEditActiveKey})
        fitKeyLines(box);
    connect(ui->radioButtonTypedKeys, &QRadioButton::toggled, this, &CreateAccountFrame::keysChoiceChanged);
    for (QTextEdit* box : {ui->textEditOwnerKey, ui->textEditActiveKey})
        connect(box, &QTextEdit::textChanged, this, &CreateAccountFrame::showKeyHolders);
    output->setHint(
        "OK shows each stage of creating the account here: the request sent to the node and the node's reply.");
    showJob();
}

CreateAccountFrame::~CreateAccountFrame() = default;

// A public key wraps onto a second line at the form's width: the box is
// as high as both, so neither is cut and no scroll bar takes their room.
void CreateAccountFrame::fitKeyLines(QTextEdit* box)
{
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setWordWrapMode(QTextOption::WrapAnywhere);
    const int lines = 2 * box->fontMetrics().lineSpacing();
    box->setFixedHeight(lines + 2 * int(box->document()->documentMargin()) + 2 * box->frameWidth() + 2);
}

void CreateAccountFrame::showJob()
{
    output->follow(createJob);
    askOnChainIdChange(this, createJob);
    askOnAbiChange(this, createJob);
    connect(&createJob, &NodeJob::started, this, &CreateAccountFrame::showGeneratedKeys);
    auto* status = new JobStatusLine(ui->statusLine);
    status->follow(createJob,
        [this] {
            return createJob.usesTypedKeys() ? CreateAccountJob::typedKeysCreated : CreateAccountJob::newKeysCreated;
        },
        {ui->pushButtonOk});
    status->clearOnChange(
        {ui->lineEditCreatorName, ui->lineEditNewName, ui->comboBoxWallet, ui->textEditOwnerKey, ui->textEditActiveKey,
            ui->lineEditRamBytes, ui->lineEditStakeNet, ui->lineEditStakeCpu, ui->checkBoxTransferStake});
    connect(&createJob, &CreateAccountJob::coreSymbolRead, this, &CreateAccountFrame::offerZeroStake);
    connect(&symbolQuery, &CoreSymbolQuery::symbolRead, this, [this](const CoreSymbol& core) {
        if (core.known)
            offerZeroStake(core.amount(0));
    });
}

void CreateAccountFrame::initWallets()
{
    ui->comboBoxWallet->clear();
    for (const auto& wallet : wallets.listWallets(state_unlocked))
        ui->comboBoxWallet->addItem(wallet.first, wallet.first);
    // A wallet unlocked or locked since may hold a typed key or no more.
    showKeyHolders();
}

QString CreateAccountFrame::chosenWallet() const
{
    return ui->comboBoxWallet->currentData(Qt::UserRole).toString();
}

void CreateAccountFrame::showGeneratedKeys()
{
    if (createJob.usesTypedKeys())
        return;
    const QVector<eos_key>& keys = createJob.generatedKeys();
    ui->textEditOwnerKey->setPlainText(QString::fromStdString(keys[0].eos_public_key));
    ui->textEditActiveKey->setPlainText(QString::fromStdString(keys[1].eos_public_key));
}

// Typed keys are the user's own: the boxes take them, and no wallet is
// given a key, so none is chosen. New keys are shown in the boxes once made.
void CreateAccountFrame::keysChoiceChanged()
{
    const bool typed = ui->radioButtonTypedKeys->isChecked();
    for (QTextEdit* box : {ui->textEditOwnerKey, ui->textEditActiveKey}) {
        box->setReadOnly(!typed);
        box->setTextInteractionFlags(typed ? Qt::TextEditorInteraction : Qt::TextSelectableByMouse);
    }
    ui->label_3->setEnabled(!typed);
    ui->comboBoxWallet->setEnabled(!typed);
    showKeyHolders();
}

// Beside each typed key's title: the unlocked wallet that holds it, or that
// none does (the account gets it all the same), or that the text is no key
// yet, with why in its tooltip.
void CreateAccountFrame::showKeyHolders()
{
    const bool typed = ui->radioButtonTypedKeys->isChecked();
    for (const auto& [box, line] : {std::pair {ui->textEditOwnerKey, ui->labelOwnerKeyHolder},
             std::pair {ui->textEditActiveKey, ui->labelActiveKeyHolder}}) {
        const QString text = box->toPlainText();
        line->clear();
        line->setToolTip(QString());
        if (!typed || text.trimmed().isEmpty())
            continue;
        const TypedPublicKey key = readTypedPublicKey(text);
        if (!key.problem.isEmpty()) {
            line->setText("Not a public key");
            line->setToolTip("Not a public key: " + key.problem + ".");
            continue;
        }
        const QString holder = wallets.unlockedHolder(key.legacy);
        if (holder.isEmpty()) {
            line->setText("Held by no unlocked wallet");
            line->setToolTip("The account gets this key all the same; signing for it needs the private key.");
        } else {
            line->setText(QString("Held by wallet %1").arg(holder));
        }
    }
}

// The page reads the core symbol once per node it is shown for, so the
// boxes start in the chain's own symbol; the job reads it again at OK and
// checks the stakes against that reading, the one of the node it signs for.
// A box that is empty or still holds the zero put there last takes the new
// zero; one the user typed an amount into keeps it, even in another symbol:
// the job refuses that and says why, and the user mends it.
void CreateAccountFrame::offerZeroStake(const QString& zeroAmount)
{
    for (QLineEdit* box : {ui->lineEditStakeNet, ui->lineEditStakeCpu}) {
        if (box->text().trimmed().isEmpty() || box->text() == offeredZero)
            box->setText(zeroAmount);
    }
    offeredZero = zeroAmount;
}

void CreateAccountFrame::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // Asked once the page has stayed in view, so flicking past it to
    // another page of the tab asks the node nothing.
    QTimer::singleShot(0, this, [this] {
        const NodeAddress node = settings.node();
        const QString asked = node.scheme + "://" + node.host + ":" + node.port;
        if (!isVisible() || asked == symbolAskedOf)
            return;
        symbolAskedOf = asked;
        settings.limit(symbolQuery);
        symbolQuery.send(node, QString());
    });
}

// The names and the wallet, checked before anything is sent; empty when
// they will do.
QString CreateAccountFrame::inputProblem() const
{
    const QString creator = accountNameProblem(ui->lineEditCreatorName->text());
    if (!creator.isEmpty())
        return "Creator: " + creator;
    const QString newName = accountNameProblem(ui->lineEditNewName->text());
    if (!newName.isEmpty())
        return "New account: " + newName;
    if (chosenWallet().isEmpty() && !ui->radioButtonTypedKeys->isChecked())
        return "No wallet is chosen for the new keys: unlock one on the Wallet tab, then choose it here.";
    return QString();
}

void CreateAccountFrame::on_pushButtonOk_clicked()
{
    if (createJob.isRunning())
        return;
    const QString problem = inputProblem();
    if (!problem.isEmpty()) {
        showWarning(ui->statusLine, problem);
        return;
    }
    ui->pushButtonOk->setEnabled(false);
    settings.limit(createJob);
    createJob.setHistoryApi(settings.history());
    const bool typed = ui->radioButtonTypedKeys->isChecked();
    const JobResult started = createJob.start({settings.node(), ui->lineEditCreatorName->text(),
        ui->lineEditNewName->text(), typed ? QString() : chosenWallet(), ui->lineEditRamBytes->text(),
        ui->lineEditStakeNet->text(), ui->lineEditStakeCpu->text(), ui->checkBoxTransferStake->isChecked(), typed,
        ui->textEditOwnerKey->toPlainText(), ui->textEditActiveKey->toPlainText()});
    if (started.ok)
        return;
    ui->pushButtonOk->setEnabled(true);
    showWarning(ui->statusLine, started.reason);
}
