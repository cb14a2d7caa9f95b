#include "ui/KeysUnlockedDialog.h"
#include "ui_KeysUnlockedDialog.h"

#include "Wallet/EOSWalletManager.h"

#include <QJsonArray>
#include <QJsonDocument>

KeysUnlockedDialog::KeysUnlockedDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_KeysUnlockedDialog)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    showUnlockedKeys();
}

KeysUnlockedDialog::~KeysUnlockedDialog() = default;

void KeysUnlockedDialog::showUnlockedKeys()
{
    QJsonArray pairs;
    const auto wallets = EOSWalletManager::instance()->listKeys(state_unlocked);
    for (const EOSWallet& wallet : wallets) {
        const QMap<QString, QString> keys = wallet.listKeys();
        for (auto it = keys.cbegin(); it != keys.cend(); ++it)
            pairs.append(QJsonArray {it.key(), it.value()});
    }
    // Plain text: imported key texts are shown as typed, never read as markup.
    if (pairs.isEmpty())
        ui->textEditKeys->setPlainText("No keys, try create wallet or unlock wallets.");
    else
        ui->textEditKeys->setPlainText(QString::fromUtf8(QJsonDocument(pairs).toJson(QJsonDocument::Indented)));
}

void KeysUnlockedDialog::on_pushButton_clicked()
{
    close();
}
