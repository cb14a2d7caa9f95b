#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

// The longest the GUI thread's event loop goes without turning while it
// runs: a timer of 1 ms on that thread, and the largest gap between two of
// its runs (or between the start and its first run).
class LoopStall : public QObject {
public:
    LoopStall();

    void start();
    // The longest gap, in milliseconds, the one still open included.
    double longestMs() const;

private:
    void tick();

    QTimer timer;
    std::chrono::steady_clock::time_point last;
    double longest = 0;
};
