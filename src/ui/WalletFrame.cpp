/*
 * Drives the wallet page: opens the wallets, lists them through a model and delegate, and answers
 * the buttons that create, import, lock, unlock and make keys. The store holds the wallets, while
 * the list shows the model's own record of each lock state, which has to be refreshed after the
 * store changes. Handlers work by row number and take the wallet's name from the model. Their
 * outcomes go to the status line, and refusals also open a box.
 */
#include "ui/WalletFrame.h"
#include "ui_WalletFrame.h"

#include "Wallet/EOSWalletManager.h"
#include "Wallet/NewKeyPair.h"
#include "Wallet/WalletName.h"
#include "ui/ErrorBox.h"
#include "ui/ImportKeyDialog.h"
#include "ui/KeyFileImport.h"
#include "ui/KeysUnlockedDialog.h"
#include "ui/StatusLine.h"
#include "ui/UnlockWalletDialog.h"
#include "ui/WalletListModel.h"
#include "ui/WalletPasswordDialog.h"
#include "ui/WalletRowDelegate.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>

namespace {

// An empty unreadable means there is nothing to tell. Otherwise notMoved decides: empty when the
// file was set aside under movedTo, else the reason it stayed where it was.
void showPasswordsFileNotice(const PasswordsFileNotice& notice)
{
    if (notice.unreadable.isEmpty())
        return;
    const QString found = "The saved-passwords file " + notice.path + " could not be read: " + notice.unreadable + ". ";
    if (notice.notMoved.isEmpty())
        showErrorBox(QMessageBox::Warning,
            found + "It was kept as " + notice.movedTo + " and a new one will be started when a password is saved.");
    else
        showErrorBox(QMessageBox::Warning,
            found + "It could not be moved aside (" + notice.notMoved +
                "), so it is left as it was and passwords are kept only in memory until Ferrowick closes.");
}

} // namespace

WalletFrame::WalletFrame(EOSWalletManager& store, QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_WalletFrame)
    , store(store)
{
    ui->setupUi(this);
    statusLine = new QLabel(this);
    statusLine->setObjectName("statusLine");
    statusLine->setFont(ui->lineEditWalletName->font());
    statusLine->setWordWrap(true);
    statusLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Inserting at label_2's own index puts the line directly above that label.
    ui->verticalLayout->insertWidget(ui->verticalLayout->indexOf(ui->label_2), statusLine);
    // The line the other pages have: a long reason (a file that could not be
    // written, with its path) scrolls in a fixed area with Copy beside it.
    new JobStatusLine(statusLine);
    // Starts with the key field and its Copy button hidden.
    showNewPublicKey(QString());
    initListUI();
}

WalletFrame::~WalletFrame() = default;

// The order matters: the model copies the store's list when it is made, so a wallet opened after
// that would have no row. The clicks are connected last, as their handlers use the model.
void WalletFrame::initListUI()
{
    showPasswordsFileNotice(store.passwordsFileNotice());
    const QStringList refused = store.openAll();
    if (!refused.isEmpty())
        showErrorBox(QMessageBox::Warning, "These wallet files were not opened:\n" + refused.join('\n'));
    wallets = new WalletListModel(store, this);
    ui->listViewWallets->setModel(wallets);
    // The view does not take ownership of a delegate set on it; the parent given here is what
    // deletes it.
    auto* rows = new WalletRowDelegate(ui->listViewWallets);
    ui->listViewWallets->setItemDelegate(rows);
    connect(rows, &WalletRowDelegate::importClicked, this, [this](const QModelIndex& row) { importInto(row.row()); });
    connect(rows, &WalletRowDelegate::lockClicked, this, [this](const QModelIndex& row) { lockOrUnlock(row.row()); });
}

void WalletFrame::addWalletToUIList(const QString& name)
{
    wallets->append(name);
}

void WalletFrame::importInto(int row)
{
    // The row's own state decides, not a fresh query: the user acts on what
    // the row shows.
    const QString name = wallets->name(row);
    if (wallets->isLocked(row)) {
        showJobResult(statusLine, JobResult::failure("import key", lockedWalletText(name)), QString());
        showErrorBox(QMessageBox::Warning, lockedWalletText(name));
        return;
    }
    // exec returns once the dialog is closed, so its outcome can be read below. Without an outcome
    // the status line keeps its text.
    ImportKeyDialog dialog(store, nullptr);
    dialog.setWalletName(name);
    dialog.exec();
    if (dialog.outcome())
        showJobResult(statusLine, *dialog.outcome(), QString("The key was imported into wallet %1.").arg(name));
}

void WalletFrame::lockOrUnlock(int row)
{
    const QString name = wallets->name(row);
    // Locking needs no dialog, and the model refreshes the row itself. Only the unlock path below
    // has to ask for a refresh, because the dialog changes the store without the model.
    if (!wallets->isLocked(row)) {
        wallets->lock(row);
        showJobResult(statusLine, JobResult::success(), QString("Wallet %1 is locked.").arg(name));
        return;
    }
    UnlockWalletDialog dialog(store, nullptr);
    dialog.setWalletName(name);
    dialog.exec();
    if (dialog.outcome())
        showJobResult(statusLine, *dialog.outcome(), QString("Wallet %1 is unlocked.").arg(name));
    // Whatever the dialog did (a wrong password, CANCEL), show the real state.
    wallets->refresh(row);
}

