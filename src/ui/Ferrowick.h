#pragma once

#include <QStringList>

class QApplication;

// --help and --version, answered from main's raw arguments before any window
// system is needed. True when one of them was asked for and printed.
bool answerHelpOrVersion(int argc, char* argv[]);

// Ferrowick's start-up and run, as main and the start-up benchmark share it:
// the command line (arguments, with Qt's own options already taken out), the
// data folder it chooses, the lock on that folder (when another process holds
// it, one box names that process and 1 is returned), the wallet store's
// message hook, the settings from config.ini there, the main window shown
// maximized, and the event loop until the window closes. A command line or
// data folder that cannot be followed is reported on the standard error, with
// nothing written, and ends the run.
int runFerrowick(QApplication& app, const QStringList& arguments);
