#include "ui/TableRowsModel.h"

void TableRowsModel::setRows(TableRows shown)
{
    beginResetModel();
    rows = std::move(shown);
    endResetModel();
}

int TableRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows.cells.size();
}

int TableRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows.columns.size();
}

QVariant TableRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows.cells.size() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QVariant();
    const QStringList& row = rows.cells[index.row()];
    return index.column() < row.size() ? row[index.column()] : QString();
}

QVariant TableRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return section >= 0 && section < rows.columns.size() ? rows.columns[section] : QVariant();
}
