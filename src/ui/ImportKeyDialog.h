#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class Ui_ImportKeyDialog;

// Takes one private key (WIF text) for one wallet and hands it to the wallet
// manager as typed; the manager decides whether it is stored. Or imports a
// file of keys, one a line, closing once they are added.
class ImportKeyDialog : public QDialog {
    Q_OBJECT

public:
    explicit ImportKeyDialog(QWidget* parent = nullptr);
    ~ImportKeyDialog() override;

    void setWalletName(const QString& name);

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void on_pushButtonImportFile_clicked();

private:
    std::unique_ptr<Ui_ImportKeyDialog> ui;
    QString walletName;
};
