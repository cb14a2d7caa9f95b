#include "ui/HistoryTableModel.h"

void HistoryTableModel::setActions(const QVector<HistoryAction>& shown)
{
    beginResetModel();
    actions = shown;
    endResetModel();
}

void HistoryTableModel::appendActions(const QVector<HistoryAction>& more)
{
    if (more.isEmpty())
        return;
    beginInsertRows(QModelIndex(), actions.size(), actions.size() + more.size() - 1);
    actions += more;
    endInsertRows();
}

int HistoryTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : actions.size();
}

int HistoryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HistoryTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= actions.size() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QVariant();
    const HistoryAction& action = actions[index.row()];
    switch (index.column()) {
    case BlockTime:
        return action.blockTime;
    case TransactionId:
        return action.transactionId;
    case Action:
        return action.action;
    case Actor:
        return action.actor;
    case Data:
        return action.dataSummary;
    }
    return QVariant();
}

QVariant HistoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const titles[ColumnCount] = {"Block time", "Transaction id", "Action", "Actor", "Data"};
    return section >= 0 && section < ColumnCount ? QString(titles[section]) : QVariant();
}
