#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class Ui_ImportKeyDialog;

// Takes one private key (WIF text) for one wallet and hands it to the wallet
// manager as typed; the manager decides whether it is stored.
class ImportKeyDialog : public QDialog {
    Q_OBJECT

public:
    explicit ImportKeyDialog(QWidget* parent = nullptr);
    ~ImportKeyDialog() override;

    void setWalletName(const QString& name);

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();

private:
    std::unique_ptr<Ui_ImportKeyDialog> ui;
    QString walletName;
};
