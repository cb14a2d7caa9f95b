#pragma once

// Runs each data row of one test function of this executable in a process
// of its own, output passed through, so that a row that crashes or freezes
// the event loop fails alone. A row whose tag starts with "hang" gets
// hangMs to run in, any other rowMs. Returns the number of rows that failed,
// or 1 when the function has no rows.
int runEachRowAlone(int argc, char* argv[], const char* function, int rowMs, int hangMs);
