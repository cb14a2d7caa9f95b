#pragma once

#include "Jobs/AccountSummary.h"

class QTreeWidget;

// Fills the tree with an account's summary: creation, permissions with
// their keys, accounts, waits and threshold, RAM, NET, CPU, core balance and
// contract.
void showAccountSummary(QTreeWidget* tree, const AccountSummary& summary);
