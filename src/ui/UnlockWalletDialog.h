#pragma once

#include "Jobs/JobResult.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <optional>

class EOSWalletManager;
class Ui_UnlockWalletDialog;

// Takes the password of one wallet, filled in when one was saved, and asks the
// wallet manager to unlock with it. A password that does not unlock the
// wallet is told in a box; the caller reads the outcome afterwards.
class UnlockWalletDialog : public QDialog {
    Q_OBJECT

public:
    // The wallets must outlive the dialog.
    explicit UnlockWalletDialog(EOSWalletManager& wallets, QWidget* parent = nullptr);
    ~UnlockWalletDialog() override;

    void setWalletName(const QString& name);
    // Empty when the dialog was closed without OK.
    const std::optional<JobResult>& outcome() const { return result; }

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();

private:
    std::unique_ptr<Ui_UnlockWalletDialog> ui;
    EOSWalletManager& wallets;
    QString walletName;
    std::optional<JobResult> result;
};
