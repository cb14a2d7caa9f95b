#pragma once

#include <sys/resource.h>

#include <vector>

// While it lives, the process holds every file descriptor its (lowered)
// limit allows, so that opening a random device or any other file fails.
class AllFilesInUse {
public:
    AllFilesInUse();
    ~AllFilesInUse();
    AllFilesInUse(const AllFilesInUse&) = delete;
    AllFilesInUse& operator=(const AllFilesInUse&) = delete;

    // False when the limit could not be lowered: nothing is held then.
    bool holds() const { return lowered; }

private:
    rlimit saved {};
    bool lowered = false;
    std::vector<int> held;
};
