#pragma once

#include <QString>

class EOSWalletManager;
class MainWindow;

// Two transfers of 1.0000 SYS from eosio in one transaction, the second
// added to the Push page's list, sent with the development key in an
// unlocked wallet of the window's store, as a user sends them; true when
// the node accepted it, else false with the Push page's status in error.
bool realPush(MainWindow* window, EOSWalletManager& wallets, QString* error);

// devtest's greet and notify by eosio, the second added to the Push page's
// list, tried out by Dry run with no wallet, against a node of today's
// profile; true when the node said the transaction would pass, else false
// with the Push page's status in error.
bool realDryRun(MainWindow* window, QString* error);

// Fills the reply boxes of the other pages from the node, as a user reads
// them: the account eosio on the Account page, eosio.token's accounts table
// on Get Table, and CONNECT on Settings; false, with the box that stayed
// empty in error, when a reply does not come.
bool realQueries(MainWindow* window, QString* error);
