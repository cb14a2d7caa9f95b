#pragma once

#include "Jobs/JobResult.h"
#include "Wallet/WalletKey.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <optional>

class EOSWalletManager;
class Ui_ImportKeyDialog;

// Takes one private key (WIF or PVT_K1_ text) for one wallet, reads it once
// into a self-clearing reading before the wallet is touched, and hands that
// reading to the wallet manager; a text that is no key is told in a box and
// the dialog stays open to mend it. What the manager answers (the key added,
// already held, the wallet locked or gone, its file not written and why) is
// the outcome, and told in a box unless the key was added. Or imports a file
// of keys, one a line, closing once they are added.
class ImportKeyDialog : public QDialog {
    Q_OBJECT

public:
    // The wallets must outlive the dialog.
    explicit ImportKeyDialog(EOSWalletManager& wallets, QWidget* parent = nullptr);
    ~ImportKeyDialog() override;

    void setWalletName(const QString& name);
    // How the last OK ended; empty when none was pressed.
    const std::optional<JobResult>& outcome() const { return result; }

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void on_pushButtonImportFile_clicked();

private:
    bool importText(QString& key);
    void report(const KeysImport& status, const QString& publicKey);
    void refuse(const QString& why);

    std::unique_ptr<Ui_ImportKeyDialog> ui;
    EOSWalletManager& wallets;
    QString walletName;
    std::optional<JobResult> result;
};
