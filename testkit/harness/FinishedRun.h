#pragma once

#include "harness/ChildProcess.h"

#include <chrono>
#include <string>

// A program run to its end, as a check sees it afterwards: how it ended and
// everything it printed. For the tools the checks call (cmake, dpkg-deb,
// lintian) and the game's own command line.
struct FinishedRun {
    int status = -1; // the exit status; -1 when a signal ended it, or it was stopped for taking too long
    std::string output;
    std::string errors;

    // Runs the program and waits for it; past `timeout` it is stopped.
    static FinishedRun of(const ChildProcess::Options& options, std::chrono::milliseconds timeout);
};