// Settles the name first, then creates the wallet, reports it, shows its password and adds the
// row. An empty field means the store's default name, which is refused once that wallet exists.
void WalletFrame::on_pushButtonCreateAccount_clicked()
{
    QString name = ui->lineEditWalletName->text();
    if (name.isEmpty()) {
        if (store.defaultWalletExists) {
            refuse(QString("A wallet named \"%1\" already exists: type a name for the new wallet.")
                       .arg(store.defaultWalletName));
            return;
        }
        name = store.defaultWalletName;
    }
    const QString problem = walletNameProblem(name);
    if (!problem.isEmpty()) {
        refuse(problem);
        return;
    }
    // Locked and unlocked wallets both count. Names are compared exactly, so "Main" and "main" are
    // different here.
    for (const auto& wallet : store.listWallets(state_all)) {
        if (wallet.first == name) {
            refuse(QString("A wallet named \"%1\" already exists: choose another name.").arg(name));
            return;
        }
    }
    // An empty password means the manager refused the name and has said why.
    const QString password = store.create(name);
    if (password.isEmpty()) {
        showJobResult(
            statusLine, JobResult::failure("create", QString("Wallet %1 was not created.").arg(name)), QString());
        return;
    }
    showJobResult(statusLine, JobResult::success(), QString("Wallet %1 was created and is unlocked.").arg(name));

    // The row is added only after this dialog closes, since exec waits for it. The append must
    // follow create in any case, because it asks the store for the new wallet's lock state.
    WalletPasswordDialog dialog(store, nullptr);
    dialog.setWalletName(name);
    dialog.showPassword(password);
    dialog.exec();
    addWalletToUIList(name);
}

// Tells a refused creation twice: the status line keeps the reason after the box is closed.
void WalletFrame::refuse(const QString& why)
{
    showJobResult(statusLine, JobResult::failure("create", why), QString());
    showErrorBox(QMessageBox::Warning, why);
}

void WalletFrame::on_pushButtonViewUnlockedKeys_clicked()
{
    KeysUnlockedDialog dialog(store, nullptr);
    dialog.exec();
}

// The row the user chose; the only one when there is one. -1 for none.
int WalletFrame::chosenRow() const
{
    // With one wallet no choice is needed and row 0 is returned; with two and no current row the
    // result is -1, which callers must check before using it as a row.
    const QModelIndex current = ui->listViewWallets->currentIndex();
    if (current.isValid())
        return current.row();
    return wallets->rowCount() == 1 ? 0 : -1;
}

// The field and its Copy show only a key just made, so that an earlier one
// is never taken for the key of a later try.
void WalletFrame::showNewPublicKey(const QString& publicKey)
{
    ui->lineEditNewPublicKey->setText(publicKey);
    // Shows the start of a key longer than the field; setText leaves the cursor at the end.
    ui->lineEditNewPublicKey->setCursorPosition(0);
    ui->lineEditNewPublicKey->setVisible(!publicKey.isEmpty());
    ui->pushButtonCopyNewPublicKey->setVisible(!publicKey.isEmpty());
}

void WalletFrame::on_pushButtonCreateKeyPair_clicked()
{
    // Cleared before any check, so that each failure below leaves the field hidden.
    showNewPublicKey(QString());
    const int row = chosenRow();
    const auto fail = [this](const QString& why) {
        showJobResult(statusLine, JobResult::failure("create key pair", why), QString());
        showErrorBox(QMessageBox::Warning, why);
    };
    if (row < 0) {
        fail("Choose a wallet in the list, then press Create key pair.");
        return;
    }
    const QString name = wallets->name(row);
    // This is the state the row shows. If the store disagrees, the refused case below catches it.
    if (wallets->isLocked(row)) {
        fail(QString("Wallet %1 is locked: unlock it first, then create the key pair.").arg(name));
        return;
    }
    const NewKeyPair made = makeKeyPair(store, name);
    // Tested before the outcome, which is about storing a key that was made.
    if (made.publicKey.isEmpty()) {
        fail("No key could be made: the system's random source could not be read.");
        return;
    }
    switch (made.stored.outcome) {
    case KeysImport::Outcome::saved:
        showNewPublicKey(made.publicKey);
        showJobResult(statusLine, JobResult::success(),
            QString("Wallet %1 holds a new key pair; its public key is below the list.").arg(name));
        return;
    // The key exists but only in memory, so it is told as a failure and named in the message,
    // while the field stays hidden.
    case KeysImport::Outcome::notSaved:
        fail(QString("The new key %1 is in wallet %2 only until Ferrowick closes: its file could not be written: %3.")
                 .arg(made.publicKey, name, made.stored.saveError));
        return;
    case KeysImport::Outcome::refused:
        fail(QString("Wallet %1 is locked or gone: no key pair was made.").arg(name));
        // A refusal after the check above means the row's lock state may be out of date, so it is
        // read again.
        wallets->refresh(row);
        return;
    }
}

void WalletFrame::on_pushButtonCopyNewPublicKey_clicked()
{
    // The button is visible only while the field holds a key, so there is text to copy.
    QApplication::clipboard()->setText(ui->lineEditNewPublicKey->text());
}
