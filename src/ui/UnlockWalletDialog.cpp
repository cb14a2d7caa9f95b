#include "ui/UnlockWalletDialog.h"
#include "ui_UnlockWalletDialog.h"

#include "Wallet/EOSWalletManager.h"
#include "Wallet/SecretStrings.h"
#include "ui/ErrorBox.h"

namespace {

bool isUnlocked(const EOSWalletManager& wallets, const QString& name)
{
    for (const auto& wallet : wallets.listWallets(state_unlocked)) {
        if (wallet.first == name)
            return true;
    }
    return false;
}

} // namespace

UnlockWalletDialog::UnlockWalletDialog(EOSWalletManager& wallets, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_UnlockWalletDialog)
    , wallets(wallets)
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
    const QString saved = wallets.getPassword(name);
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
    const bool typed = !password.isEmpty();
    QString fileProblem;
    wallets.unlock(walletName, password, &fileProblem);
    cleanseString(password);
    if (isUnlocked(wallets, walletName)) {
        result = JobResult::success();
    } else {
        // The file's reason first: a password cannot be judged on bytes that could not be read.
        QString why = fileProblem;
        if (why.isEmpty())
            why = typed ? QString("The password does not unlock wallet %1: it is wrong. A password is "
                                  "used exactly as typed, spaces and letter case included.")
                              .arg(walletName)
                        : QString("No password was typed for wallet %1.").arg(walletName);
        result = JobResult::failure("unlock", why);
        showErrorBox(QMessageBox::Warning, why);
    }
    close();
}

void UnlockWalletDialog::on_pushButtonCancel_clicked()
{
    close();
}
