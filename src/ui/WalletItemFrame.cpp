/*
 * Shows one wallet as a row with its name, its lock state and a key import. The click handlers act
 * on the state last shown, open a dialog or call the wallet manager, and emit reported() with the
 * outcome for a listener to display. After a lock or unlock the state is read back from the
 * manager.
 */
#include "ui/WalletItemFrame.h"
#include "ui_WalletItemFrame.h"

#include "Wallet/EOSWalletManager.h"
#include "ui/ErrorBox.h"
#include "ui/ImportKeyDialog.h"
#include "ui/KeyFileImport.h"
#include "ui/UnlockWalletDialog.h"

WalletItemFrame::WalletItemFrame(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_WalletItemFrame)
{
    ui->setupUi(this);
    setLockState(true);
}

WalletItemFrame::~WalletItemFrame() = default;

// The click handlers read the name back from this label to address the wallet manager, so it has
// to be the exact name, without decoration.
void WalletItemFrame::setWalletName(const QString& name)
{
    ui->labelWalletName->setText(name);
}

QWidget* WalletItemFrame::nameLabel()
{
    return ui->labelWalletName;
}

void WalletItemFrame::setLockState(bool locked)
{
    lockState = locked;
    ui->pushButtonLock->setText(locked ? "locked" : "unlocked");
}

void WalletItemFrame::on_pushButtonImportKey_clicked()
{
    // The row's own state decides, not a fresh query: the user acts on what
    // the row shows.
    const QString name = ui->labelWalletName->text();
    if (lockState) {
        emit reported(JobResult::failure("import key", lockedWalletText(name)), QString());
        showErrorBox(QMessageBox::Warning, lockedWalletText(name));
        return;
    }
    ImportKeyDialog dialog(nullptr);
    dialog.setWalletName(name);
    dialog.exec();
    if (dialog.outcome())
        emit reported(*dialog.outcome(), QString("The key was imported into wallet %1.").arg(name));
}

void WalletItemFrame::on_pushButtonLock_clicked()
{
    const QString name = ui->labelWalletName->text();
    EOSWalletManager* manager = EOSWalletManager::instance();
    if (lockState) {
        UnlockWalletDialog dialog(nullptr);
        dialog.setWalletName(name);
        dialog.exec();
        // Closed without OK, the dialog has no outcome: nothing is reported, and the listener
        // keeps what it showed before.
        if (dialog.outcome())
            emit reported(*dialog.outcome(), QString("Wallet %1 is unlocked.").arg(name));
    } else {
        manager->lock(name);
        emit reported(JobResult::success(), QString("Wallet %1 is locked.").arg(name));
    }
    // Whatever the dialog did (a wrong password, CANCEL), show the real state.
    setLockState(manager->isLocked(name));
}
