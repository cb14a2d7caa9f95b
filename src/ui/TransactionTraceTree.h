#pragma once

#include "Jobs/TransactionTrace.h"

#include <QString>

class QTreeWidget;

// One action the node ran, in a line: its receiver and contract::action,
// what it printed and what it returned.
QString actionTraceLine(const ActionTrace& action);

// Fills the tree with the line of each action the node ran, the inline ones
// under the action that sent them. A line longer than the tree is cut short;
// offerWholeCells shows and copies it whole.
void showTransactionTrace(QTreeWidget* tree, const TransactionTrace& trace);
