#pragma once

#include "framework/ClipboardReader.h"

#include <cstddef>
#include <string>

// The desktop's clipboard as copies and pastes use it: the game's is the X
// server's (framework's SystemClipboard); tests give the editor one of their own.
class DesktopClipboard {
public:
    // The longest text a copy puts on the desktop's clipboard. SFML serves
    // it from the game's thread, all at once, whenever another program asks:
    // a megabyte costs a frame 2 to 8 ms there, and one request larger than
    // the server takes (16 MB on Xvfb) would end the game with an X error.
    static constexpr std::size_t longestPut = std::size_t{1} << 20;
    // The longest text a paste reads: more than any level text of the cap.
    static constexpr std::size_t longestRead = std::size_t{512} << 20;

    virtual ~DesktopClipboard() = default;

    // On the game's thread: the clipboard holds `text` from now on.
    virtual void put(const std::string& text) = 0;
    // On any thread, one read at a time: what the clipboard holds. Returns
    // early with Cancelled once `cancel` (a descriptor) can be read.
    virtual ClipboardReader::Result read(int cancel) = 0;
};
