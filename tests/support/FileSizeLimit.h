#pragma once

#include <sys/resource.h>

// Lets writes beyond limit bytes fail; with SIGXFSZ left at its default
// the first such write kills the process instead.
void limitFileSize(rlim_t limit);

// While it lives, writes beyond limit bytes fail as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved {};
    void (*savedHandler)(int);
};
