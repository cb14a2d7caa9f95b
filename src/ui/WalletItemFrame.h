#pragma once

#include "Jobs/JobResult.h"

#include <QFrame>

#include <memory>

class Ui_WalletItemFrame;

// One row of the wallet list: the wallet's name, an import button and a lock
// button showing the lock state. The name is the label's text; the row keeps
// no copy of its own.
class WalletItemFrame : public QFrame {
    Q_OBJECT

public:
    explicit WalletItemFrame(QWidget* parent = nullptr);
    ~WalletItemFrame() override;

    void setWalletName(const QString& name);
    void setLockState(bool locked);
    // The label that shows the wallet's name.
    QWidget* nameLabel();

signals:
    // How a lock, unlock or import of this row ended, for the page's status
    // line; success is the text shown when it went well.
    void reported(const JobResult& result, const QString& success);

private slots:
    void on_pushButtonImportKey_clicked();
    void on_pushButtonLock_clicked();

private:
    std::unique_ptr<Ui_WalletItemFrame> ui;
    bool lockState = true;
};
