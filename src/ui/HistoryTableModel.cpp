/*
 * Serves a view from a list of action texts that can grow, parsing a row only when its cells are
 * asked for. data goes through actionAt, which keeps one parsed row, so a row's five cells asked
 * for in turn cost one parse.
 */
#include "ui/HistoryTableModel.h"

void HistoryTableModel::setActions(const TableRowList& shown)
{
    beginResetModel();
    actions = shown;
    // The kept row number could now name a different action.
    readRow = -1;
    endResetModel();
}

void HistoryTableModel::appendActions(const TableRowList& more)
{
    // beginInsertRows does not allow a range that ends before it starts.
    if (more.isEmpty())
        return;
    // The last row is included: 20 added to 100 held are rows 100 to 119. No held row moves, so
    // the parsed one stays valid.
    beginInsertRows(QModelIndex(), actions.size(), actions.size() + more.size() - 1);
    actions.append(more);
    endInsertRows();
}

// The reference shows this row only until another is asked for, which overwrites the one kept.
const HistoryAction& HistoryTableModel::actionAt(int row) const
{
    if (row != readRow) {
        readAction = historyAction(actions.at(row));
        readRow = row;
    }
    return readAction;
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
    const HistoryAction& action = actionAt(index.row());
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
