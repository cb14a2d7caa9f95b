#include "ui/ImportKeyDialog.h"
#include "ui_ImportKeyDialog.h"

#include "Crypto/PrivateKeyText.h"
#include "Wallet/EOSWalletManager.h"
#include "Wallet/SecretStrings.h"
#include "ui/ErrorBox.h"
#include "ui/KeyFileImport.h"

#include <QFileDialog>

#include <string>

namespace {

// Never the text itself: it is a private key, or nearly one.
QString keyTextProblem(int length, PrivateKeyFault fault)
{
    QString why = QString("The key text is no private key: %1.").arg(private_key_fault_text(fault));
    if (fault == PrivateKeyFault::wrongLength)
        why += QString(" It has %1 characters.").arg(length);
    return why;
}

} // namespace

ImportKeyDialog::ImportKeyDialog(EOSWalletManager& wallets, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_ImportKeyDialog)
    , wallets(wallets)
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
    // Spaces and line breaks around a pasted key are no part of it.
    QString key = ui->textEditKey->toPlainText().trimmed();
    if (importText(key)) {
        ui->textEditKey->clear();
        close();
    }
    cleanseString(key);
}

// True when the text was a key and the wallet was asked to take it.
bool ImportKeyDialog::importText(QString& key)
{
    if (key.isEmpty()) {
        refuse("No key text was typed: paste a private key (WIF or PVT_K1_ text).");
        return false;
    }
    const PrivateKeyReading reading = read_private_key_text(viewOf(secretUtf8(key)));
    if (reading.fault != PrivateKeyFault::none) {
        refuse(keyTextProblem(key.size(), reading.fault));
        return false;
    }
    report(wallets.importKey(walletName, reading), QString::fromStdString(reading.publicKey));
    return true;
}

void ImportKeyDialog::report(const KeysImport& status, const QString& publicKey)
{
    if (status.outcome == KeysImport::Outcome::refused)
        refuse(QString("Wallet %1 is locked or gone: the key was not imported.").arg(walletName));
    else if (status.outcome == KeysImport::Outcome::notSaved)
        refuse(QString("The key of %1 is in wallet %2 only until Ferrowick closes: its file could not be written: %3.")
                   .arg(publicKey, walletName, status.saveError));
    else if (status.added == 0)
        refuse(QString("Wallet %1 already holds the key of %2.").arg(walletName, publicKey));
    else
        result = JobResult::success();
}

void ImportKeyDialog::refuse(const QString& why)
{
    result = JobResult::failure("import key", why);
    showErrorBox(QMessageBox::Warning, why);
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
    if (!path.isEmpty() && importKeyFile(wallets, walletName, path))
        close();
}
