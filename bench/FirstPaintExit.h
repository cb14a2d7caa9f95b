#pragma once

class QApplication;
class QWidget;

// Ends the process as soon as the widget has been painted once, without
// tearing anything down: the start-up launchers measure the road to the
// first shown window, not the exit. A window that never paints ends the
// process with status 2 after ten seconds.
void exitAfterFirstPaint(QWidget* window);

// The same for the first top-level window the application paints, for a
// start-up that makes its window itself.
void exitAfterFirstWindowPaint(QApplication& app);
