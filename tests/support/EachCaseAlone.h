#pragma once

#include <QString>

// Which cases to run and how long each may take.
struct CaseLimits {
    // The one test function whose rows are run; all functions when empty.
    QString function;
    // QTEST_FUNCTION_TIMEOUT of a case whose row tag starts with "hang",
    // and of any other case; 0 leaves Qt Test's own limit.
    int hangMs = 0;
    int caseMs = 0;
};

// Runs every test function and data row of this executable (or only the
// rows of limits.function) in a process of its own, output passed through,
// so that a case that crashes or freezes the event loop fails alone.
// Returns the number of cases that failed, or 1 when there are none to run.
int runEachCaseAlone(int argc, char* argv[], const CaseLimits& limits = {});
