#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A program started by the checks: its own working folder and environment,
// its standard output and error captured through pipes, and its exit status
// collected. It is stopped when this object goes away, and it dies with the
// process that started it, so a failed or crashed check leaves nothing behind.
class ChildProcess {
public:
    struct Options {
        std::vector<std::string> arguments; // the program first: looked up on PATH without a slash,
                                            // else a path from the current folder
        std::string workingDirectory;       // empty: the current one
        std::vector<std::pair<std::string, std::string>> environment; // set on top of ours
        int inheritedFd = -1;               // one more descriptor the program keeps open
    };

    explicit ChildProcess(const Options& options); // throws std::runtime_error when it can't start
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t id() const { return pid; }

    // Everything written so far. Reading never blocks; output is collected
    // whenever any of these operations runs.
    const std::string& output();
    const std::string& errors();
    // True once `text` shows up in the output at or after position `from`
    // (take output().size() before an action to wait for its own lines).
    bool waitForOutput(const std::string& text, std::chrono::milliseconds timeout, size_t from = 0);

    bool isRunning();
    // The raw wait status once the program has ended within `timeout`.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    // Asks it to end (SIGTERM), and forces it (SIGKILL) if it does not within `grace`.
    void stop(std::chrono::milliseconds grace);

private:
    void collect();

    pid_t pid = -1;
    int outFd = -1;
    int errFd = -1;
    std::string outText;
    std::string errText;
    std::optional<int> status;
};

// "exit status 0", "killed by signal 9": readable in a failed expectation.
std::string describeExit(int waitStatus);
