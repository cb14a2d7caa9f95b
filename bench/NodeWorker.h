#pragma once

#include <cstdio>
#include <string>
#include <vector>

// A Node.js process that times work inside Node. It answers one line, ready,
// once it has loaded and warmed up; then each request N (one line) makes it
// run N jobs and answer the nanoseconds they took. Its input closed, it ends.
class NodeWorker {
public:
    // arguments[0] is the node executable.
    explicit NodeWorker(const std::vector<std::string>& arguments);
    ~NodeWorker();
    NodeWorker(const NodeWorker&) = delete;
    NodeWorker& operator=(const NodeWorker&) = delete;

    bool ready() const { return pid > 0 && isReady; }
    // Seconds the jobs took inside Node; negative when the worker failed.
    double run(long jobs);

private:
    bool readLine(std::string& line);

    int pid = -1;
    FILE* requests = nullptr;
    FILE* answers = nullptr;
    bool isReady = false;
};
