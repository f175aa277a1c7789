#pragma once

#include <chrono>
#include <cstddef>
#include <string>

// Reads the text on the desktop's clipboard (the X selection CLIPBOARD) over
// a connection of its own to the X server, as xclip does, so that it can run
// on a thread of its own while the game's window goes on with SFML's
// connection. SFML 2.5.1's sf::Clipboard::getString cannot stand in: it
// spins up to a second on the game's thread for an owner's answer, and it
// takes no text sent in parts (INCR), which xclip uses for a megabyte on a
// common X server. This one waits in poll(), takes parts, and gives up at a
// time limit (for the answer, for each part and for the whole text), a size
// limit or a word from another thread.
class ClipboardReader {
public:
    enum class Found {
        Text,      // the owner's text is in `text` (UTF-8)
        Nothing,   // no owner; or no X display
        NoText,    // the owner offers no text (a picture, say)
        NoAnswer,  // the owner did not answer within the time limit
        TooSlow,   // the parts kept coming, but the whole text took longer than its limit
        TooLarge,  // the text is longer than the size limit
        Cancelled, // `cancel` became readable
    };
    struct Result {
        Found status = Found::Nothing;
        std::string text;
    };

    // The longest a text sent in parts may take, all of them together.
    static constexpr std::chrono::milliseconds longestTransfer{30000};

    // Blocks until the text is in or one of the limits is reached: the owner
    // has `patience` for its answer and for each part, and `wholeText` for
    // all the parts together. `cancel` is a descriptor that another thread
    // makes readable to stop the read (-1: none).
    static Result read(std::chrono::milliseconds patience, std::size_t sizeLimit, int cancel = -1,
        std::chrono::milliseconds wholeText = longestTransfer);
};
