#pragma once

#include <QString>

class MainWindow;

// A transfer of 1.0000 SYS from eosio, sent from the window's Push page with
// the development key in an unlocked wallet, as a user sends it; true when
// the node accepted it, else false with the Push page's status in error.
bool realPush(MainWindow* window, QString* error);
