#pragma once

class QApplication;

// Ferrowick's start-up and run, as main and the start-up benchmark share it:
// the wallet store's message hook, the settings from data/config.ini, the
// main window shown maximized, and the event loop until the window closes.
int runFerrowick(QApplication& app);
