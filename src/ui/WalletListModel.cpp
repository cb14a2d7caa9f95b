/*
 * Keeps its own list of wallet names and lock states, copied from the manager at construction, and
 * answers views from that copy. The manager is asked again only by append, lock and refresh, so a
 * change made elsewhere shows once the row is refreshed.
 */
#include "ui/WalletListModel.h"

#include "Wallet/EOSWalletManager.h"

WalletListModel::WalletListModel(EOSWalletManager& manager, QObject* parent)
    : QAbstractListModel(parent)
    , manager(manager)
{
    const auto wallets = manager.listWallets(state_all);
    rows.reserve(wallets.size());
    for (const auto& wallet : wallets)
        rows.append({wallet.first, wallet.second});
}

QString WalletListModel::stateText(bool locked)
{
    return locked ? "locked" : "unlocked";
}

// The opposite of the state: a locked wallet reads "locked" and offers "Unlock".
QString WalletListModel::actionText(bool locked)
{
    return locked ? "Unlock" : "Lock";
}

int WalletListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows.size();
}

QVariant WalletListModel::data(const QModelIndex& index, int role) const
{
    // Turns away an index that is out of range, has a parent or belongs to another model, before
    // it is used on rows.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const Row& row = rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return row.name;
    case lockedRole:
        return row.locked;
    case Qt::AccessibleTextRole:
        return row.name + ", " + stateText(row.locked) + "; " + actionText(row.locked);
    case Qt::AccessibleDescriptionRole:
        return QString("Left and Right choose Import key or the lock button; Space presses it.");
    default:
        return QVariant();
    }
}

// A row out of range, such as -1, gives an empty name.
QString WalletListModel::name(int row) const
{
    return rows.value(row).name;
}

bool WalletListModel::isLocked(int row) const
{
    return rows.value(row).locked;
}

void WalletListModel::append(const QString& name)
{
    // Both ends are the size before the append: with 3 rows, row 3 is announced.
    beginInsertRows(QModelIndex(), rows.size(), rows.size());
    rows.append({name, manager.isLocked(name)});
    endInsertRows();
}

void WalletListModel::lock(int row)
{
    if (row < 0 || row >= rows.size())
        return;
    manager.lock(rows[row].name);
    // Reads the state back instead of assuming that the lock took effect.
    refresh(row);
}

void WalletListModel::refresh(int row)
{
    if (row < 0 || row >= rows.size())
        return;
    const bool locked = manager.isLocked(rows[row].name);
    if (rows[row].locked == locked)
        return;
    rows[row].locked = locked;
    const QModelIndex changed = index(row);
    // The spoken text includes the state, so it changes too; the name does not.
    emit dataChanged(changed, changed, {lockedRole, Qt::AccessibleTextRole});
}
