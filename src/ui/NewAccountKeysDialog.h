#pragma once

#include "Crypto/EosKey.h"

#include <QDialog>
#include <QString>
#include <QVector>

#include <memory>

class Ui_NewAccountKeysDialog;

// Shown when a new account may exist on the chain but its keys did not reach
// a wallet: why, and the owner and active key pairs, public and private, in a
// read-only box to copy, since nothing else holds them.
class NewAccountKeysDialog : public QDialog {
    Q_OBJECT

public:
    // keys: owner first, then active.
    NewAccountKeysDialog(const QString& message, const QVector<eos_key>& keys, QWidget* parent = nullptr);
    ~NewAccountKeysDialog() override;

private slots:
    void on_pushButtonOk_clicked();

private:
    std::unique_ptr<Ui_NewAccountKeysDialog> ui;
};
