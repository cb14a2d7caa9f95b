#pragma once

// The QApplication a bench of widgets needs, made at its first call on Qt's
// offscreen platform (unless the environment names another) and never
// destroyed: the views need it for the life of the process, and its
// teardown after the benchmarks would gain nothing.
void ensureOffscreenApplication(const char* name);
