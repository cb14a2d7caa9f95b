#include "ui/ImportKeyDialog.h"
#include "ui_ImportKeyDialog.h"

#include "Wallet/EOSWalletManager.h"
#include "ui/KeyFileImport.h"

#include "Wallet/SecretStrings.h"
#include <QFileDialog>

ImportKeyDialog::ImportKeyDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_ImportKeyDialog)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // No undo history: it would keep a copy of the key for the life of the form.
    ui->textEditKey->setUndoRedoEnabled(false);
}

ImportKeyDialog::~ImportKeyDialog() = default;

void ImportKeyDialog::setWalletName(const QString& name)
{
    walletName = name;
    ui->labelWalletName->setText(name);
}

void ImportKeyDialog::on_pushButtonOk_clicked()
{
    QString key = ui->textEditKey->toPlainText();
    ui->textEditKey->clear();
    EOSWalletManager::instance()->importKey(walletName, key);
    // Cleared here unless the wallet now shares it; then the wallet clears it.
    cleanseString(key);
    close();
}

void ImportKeyDialog::on_pushButtonCancel_clicked()
{
    close();
}

void ImportKeyDialog::on_pushButtonImportFile_clicked()
{
    // Qt's own dialog: the same on every platform, and one a test can answer.
    const QString path = QFileDialog::getOpenFileName(
        this, "Import keys from file", QString(), QString(), nullptr, QFileDialog::DontUseNativeDialog);
    if (!path.isEmpty() && importKeyFile(walletName, path))
        close();
}
