#pragma once

#include "Jobs/AccountSummary.h"

class QTreeWidget;

// Fills the tree with an account's summary: creation, permissions with
// their keys, accounts, waits and threshold, RAM, NET, CPU, core balance and
// contract.
void showAccountSummary(QTreeWidget* tree, const AccountSummary& summary);

// A cell cut short with "..." shows its whole text as the tooltip when the
// pointer rests on it; Copy (the context menu, or the copy keys) puts the
// current cell's whole text on the clipboard.
void offerWholeCells(QTreeWidget* tree);
