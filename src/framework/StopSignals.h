#pragma once

// The signals that ask a program to end (SIGTERM, SIGINT, SIGHUP), turned
// into a request that the game's loop sees, so that a logout or a kill from
// a terminal ends the game as its close button does: what must be kept is
// kept first.
class StopSignals {
public:
    // From now on the three signals set the request instead of ending the process.
    static void install();
    // The signal that asked, or 0 when none has.
    static int received();
    // Ends the process as the signal that asked would have, once the game
    // has finished; nothing when none asked.
    static void endAsAsked();
};
