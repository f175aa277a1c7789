#pragma once

#include "framework/DesktopClipboard.h"

// The X server's clipboard: SFML's sf::Clipboard owns it with a copy's text
// (and answers other programs from the window's event loop), and
// ClipboardReader reads it on a connection of its own.
class SystemClipboard : public DesktopClipboard {
public:
    void put(const std::string& text) override;
    ClipboardReader::Result read(int cancel) override;
};
