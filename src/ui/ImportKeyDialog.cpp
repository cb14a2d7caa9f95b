#include "ui/ImportKeyDialog.h"
#include "ui_ImportKeyDialog.h"

#include "Wallet/EOSWalletManager.h"

ImportKeyDialog::ImportKeyDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_ImportKeyDialog)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

ImportKeyDialog::~ImportKeyDialog() = default;

void ImportKeyDialog::setWalletName(const QString& name)
{
    walletName = name;
    ui->labelWalletName->setText(name);
}

void ImportKeyDialog::on_pushButtonOk_clicked()
{
    EOSWalletManager::instance()->importKey(walletName, ui->textEditKey->toPlainText());
    close();
}

void ImportKeyDialog::on_pushButtonCancel_clicked()
{
    close();
}
