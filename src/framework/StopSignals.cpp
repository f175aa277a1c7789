#include "framework/StopSignals.h"

#include <atomic>
#include <csignal>
#include <initializer_list>

namespace {
std::atomic<int> asked{0};

extern "C" void noteSignal(int signal)
{
    asked.store(signal);
}
}

void StopSignals::install()
{
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    // A call the signal comes in the middle of goes on: X's library takes an
    // interrupted read for a lost server and ends the program on the spot.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

int StopSignals::received()
{
    return asked.load();
}

void StopSignals::endAsAsked()
{
    const int signal = received();
    if (signal == 0)
        return;
    // Whoever sent it sees the process end by it, as with no handler at all.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
