#pragma once

#include "game/BitmapText.h"

#include <SFML/Graphics/RenderTarget.hpp>

#include <string>
#include <vector>

// The game's answers in the window: each line the announcer says shows in
// a strip along the bottom, above the status line, for a few seconds, the
// newest lowest, in the game's pixel font; a refusal or a failure in a
// warmer colour than the rest. With no line to show it draws nothing.
class AnswerToast {
public:
    static constexpr int shownSeconds = 4;
    // The newest lines, as many as fit above the level without hiding it.
    static constexpr std::size_t shownLines = 3;

    // Lines said just now, each shown for `updates` updates.
    void add(const std::vector<std::string>& lines, int updates);
    // One update of the game; true when a line went, which changes the picture.
    bool tick();
    bool empty() const { return shown.empty(); }
    // The lines shown, oldest first.
    std::vector<std::string> lines() const;
    // Whether the line tells of something refused or failed.
    static bool isRefusal(const std::string& line);

    // The strip, its bottom edge at `bottom` in the target's default view.
    void draw(sf::RenderTarget& target, const BitmapText& font, float bottom) const;

private:
    struct Shown {
        std::string line;
        int updatesLeft = 0;
    };
    std::vector<Shown> shown;
};
