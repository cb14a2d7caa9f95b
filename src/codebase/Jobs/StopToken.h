#pragma once

#include <atomic>
#include <memory>

// Shared between the thread that starts work and the thread that does it:
// once the work's result is not wanted, the starter asks it to stop, and a
// long loop in the work checks between its steps and ends early. Copies
// share the one flag; a token made alone is never asked to stop.
class StopToken {
public:
    bool stopRequested() const { return flag->load(std::memory_order_relaxed); }
    void requestStop() const { flag->store(true, std::memory_order_relaxed); }

private:
    std::shared_ptr<std::atomic<bool>> flag = std::make_shared<std::atomic<bool>>(false);
};
