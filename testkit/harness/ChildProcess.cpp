/*
 * Starts a program with fork and exec, its output and error streams on two pipes, and gathers its
 * text and wait status on demand. No thread reads the pipes: they are drained when a caller asks
 * for text, polls or waits, so a program that fills one stays blocked until the next such call.
 * waitForExit and stop both poll through isRunning. Once status is set the child has been reaped,
 * and its pid is neither waited for nor signalled again.
 */
#include "harness/ChildProcess.h"

#include "harness/Polling.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct Pipe {
    int read = -1;
    int write = -1;
};

Pipe makePipe()
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    return {fds[0], fds[1]};
}

std::vector<std::string> mergedEnvironment(const std::vector<std::pair<std::string, std::string>>& overrides)
{
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string key = text.substr(0, text.find('='));
        bool overridden = false;
        // An overridden name is dropped from the inherited entries, so it does not appear twice
        // with two values.
        for (const auto& [name, value] : overrides)
            overridden = overridden || name == key;
        if (!overridden)
            result.push_back(text);
    }
    for (const auto& [name, value] : overrides)
        result.push_back(name + "=" + value);
    return result;
}

// The pointers lead into the strings themselves, so `texts` must outlive the result and stay
// unchanged. exec finds the end of the list by the closing null.
std::vector<char*> pointersTo(std::vector<std::string>& texts)
{
    std::vector<char*> result;
    for (std::string& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

// Expects a non-blocking descriptor: on a blocking one the last read would wait for the program to
// write more.
void appendAvailable(int fd, std::string& text)
{
    if (fd < 0)
        return;
    char buffer[4096];
    while (true) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count <= 0)
            return; // nothing more for now (EAGAIN), or the program closed its end
        text.append(buffer, static_cast<size_t>(count));
    }
}

}

ChildProcess::ChildProcess(const Options& options)
{
    if (options.arguments.empty())
        throw std::runtime_error("no program to start");

    // Everything the child needs is prepared before fork: after it, only
    // async-signal-safe calls are allowed.
    std::vector<std::string> arguments = options.arguments;
    const bool searchPath = arguments.front().find('/') == std::string::npos;
    // A relative path names the program from here, not from its working folder.
    if (!searchPath)
        arguments.front() = std::filesystem::absolute(arguments.front()).string();
    std::vector<std::string> environment = mergedEnvironment(options.environment);
    const std::vector<char*> argv = pointersTo(arguments);
    const std::vector<char*> envp = pointersTo(environment);
    const char* workingDirectory = options.workingDirectory.empty() ? nullptr : options.workingDirectory.c_str();
    const pid_t parent = getpid();

    const Pipe out = makePipe();
    const Pipe err = makePipe();

    pid = fork();
    if (pid < 0) {
        // Taken before the closes, which may change errno.
        const std::string reason = std::strerror(errno);
        for (const int fd : {out.read, out.write, err.read, err.write})
            close(fd);
        throw std::runtime_error("cannot fork: " + reason);
    }
    if (pid == 0) {
        // The signal comes only if the parent dies after this call, so the check that follows
        // catches a parent that died before it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(126); // the starter is already gone
        // The copies dup2 makes don't carry close-on-exec, so they stay open in the program while
        // the pipes' own descriptors close.
        dup2(out.write, STDOUT_FILENO);
        dup2(err.write, STDERR_FILENO);
        // Clears close-on-exec in the child alone; the parent's descriptor keeps its flag.
        if (options.inheritedFd >= 0)
            fcntl(options.inheritedFd, F_SETFD, 0);
        if (workingDirectory && chdir(workingDirectory) != 0)
            _exit(126);
        if (searchPath)
            execvpe(argv[0], argv.data(), envp.data());
        else
            execve(argv[0], argv.data(), envp.data());
        // Reached only when exec failed. The constructor still succeeds in the parent, which sees
        // this as exit status 127.
        _exit(127);
    }

    close(out.write);
    close(err.write);
    outFd = out.read;
    errFd = err.read;
    fcntl(outFd, F_SETFL, O_NONBLOCK);
    fcntl(errFd, F_SETFL, O_NONBLOCK);
}

ChildProcess::~ChildProcess()
{
    // Stopping comes before the closes because it still reads from both pipes.
    stop(std::chrono::milliseconds(5000));
    close(outFd);
    close(errFd);
}

void ChildProcess::collect()
{
    appendAvailable(outFd, outText);
    appendAvailable(errFd, errText);
}

const std::string& ChildProcess::output()
{
    collect();
    return outText;
}

const std::string& ChildProcess::errors()
{
    collect();
    return errText;
}

bool ChildProcess::waitForOutput(const std::string& text, std::chrono::milliseconds timeout, size_t from)
{
    return waitUntil([&] { return output().find(text, from) != std::string::npos; }, timeout);
}

bool ChildProcess::isRunning()
{
    // Draining on each poll lets a program blocked on a full pipe go on and end.
    collect();
    if (status)
        return false;
    int waitStatus = 0;
    // With WNOHANG this returns 0 while the program runs; returning the pid means it has ended and
    // is now reaped.
    if (waitpid(pid, &waitStatus, WNOHANG) == pid)
        status = waitStatus;
    return !status;
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout)
{
    waitUntil([&] { return !isRunning(); }, timeout);
    collect(); // what it wrote just before ending
    return status;
}

void ChildProcess::stop(std::chrono::milliseconds grace)
{
    if (!isRunning())
        return;
    kill(pid, SIGTERM);
    if (waitForExit(grace))
        return;
    kill(pid, SIGKILL);
    int waitStatus = 0;
    // SIGKILL can't be caught or ignored, so this wait has no timeout.
    if (waitpid(pid, &waitStatus, 0) == pid)
        status = waitStatus;
}

// Takes the raw wait status, not an exit code: on Linux 256 gives "exit status 1" and 9 gives
// "killed by signal 9".
std::string describeExit(int waitStatus)
{
    if (WIFEXITED(waitStatus))
        return "exit status " + std::to_string(WEXITSTATUS(waitStatus));
    if (WIFSIGNALED(waitStatus))
        return "killed by signal " + std::to_string(WTERMSIG(waitStatus));
    return "wait status " + std::to_string(waitStatus);
}
