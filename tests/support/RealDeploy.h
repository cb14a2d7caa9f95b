#pragma once

#include <QString>

class EOSWalletManager;
class MainWindow;

// Makes the account hello with the development key (on a chain with the
// system contract, with RAM bought for it) and sets the contract
// of tests/deploy on it from the Deploy page, its files written into the
// working folder, as a user deploys; true when the page says the node's
// hashes are those sent, else false with the page's status in error. The
// development key must be in an unlocked wallet of the store.
bool realDeploy(MainWindow* window, EOSWalletManager& wallets, bool systemContract, QString* error);
