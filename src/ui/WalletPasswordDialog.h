#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class EOSWalletManager;
class Ui_WalletPasswordDialog;

// Shows the generated password of a wallet just created and, when "Save
// password" stays ticked, saves it so the unlock dialog can fill it in.
class WalletPasswordDialog : public QDialog {
    Q_OBJECT

public:
    // The wallets must outlive the dialog.
    explicit WalletPasswordDialog(EOSWalletManager& wallets, QWidget* parent = nullptr);
    ~WalletPasswordDialog() override;

    void setWalletName(const QString& name);
    void showPassword(const QString& shown);

private slots:
    void on_pushButtonOk_clicked();

private:
    std::unique_ptr<Ui_WalletPasswordDialog> ui;
    EOSWalletManager& wallets;
    QString walletName;
    QString password;
};
