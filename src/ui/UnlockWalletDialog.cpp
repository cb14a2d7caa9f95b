#include "ui/UnlockWalletDialog.h"
#include "ui_UnlockWalletDialog.h"

#include "Wallet/EOSWalletManager.h"
#include "Wallet/SecretStrings.h"

UnlockWalletDialog::UnlockWalletDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_UnlockWalletDialog)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

// However the dialog closes, a password typed and not taken is cleared: the
// field lets go of its text, so that this copy is the last one.
UnlockWalletDialog::~UnlockWalletDialog()
{
    QString typed = ui->textEditPasswd->text();
    ui->textEditPasswd->clear();
    cleanseString(typed);
}

void UnlockWalletDialog::setWalletName(const QString& name)
{
    walletName = name;
    ui->labelWalletName->setText(name);
    const QString saved = EOSWalletManager::instance()->getPassword(name);
    if (!saved.isEmpty())
        ui->textEditPasswd->setText(saved);
}

void UnlockWalletDialog::on_pushButtonOk_clicked()
{
    // Untrimmed: a password with a stray space is a different password.
    QString password = ui->textEditPasswd->text();
    // The field lets go of its text, so that this copy is the last one and
    // can be cleared; a password field keeps no undo history.
    ui->textEditPasswd->clear();
    EOSWalletManager::instance()->unlock(walletName, password);
    cleanseString(password);
    close();
}

void UnlockWalletDialog::on_pushButtonCancel_clicked()
{
    close();
}
