#include "Wallet/EveryCore.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

// The cores of the process's affinity mask: a process pinned to a few cores
// gains nothing from more threads than those.
size_t usableCores()
{
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return size_t(std::max(CPU_COUNT(&set), 1));
#endif
    return std::max(std::thread::hardware_concurrency(), 1u);
}

} // namespace

void onEveryCore(size_t count, const std::function<void(size_t index)>& work)
{
    std::atomic<size_t> next {0};
    const auto claimUntilDone = [&] {
        for (size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;)
            work(i);
    };
    const size_t helpers = std::min(usableCores(), count) - (count ? 1 : 0);
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (size_t i = 0; i < helpers; ++i) {
        // Without another thread the indices left go to the calling one.
        try {
            threads.emplace_back(claimUntilDone);
        } catch (const std::system_error&) {
            break;
        }
    }
    claimUntilDone();
    for (std::thread& thread : threads)
        thread.join();
}
