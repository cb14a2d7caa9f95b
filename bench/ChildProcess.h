#pragma once

#include <string>
#include <utility>
#include <vector>

struct ChildRun {
    bool ok = false; // started and ended with status 0
    double seconds = 0; // from the start to the end of the process
    long peakResidentKiB = 0; // the child's largest resident set
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs an executable in the given working folder, with the variables given
// set on top of this process's environment, and waits for it.
ChildRun runChild(const std::string& executable, const std::string& folder, const Environment& variables);
