#pragma once

// The process's standard descriptors as the game needs them, whoever
// started it: a program's output piped into `head -1` or closed altogether
// must cost the game its lines, never its edits.
class StandardStreams {
public:
    // Opens /dev/null on any of descriptors 0 to 2 that is closed, so the
    // next file or connection the game opens cannot take its number (a
    // line printed to a closed standard output would otherwise go into the
    // X connection), and ignores SIGPIPE, so that a write to a pipe no one
    // reads fails instead of ending the process.
    static void prepare();

    // Sends SFML's diagnostics, which quote outside text as it is (a
    // level's tileset name), through the escaping of EscapedText to
    // standard error.
    static void escapeLibraryErrors();
};
