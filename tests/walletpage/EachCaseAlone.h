#pragma once

// Runs every test function and data row of this executable in a process of
// its own, output passed through; returns the number of cases that failed,
// or 1 when the cases cannot be listed.
int runEachCaseAlone(int argc, char* argv[]);
