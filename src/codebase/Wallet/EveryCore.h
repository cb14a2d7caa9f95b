#pragma once

#include <cstddef>
#include <functional>

// Runs work over the indices 0 to count - 1 on every core this process may
// run on, the calling thread among them, and returns when all are done.
// Threads claim the indices one at a time, so that a core that finishes
// early takes more; each index is given to work exactly once, and which
// thread gets it is left open. work must be safe to call from several
// threads at once for distinct indices, and each should be worth a claim.
void onEveryCore(size_t count, const std::function<void(size_t index)>& work);
