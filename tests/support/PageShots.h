#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class MainWindow;

// The file name of each tab's picture, in tab order: "push" gives
// "push-954x740.png" at that size.
extern const QStringList pageShotNames;

// Sizes the window, opens the tab and writes a PNG of the whole window into
// folder; returns the file written, or an empty text.
QString writePageShot(MainWindow* window, QSize size, const QString& folder, int tab);
// Sizes the window, opens each tab in turn and writes a PNG of the whole
// window for each into folder; returns the files written.
QStringList writePageShots(MainWindow* window, QSize size, const QString& folder);
