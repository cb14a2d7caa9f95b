/*
 * Holds the table's rows beside a list of their texts, one slot per row, filled when a view asks.
 * setRows either resets both or announces the new columns and then the new rows, and the two lists
 * must keep the same length.
 */
#include "ui/TableRowsModel.h"

void TableRowsModel::setRows(TableRows shown, int kept)
{
    const int columnsBefore = rows.columns.size();
    // Inserting needs shown to extend what is held: with 200 rows held, kept 200 and 300 shown
    // under the same first columns, rows 200 to 299 are inserted. A kept of 150 or a reordered
    // column resets.
    if (kept == 0 || kept != rows.rows.size() || shown.rows.size() < kept || shown.columns.size() < columnsBefore ||
        shown.columns.mid(0, columnsBefore) != rows.columns) {
        beginResetModel();
        rows = std::move(shown);
        texts.assign(size_t(rows.rows.size()), std::nullopt);
        endResetModel();
        return;
    }
    if (shown.columns.size() > columnsBefore) {
        beginInsertColumns(QModelIndex(), columnsBefore, shown.columns.size() - 1);
        // Only the columns are taken here: the row count must not change before beginInsertRows.
        rows.columns = shown.columns;
        // The texts made lack the new columns.
        texts.assign(texts.size(), std::nullopt);
        endInsertColumns();
    }
    if (shown.rows.size() > kept) {
        beginInsertRows(QModelIndex(), kept, shown.rows.size() - 1);
        rows = std::move(shown);
        // Keeps the texts already made and adds empty slots for the new rows.
        texts.resize(size_t(rows.rows.size()));
        endInsertRows();
    }
}

int TableRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows.rows.size();
}

int TableRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows.columns.size();
}

QVariant TableRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QVariant();
    return textsOf(index.row()).value(index.column());
}

const QStringList& TableRowsModel::textsOf(int row) const
{
    // The reference returned lasts only until setRows changes texts.
    std::optional<QStringList>& made = texts[size_t(row)];
    if (!made)
        made = rowTexts(rows.rows.at(row), rows.columns);
    return *made;
}

QVariant TableRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return section >= 0 && section < rows.columns.size() ? rows.columns[section] : QVariant();
}
