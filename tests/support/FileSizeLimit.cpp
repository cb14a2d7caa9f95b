/*
 * Changes only the soft limit, so it can be raised again; the guard ignores SIGXFSZ first, so
 * oversized writes return an error.
 */
#include "support/FileSizeLimit.h"

#include <csignal>

void limitFileSize(rlim_t limit)
{
    rlimit current {};
    getrlimit(RLIMIT_FSIZE, &current);
    current.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &current);
}

FileSizeLimit::FileSizeLimit(rlim_t limit)
    : savedHandler(std::signal(SIGXFSZ, SIG_IGN))
{
    getrlimit(RLIMIT_FSIZE, &saved);
    limitFileSize(limit);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);
}
