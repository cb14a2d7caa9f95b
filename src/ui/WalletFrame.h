#pragma once

#include <QFrame>

#include <memory>

class QAbstractItemDelegate;
class QLabel;
class QListWidgetItem;
class Ui_WalletFrame;
class WalletItemFrame;
class WalletRowPictures;

// The Wallet tab: creates wallets and lists every wallet of the wallet folder
// with its lock state, one WalletItemFrame per row (or, until the list is
// first painted, a picture of one). Rows are only appended:
// wallets found at start come in name order, wallets created later follow.
class WalletFrame : public QFrame {
    Q_OBJECT

public:
    // How the rows of the wallets found at start first appear: as row
    // widgets, or as pictures of them that the row widgets replace as soon
    // as the list has been painted once. A window that opens on this page
    // needs the rows' looks for its first paint, not yet their buttons.
    enum class FirstRows { widgets, pictures };

    explicit WalletFrame(QWidget* parent = nullptr, FirstRows firstRows = FirstRows::widgets);
    ~WalletFrame() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void on_pushButtonCreateAccount_clicked();
    void on_pushButtonViewUnlockedKeys_clicked();

private:
    void initListUI(FirstRows firstRows);
    void addWalletToUIList(const QString& name);
    void placeRow(QListWidgetItem* item, const QString& name);
    void addRowPicture(const QString& name);
    void replaceRowPictures();
    void refuse(const QString& why);

    std::unique_ptr<Ui_WalletFrame> ui;
    // How the last create, unlock, lock or import ended; a child of the page.
    QLabel* statusLine = nullptr;
    // While rows are pictures: the hidden row they are drawn from, their
    // painter and the list's own one.
    WalletItemFrame* rowPicture = nullptr;
    WalletRowPictures* rowPictures = nullptr;
    QAbstractItemDelegate* listDelegate = nullptr;
    bool replacementQueued = false;
};
