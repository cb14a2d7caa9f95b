#include "ui/WalletFrame.h"
#include "ui_WalletFrame.h"

#include "Wallet/EOSWalletManager.h"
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

#include <QLabel>

namespace {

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
    ui->verticalLayout->insertWidget(ui->verticalLayout->indexOf(ui->label_2), statusLine);
    // The line the other pages have: a long reason (a file that could not be
    // written, with its path) scrolls in a fixed area with Copy beside it.
    new JobStatusLine(statusLine);
    initListUI();
}

WalletFrame::~WalletFrame() = default;

void WalletFrame::initListUI()
{
    showPasswordsFileNotice(store.passwordsFileNotice());
    const QStringList refused = store.openAll();
    if (!refused.isEmpty())
        showErrorBox(QMessageBox::Warning, "These wallet files were not opened:\n" + refused.join('\n'));
    wallets = new WalletListModel(store, this);
    ui->listViewWallets->setModel(wallets);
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
    ImportKeyDialog dialog(store, nullptr);
    dialog.setWalletName(name);
    dialog.exec();
    if (dialog.outcome())
        showJobResult(statusLine, *dialog.outcome(), QString("The key was imported into wallet %1.").arg(name));
}

void WalletFrame::lockOrUnlock(int row)
{
    const QString name = wallets->name(row);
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

    WalletPasswordDialog dialog(store, nullptr);
    dialog.setWalletName(name);
    dialog.showPassword(password);
    dialog.exec();
    addWalletToUIList(name);
}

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
