#pragma once

#include "Jobs/HistorySources.h"

#include <QAbstractTableModel>
#include <QVector>

// A page of an account's actions, or all of them, as a table: block time, transaction id,
// action, actor, data summary.
class HistoryTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { BlockTime, TransactionId, Action, Actor, Data, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setActions(const QVector<HistoryAction>& shown);
    // Adds them after the rows held, so that a view keeps its place.
    void appendActions(const QVector<HistoryAction>& more);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVector<HistoryAction> actions;
};
