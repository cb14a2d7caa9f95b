#pragma once

#include <QFrame>

#include <memory>

class EOSWalletManager;
class QLabel;
class Ui_WalletFrame;
class WalletListModel;

// The Wallet tab: creates wallets and lists every wallet of the wallet folder
// with its lock state, a row per wallet that a WalletRowDelegate paints, with
// an import button and a lock button. Rows are only appended: wallets found
// at start come in name order, wallets created later follow. Create key pair
// makes a fresh key in the wallet of the chosen row and shows its public
// key below the list, with Copy; its private key stays in the wallet.
class WalletFrame : public QFrame {
    Q_OBJECT

public:
    // The store must outlive the page.
    explicit WalletFrame(EOSWalletManager& store, QWidget* parent = nullptr);
    ~WalletFrame() override;

private slots:
    void on_pushButtonCreateAccount_clicked();
    void on_pushButtonViewUnlockedKeys_clicked();
    void on_pushButtonCreateKeyPair_clicked();
    void on_pushButtonCopyNewPublicKey_clicked();

private:
    void initListUI();
    void addWalletToUIList(const QString& name);
    void importInto(int row);
    void lockOrUnlock(int row);
    void refuse(const QString& why);
    int chosenRow() const;
    void showNewPublicKey(const QString& publicKey);

    std::unique_ptr<Ui_WalletFrame> ui;
    EOSWalletManager& store;
    // How the last create, unlock, lock or import ended; a child of the page.
    QLabel* statusLine = nullptr;
    WalletListModel* wallets = nullptr;
};
