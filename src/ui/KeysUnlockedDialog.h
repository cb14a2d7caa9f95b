#pragma once

#include <QDialog>

#include <memory>

class EOSWalletManager;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Ui_KeysUnlockedDialog;

// Lists the public keys of the unlocked wallets with their labels. A
// private key is shown one at a time, only once the password of its wallet
// is typed again, with a Copy button; what was shown is cleared when
// another key is chosen, the password is edited or the dialog closes.
class KeysUnlockedDialog : public QDialog {
    Q_OBJECT

public:
    // The wallets must outlive the dialog.
    explicit KeysUnlockedDialog(EOSWalletManager& wallets, QWidget* parent = nullptr);
    ~KeysUnlockedDialog() override;

    void showUnlockedKeys();
    void done(int result) override;

private slots:
    void on_pushButton_clicked();

private:
    void addRevealRow();
    void revealChosenKey();
    void hidePrivateKey();

    std::unique_ptr<Ui_KeysUnlockedDialog> ui;
    EOSWalletManager& wallets;
    QComboBox* keyChoice = nullptr;
    QLineEdit* password = nullptr;
    QLineEdit* privateKey = nullptr;
    QPushButton* copyKey = nullptr;
    QLabel* revealStatus = nullptr;
};
