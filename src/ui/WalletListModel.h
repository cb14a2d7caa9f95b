#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QVector>

class EOSWalletManager;

// The Wallet page's list: one row per wallet, its name and the lock state
// the row shows. The wallets held at construction come in name order, wallets
// added later follow; rows are never removed or re-sorted. A row's state is
// the manager's as last read, which is what the user acts on.
class WalletListModel : public QAbstractListModel {
    Q_OBJECT

public:
    // The role of a row's lock state, a bool.
    static constexpr int lockedRole = Qt::UserRole;

    // Lists the wallets the manager holds now.
    explicit WalletListModel(EOSWalletManager& manager, QObject* parent = nullptr);

    // A row's state, shown beside its name.
    static QString stateText(bool locked);
    // What a row's lock button says: what pressing it does.
    static QString actionText(bool locked);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    QString name(int row) const;
    bool isLocked(int row) const;
    // Appends a row for the named wallet, in the state the manager holds it.
    void append(const QString& name);
    // Locks the row's wallet and shows its state.
    void lock(int row);
    // Shows the state the manager holds the row's wallet in now.
    void refresh(int row);

private:
    struct Row {
        QString name;
        bool locked = true;
    };

    EOSWalletManager& manager;
    QVector<Row> rows;
};
