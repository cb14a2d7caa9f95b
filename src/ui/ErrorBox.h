#pragma once

#include <QMessageBox>
#include <QString>

// The box the program shows for bad input and failed saves: no parent, one OK
// button, titled "Error" unless told otherwise. Returns when it is closed.
void showErrorBox(QMessageBox::Icon icon, const QString& text, const QString& title = "Error");

// Has the wallet store's messages shown as these boxes, a warning or a
// critical one as the store says. Call once, after the QApplication exists.
void installWalletMessageHook();
