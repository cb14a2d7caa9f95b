#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class Ui_UnlockWalletDialog;

// Takes the password of one wallet, filled in when one was saved, and asks the
// wallet manager to unlock with it; the caller reads the lock state afterwards.
class UnlockWalletDialog : public QDialog {
    Q_OBJECT

public:
    explicit UnlockWalletDialog(QWidget* parent = nullptr);
    ~UnlockWalletDialog() override;

    void setWalletName(const QString& name);

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();

private:
    std::unique_ptr<Ui_UnlockWalletDialog> ui;
    QString walletName;
};
