#include "ui/WalletPasswordDialog.h"
#include "ui_WalletPasswordDialog.h"

#include "Wallet/EOSWalletManager.h"

WalletPasswordDialog::WalletPasswordDialog(EOSWalletManager& wallets, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_WalletPasswordDialog)
    , wallets(wallets)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

WalletPasswordDialog::~WalletPasswordDialog() = default;

void WalletPasswordDialog::setWalletName(const QString& name)
{
    walletName = name;
}

void WalletPasswordDialog::showPassword(const QString& shown)
{
    password = shown;
    ui->textEditPasswd->setPlainText(shown);
}

void WalletPasswordDialog::on_pushButtonOk_clicked()
{
    if (ui->checkBoxSavePasswd->isChecked()) {
        // Nothing to save under: stay open rather than store a half pair.
        if (walletName.isEmpty() || password.isEmpty())
            return;
        wallets.addPasswords(walletName, password);
    }
    close();
}
