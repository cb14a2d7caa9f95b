#pragma once

#include "Jobs/HistorySources.h"

#include <QAbstractTableModel>

// A page of an account's actions, or all of them, as a table: block time, transaction id,
// action, actor, data summary. The actions are held as the replies' JSON
// texts and a row's cells are read from its text when the view asks for
// them, so a list of 100,000 actions costs little more than its JSON.
class HistoryTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { BlockTime, TransactionId, Action, Actor, Data, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setActions(const TableRowList& shown);
    // Adds them after the rows held, so that a view keeps its place.
    void appendActions(const TableRowList& more);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // A view asks for a row's cells one after another: the row read last
    // is kept, so that its text is parsed once for them.
    const HistoryAction& actionAt(int row) const;

    TableRowList actions;
    mutable int readRow = -1;
    mutable HistoryAction readAction;
};
