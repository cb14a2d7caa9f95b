#include "ui/KeysUnlockedDialog.h"
#include "ui_KeysUnlockedDialog.h"

#include "Wallet/EOSWalletManager.h"
#include "Wallet/SecretStrings.h"

#include <QJsonArray>
#include <QJsonDocument>

KeysUnlockedDialog::KeysUnlockedDialog(EOSWalletManager& wallets, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_KeysUnlockedDialog)
    , wallets(wallets)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    showUnlockedKeys();
}

KeysUnlockedDialog::~KeysUnlockedDialog() = default;

void KeysUnlockedDialog::showUnlockedKeys()
{
    QJsonArray pairs;
    const auto unlocked = wallets.listKeys(state_unlocked);
    for (const EOSWallet& wallet : unlocked) {
        QMap<QString, QString> keys = wallet.listKeys();
        for (auto it = keys.cbegin(); it != keys.cend(); ++it)
            pairs.append(QJsonArray {it.key(), it.value()});
        cleanseValues(keys);
    }
    // Plain text: imported key texts are shown as typed, never read as markup.
    if (pairs.isEmpty()) {
        ui->textEditKeys->setPlainText("No keys, try create wallet or unlock wallets.");
        return;
    }
    QByteArray json = QJsonDocument(pairs).toJson(QJsonDocument::Indented);
    QString shown = QString::fromUtf8(json);
    ui->textEditKeys->setPlainText(shown);
    cleanseString(json);
    cleanseString(shown);
}

void KeysUnlockedDialog::on_pushButton_clicked()
{
    close();
}
