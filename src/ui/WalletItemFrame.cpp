#include "ui/WalletItemFrame.h"
#include "ui_WalletItemFrame.h"

#include "Wallet/EOSWalletManager.h"
#include "ui/ErrorBox.h"
#include "ui/ImportKeyDialog.h"
#include "ui/UnlockWalletDialog.h"

WalletItemFrame::WalletItemFrame(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_WalletItemFrame)
{
    ui->setupUi(this);
    setLockState(true);
}

WalletItemFrame::~WalletItemFrame() = default;

void WalletItemFrame::setWalletName(const QString& name)
{
    ui->labelWalletName->setText(name);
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
    if (lockState) {
        showErrorBox(QMessageBox::Warning, "Wallet must be unlocked before import keys.");
        return;
    }
    ImportKeyDialog dialog(nullptr);
    dialog.setWalletName(ui->labelWalletName->text());
    dialog.exec();
}

void WalletItemFrame::on_pushButtonLock_clicked()
{
    const QString name = ui->labelWalletName->text();
    EOSWalletManager* manager = EOSWalletManager::instance();
    if (lockState) {
        UnlockWalletDialog dialog(nullptr);
        dialog.setWalletName(name);
        dialog.exec();
    } else {
        manager->lock(name);
    }
    // Whatever the dialog did (a wrong password, CANCEL), show the real state.
    setLockState(manager->isLocked(name));
}
