#pragma once

#include <cstddef>
#include <functional>

// Runs work over the indices 0 to count - 1 on every core this process may
// run on, the calling thread among them, and returns when all are done.
// Threads claim the indices a run of `grain` at a time, so that a core that
// finishes early takes more; each index is given to work exactly once, and
// which thread gets it is left open. work must be safe to call from several
// threads at once for distinct indices.
void onEveryCore(size_t count, size_t grain, const std::function<void(size_t index)>& work);
