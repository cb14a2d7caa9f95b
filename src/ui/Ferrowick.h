#pragma once

class QApplication;

// Ferrowick's start-up and run, as main and the start-up benchmark share it:
// the lock on the data folder (when another process holds it, one box names
// that process and 1 is returned), the wallet store's message hook, the settings from data/config.ini, the
// main window shown maximized, and the event loop until the window closes.
int runFerrowick(QApplication& app);
