/*
 * Shows a wallet's password set by the caller, lets a button copy it, and on OK hands name and
 * password to the wallet manager if the box is ticked.
 */
#include "ui/WalletPasswordDialog.h"
#include "ui_WalletPasswordDialog.h"

#include "Wallet/EOSWalletManager.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>

WalletPasswordDialog::WalletPasswordDialog(EOSWalletManager& wallets, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_WalletPasswordDialog)
    , wallets(wallets)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // One click copies the whole password, which a selection by hand may
    // cut short.
    auto* copy = new QPushButton("Copy", this);
    // setupUi has already connected slots by name, so this later button needs the explicit connect
    // below.
    copy->setObjectName("pushButtonCopyPassword");
    copy->setFont(ui->pushButtonOk->font());
    copy->setStyleSheet(ui->pushButtonOk->styleSheet());
    copy->setMinimumSize(ui->pushButtonOk->minimumSize());
    copy->setMaximumSize(ui->pushButtonOk->maximumSize());
    ui->horizontalLayout->insertWidget(ui->horizontalLayout->indexOf(ui->pushButtonOk), copy);
    // Reads the member when clicked, so it copies the password showPassword set last, whatever the
    // text box holds.
    connect(copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(password); });
}

WalletPasswordDialog::~WalletPasswordDialog() = default;

void WalletPasswordDialog::setWalletName(const QString& name)
{
    walletName = name;
}

void WalletPasswordDialog::showPassword(const QString& shown)
{
    // Kept beside the text box because copying and saving read this member.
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
