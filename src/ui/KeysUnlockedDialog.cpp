/*
 * Fills a dialog with the public keys of the unlocked wallets and builds, in code, a row below
 * them that reveals one private key. Each key is written twice: as JSON into the text box, and as
 * an entry of the key choice that carries its wallet's name and the key itself. A reveal takes
 * that pair from the current entry and hands it, with the typed password, to the wallet manager.
 * Hiding blanks the row again; it runs before each reveal, when the key or password changes, and
 * when the dialog ends.
 */
#include "ui/KeysUnlockedDialog.h"
#include "ui_KeysUnlockedDialog.h"

#include "Wallet/EOSWalletManager.h"
#include "Wallet/SecretStrings.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString buttonStyle = "background-color: rgb(57, 136, 255);\ncolor: rgb(255, 255, 255);\nborder-radius: 4px;";

QPushButton* dialogButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setStyleSheet(buttonStyle);
    button->setMinimumHeight(32);
    return button;
}

} // namespace

KeysUnlockedDialog::KeysUnlockedDialog(EOSWalletManager& wallets, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_KeysUnlockedDialog)
    , wallets(wallets)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Must come before showUnlockedKeys, which fills keyChoice: the row's pointers are null until
    // this call.
    addRevealRow();
    showUnlockedKeys();
}

// Covers a dialog destroyed without passing through done. The fields still exist here, since
// QWidget deletes its children only after this body.
KeysUnlockedDialog::~KeysUnlockedDialog()
{
    hidePrivateKey();
}

void KeysUnlockedDialog::addRevealRow()
{
    auto* grid = new QGridLayout;
    keyChoice = new QComboBox(this);
    keyChoice->setObjectName("comboBoxKey");
    password = new QLineEdit(this);
    password->setObjectName("lineEditPassword");
    password->setEchoMode(QLineEdit::Password);
    password->setPlaceholderText("The wallet's password, to show its private key");
    QPushButton* reveal = dialogButton("Show private key", "pushButtonShowPrivateKey", this);
    privateKey = new QLineEdit(this);
    privateKey->setObjectName("lineEditPrivateKey");
    privateKey->setReadOnly(true);
    copyKey = dialogButton("Copy", "pushButtonCopyPrivateKey", this);
    copyKey->setEnabled(false);
    revealStatus = new QLabel(this);
    revealStatus->setObjectName("labelRevealStatus");
    revealStatus->setWordWrap(true);
    grid->addWidget(new QLabel("Key:", this), 0, 0);
    grid->addWidget(keyChoice, 0, 1, 1, 2);
    grid->addWidget(new QLabel("Password:", this), 1, 0);
    grid->addWidget(password, 1, 1);
    grid->addWidget(reveal, 1, 2);
    grid->addWidget(new QLabel("Private key:", this), 2, 0);
    grid->addWidget(privateKey, 2, 1);
    grid->addWidget(copyKey, 2, 2);
    grid->addWidget(revealStatus, 3, 0, 1, 3);
    // The grid goes directly below the key list, wherever the form has it: with the list at index
    // 1, the grid is inserted at 2.
    ui->verticalLayout->insertLayout(ui->verticalLayout->indexOf(ui->textEditKeys) + 1, grid);
    // Connected by hand: these widgets are made after setupUi has matched slots to widgets by
    // name.
    connect(reveal, &QPushButton::clicked, this, &KeysUnlockedDialog::revealChosenKey);
    connect(password, &QLineEdit::returnPressed, this, &KeysUnlockedDialog::revealChosenKey);
    // textEdited reports the user's typing only, so the password->clear() of a reveal does not
    // come back here.
    connect(password, &QLineEdit::textEdited, this, &KeysUnlockedDialog::hidePrivateKey);
    // Refilling the choice counts as a change too: clear() moves the index to -1, which blanks a
    // key on show.
    connect(keyChoice, qOverload<int>(&QComboBox::currentIndexChanged), this, &KeysUnlockedDialog::hidePrivateKey);
    connect(copyKey, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(privateKey->text()); });
}

void KeysUnlockedDialog::showUnlockedKeys()
{
    QJsonArray listed;
    keyChoice->clear();
    const auto unlocked = wallets.listKeys(state_unlocked);
    for (auto wallet = unlocked.cbegin(); wallet != unlocked.cend(); ++wallet) {
        const QMap<QString, QString> labels = wallet->listLabels();
        for (const QString& publicKey : wallet->publicKeys()) {
            QJsonObject key {{"wallet", wallet.key()}, {"public_key", publicKey}};
            if (labels.contains(publicKey))
                key.insert("label", labels.value(publicKey));
            listed.append(key);
            // revealChosenKey relies on this pair and its order, wallet first. The visible text is
            // never split again, so a wallet name may itself contain a colon.
            keyChoice->addItem(wallet.key() + ": " + publicKey, QStringList {wallet.key(), publicKey});
        }
    }
    // Plain text: labels are shown as typed, never read as markup.
    if (listed.isEmpty()) {
        ui->textEditKeys->setPlainText("No keys, try create wallet or unlock wallets.");
        return;
    }
    ui->textEditKeys->setPlainText(QString::fromUtf8(QJsonDocument(listed).toJson(QJsonDocument::Indented)));
}

// The password is checked against the wallet as unlocking checks it, and
// the wallet stays unlocked as it was; a wrong one shows nothing.
void KeysUnlockedDialog::revealChosenKey()
{
    hidePrivateKey();
    const QStringList chosen = keyChoice->currentData().toStringList();
    if (chosen.size() != 2)
        return;
    QString typed = password->text();
    SecretText wif = wallets.privateKeyFor(chosen[0], typed, chosen[1]);
    // The local copy is wiped and the field emptied whether or not the password was right, so each
    // reveal needs it typed anew.
    cleanseString(typed);
    password->clear();
    if (wif.empty()) {
        revealStatus->setText(
            QString("That is not the password of wallet %1: no private key is shown.").arg(chosen[0]));
        return;
    }
    privateKey->setText(QString::fromUtf8(wif.data(), int(wif.size())));
    copyKey->setEnabled(true);
    revealStatus->setText(
        QString("The private key of %1 in wallet %2; it is cleared when the dialog closes.").arg(chosen[1], chosen[0]));
}

// Leaves the password field alone, because it runs at each keystroke there.
void KeysUnlockedDialog::hidePrivateKey()
{
    privateKey->clear();
    copyKey->setEnabled(false);
    revealStatus->clear();
}

// Accepting, rejecting and closing a visible QDialog all end here, so one override clears both
// fields.
void KeysUnlockedDialog::done(int result)
{
    hidePrivateKey();
    password->clear();
    QDialog::done(result);
}

void KeysUnlockedDialog::on_pushButton_clicked()
{
    close();
}
