#include "harness/XServer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace {

// Closes a descriptor when it goes out of scope.
class FdCloser {
public:
    explicit FdCloser(int fd) : fd(fd) {}
    ~FdCloser() { close(fd); }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;

private:
    int fd;
};

}

XServer::XServer(std::chrono::milliseconds timeout, ScreenSize screen) : size(screen)
{
    // Xvfb picks a free display number itself and writes it to this pipe once
    // it listens: no guessing of numbers, and no race with parallel checks.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    const FdCloser readEnd(fds[0]);
    {
        const FdCloser writeEnd(fds[1]);
        ChildProcess::Options options;
        // -noreset: the server must not start over when its last client leaves
        // between two steps of a check.
        const std::string geometry = std::to_string(screen.width) + "x" + std::to_string(screen.height) + "x24";
        options.arguments = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", geometry,
            "-nolisten", "tcp", "-noreset"};
        options.inheritedFd = fds[1];
        server = std::make_unique<ChildProcess>(options);
    }

    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (number.empty() || number.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd waitFor{fds[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&waitFor, 1, static_cast<int>(left.count())) <= 0)
            throw std::runtime_error("Xvfb did not start in time: " + server->errors());
        char c = 0;
        if (read(fds[0], &c, 1) != 1)
            throw std::runtime_error("Xvfb ended before it took connections: " + server->errors());
        number += c;
    }
    number.pop_back();
    name = ":" + number;
}

XServer::~XServer()
{
    server->stop(std::chrono::milliseconds(5000));
}
