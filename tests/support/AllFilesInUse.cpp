/*
 * Lowers the descriptor limit, then duplicates one descriptor until the system refuses, and undoes
 * both at the end.
 */
#include "support/AllFilesInUse.h"

#include <fcntl.h>
#include <unistd.h>

AllFilesInUse::AllFilesInUse()
{
    if (getrlimit(RLIMIT_NOFILE, &saved) != 0)
        return;
    // A low limit keeps the number of descriptors to fill small.
    rlimit small = saved;
    // Only the soft limit changes; the untouched hard limit lets the destructor raise it again.
    small.rlim_cur = 64;
    if (setrlimit(RLIMIT_NOFILE, &small) != 0)
        return;
    lowered = true;
    const int base = open("/dev/null", O_RDONLY);
    for (int fd = base; fd >= 0; fd = dup(base))
        held.push_back(fd);
}

AllFilesInUse::~AllFilesInUse()
{
    for (int fd : held)
        close(fd);
    if (lowered)
        setrlimit(RLIMIT_NOFILE, &saved);
}
