#pragma once

#include <QString>

// The dark theme of the window and its pages, set once on the main window:
// one sheet is parsed once, where a sheet on every widget is parsed for each.
// Disabled buttons and entries are greyed.
QString windowStyleSheet();
