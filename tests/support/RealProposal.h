#pragma once

#include <QString>

class MainWindow;

// The Push page's actions proposed on the Multisig page as a user proposes
// them, by eosio asking for eosio@active, against today's node with the
// development key unlocked (as after realPush); then eosio's proposals
// listed and the first one reviewed. True once the review is shown, else
// false with the Multisig page's status in error.
bool realProposal(MainWindow* window, const QString& name, QString* error);

// Presses the Multisig page's button and waits for its job to end; the
// page's status line then.
QString pressOnMultisig(MainWindow* window, const char* button);
