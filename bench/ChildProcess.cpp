/*
 * Runs a program by fork and exec and measures it from outside. The time runs from just before the
 * fork until the child is reaped, and the peak memory comes from the usage record wait4 fills for
 * that child alone. Failures before the program starts come back as exit statuses, so they leave
 * ok false like a failing program.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace {

bool setAll(const Environment& variables)
{
    // The last argument makes setenv replace a value inherited from the parent.
    for (const auto& [name, value] : variables)
        if (setenv(name.c_str(), value.c_str(), 1) != 0)
            return false;
    return true;
}

} // namespace

ChildRun runChild(const std::string& executable, const std::string& folder, const Environment& variables)
{
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // What the child prints is the platform's chatter, not ours to show.
        const int quiet = open("/dev/null", O_WRONLY);
        // A child that fails here must leave by _exit, or it would run on as a second copy of the
        // caller. Unlike exit, it does not flush stdio buffers copied from the parent.
        if (quiet < 0 || dup2(quiet, STDOUT_FILENO) < 0 || dup2(quiet, STDERR_FILENO) < 0 ||
            chdir(folder.c_str()) != 0 || !setAll(variables))
            _exit(126);
        execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails, as it does not return on success.
        _exit(127);
    }
    if (pid < 0)
        return run;
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakResidentKiB = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}
