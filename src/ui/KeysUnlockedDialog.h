#pragma once

#include <QDialog>

#include <memory>

class EOSWalletManager;
class Ui_KeysUnlockedDialog;

// Lists every key pair of the unlocked wallets, private keys in full, as
// [public, private] pairs; the listing is made once, when the dialog is built.
class KeysUnlockedDialog : public QDialog {
    Q_OBJECT

public:
    // The wallets must outlive the dialog.
    explicit KeysUnlockedDialog(EOSWalletManager& wallets, QWidget* parent = nullptr);
    ~KeysUnlockedDialog() override;

    void showUnlockedKeys();

private slots:
    void on_pushButton_clicked();

private:
    std::unique_ptr<Ui_KeysUnlockedDialog> ui;
    EOSWalletManager& wallets;
};
