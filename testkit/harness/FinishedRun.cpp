/*
 * Runs a program through ChildProcess and copies its results; one that outlasts the timeout is
 * stopped when `program` is destroyed.
 */
#include "harness/FinishedRun.h"

#include <sys/wait.h>

FinishedRun FinishedRun::of(const ChildProcess::Options& options, std::chrono::milliseconds timeout)
{
    ChildProcess program(options);
    FinishedRun run;
    if (const auto status = program.waitForExit(timeout))
        run.status = WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    run.output = program.output();
    run.errors = program.errors();
    return run;
}
