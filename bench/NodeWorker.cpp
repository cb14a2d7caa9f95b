/*
 * Starts a child process with its standard input and output on two pipes and talks to it in lines.
 * The constructor waits for the greeting, run() sends a job count and waits for a time, and the
 * destructor closes the pipes before it waits for the child. Calls block until the worker answers
 * or its output ends.
 */
#include "NodeWorker.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

NodeWorker::NodeWorker(const std::vector<std::string>& arguments)
{
    int toChild[2];
    int fromChild[2];
    // Close-on-exec, so that a worker started later holds no end of this
    // one's pipes: its input would never end, and waitpid would wait forever.
    if (arguments.empty() || pipe2(toChild, O_CLOEXEC) != 0)
        return;
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // execv needs the list to end with a null pointer.
    argv.push_back(nullptr);

    pid = fork();
    if (pid == 0) {
        // The copies made by dup2 do not inherit close-on-exec, so these two survive execv.
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        close(toChild[0]);
        close(toChild[1]);
        close(fromChild[0]);
        close(fromChild[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent must drop the child's ends, or reading the answers would never meet the end of
    // file when the worker dies.
    close(toChild[0]);
    close(fromChild[1]);
    if (pid < 0) {
        close(toChild[1]);
        close(fromChild[0]);
        return;
    }
    // A worker that dies must fail the request, not end this process.
    std::signal(SIGPIPE, SIG_IGN);
    requests = fdopen(toChild[1], "w");
    answers = fdopen(fromChild[0], "r");
    std::string line;
    isReady = requests && answers && readLine(line) && line == "ready";
}

// Closing the requests first is what ends the worker; waiting before that would hang.
NodeWorker::~NodeWorker()
{
    if (requests)
        fclose(requests);
    if (answers)
        fclose(answers);
    if (pid > 0)
        waitpid(pid, nullptr, 0);
}

bool NodeWorker::readLine(std::string& line)
{
    line.clear();
    int c;
    while ((c = fgetc(answers)) != EOF && c != '\n')
        line.push_back(char(c));
    // A line cut off by the end of the output counts as a failure.
    return c == '\n';
}

double NodeWorker::run(long jobs)
{
    // The stream is buffered, so without the flush the worker would not see the request while we
    // wait for its answer.
    if (!ready() || fprintf(requests, "%ld\n", jobs) < 0 || fflush(requests) != 0)
        return -1;
    std::string line;
    // An empty line must be refused here, as strtod would turn it into a valid-looking 0.
    if (!readLine(line) || line.empty())
        return -1;
    char* end = nullptr;
    const double nanoseconds = std::strtod(line.c_str(), &end);
    // The whole line must be a number: "2500000" gives 0.0025 seconds, "12x" gives -1.
    return *end == '\0' && nanoseconds >= 0 ? nanoseconds * 1e-9 : -1;
}
