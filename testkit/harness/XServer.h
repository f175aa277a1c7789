#pragma once

#include "harness/ChildProcess.h"

#include <chrono>
#include <memory>
#include <string>

// The size of an X server's screen in pixels.
struct ScreenSize {
    int width = 800;
    int height = 600;
};

// A private virtual X server (Xvfb, 800 x 600 at 24 bits unless asked for
// another size, no TCP). Every check gets its own, so checks can run side by
// side without sharing the focus, the pointer or the keyboard. It ends with
// this object.
class XServer {
public:
    // Starts the server and waits until it takes connections; throws
    // std::runtime_error when it does not come up within `timeout`.
    explicit XServer(std::chrono::milliseconds timeout, ScreenSize screen = {});
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N", the value for DISPLAY.
    const std::string& displayName() const { return name; }
    pid_t processId() const { return server->id(); }
    ScreenSize screen() const { return size; }

private:
    std::unique_ptr<ChildProcess> server;
    std::string name;
    ScreenSize size;
};
