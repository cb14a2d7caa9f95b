/*
 * Measures stalls on the thread it lives on: each tick compares the steady clock with the previous
 * tick and keeps the largest gap.
 */
#include "LoopStall.h"

LoopStall::LoopStall()
{
    timer.setInterval(1);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &LoopStall::tick);
}

void LoopStall::start()
{
    longest = 0;
    last = std::chrono::steady_clock::now();
    timer.start();
}

void LoopStall::tick()
{
    const auto now = std::chrono::steady_clock::now();
    longest = qMax(longest, std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
}

double LoopStall::longestMs() const
{
    // A stall still running has had no tick to record it.
    const double open = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - last).count();
    return qMax(longest, open);
}
