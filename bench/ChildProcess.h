#pragma once

#include <string>

struct ChildRun {
    bool ok = false; // started and ended with status 0
    double seconds = 0; // from the start to the end of the process
    long peakResidentKiB = 0; // the child's largest resident set
};

// Runs an executable in the given working folder, with one environment
// variable set on top of this process's environment, and waits for it.
ChildRun runChild(
    const std::string& executable, const std::string& folder, const std::string& variable, const std::string& value);
