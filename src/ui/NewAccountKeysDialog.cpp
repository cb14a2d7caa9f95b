/*
 * Turns the key pairs into labelled lines of plain text and shows them under the caller's message.
 * The text is made once, in the constructor.
 */
#include "ui/NewAccountKeysDialog.h"
#include "ui_NewAccountKeysDialog.h"

#include <QStringList>

namespace {
QString keyPairsText(const QVector<eos_key>& keys)
{
    const char* roles[] = {"Owner", "Active"};
    QStringList lines;
    // Roles go by position, and a third key or later is left out; no keys give an empty text.
    for (int i = 0; i < keys.size() && i < 2; ++i) {
        lines << QString("%1 public key: %2").arg(roles[i], QString::fromStdString(keys[i].eos_public_key))
              << QString("%1 private key: %2").arg(roles[i], QString::fromStdString(keys[i].wif_private_key))
              << QString();
    }
    // Each pair ends with an empty line, which parts the two; trimmed drops the last one.
    return lines.join('\n').trimmed();
}
} // namespace

NewAccountKeysDialog::NewAccountKeysDialog(const QString& message, const QVector<eos_key>& keys, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_NewAccountKeysDialog)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->labelMessage->setText(message);
    ui->plainTextEditKeys->setPlainText(keyPairsText(keys));
}

NewAccountKeysDialog::~NewAccountKeysDialog() = default;

void NewAccountKeysDialog::on_pushButtonOk_clicked()
{
    accept();
}
