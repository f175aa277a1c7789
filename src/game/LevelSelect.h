#pragma once

#include "game/BitmapText.h"
#include "game/LevelSet.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The screen a game of levels starts on: the bundled levels in order with
// the player's best time, the target time and the gems, then the player's
// own levels and a new level. Up and Down (or the mouse) choose, Enter (or
// a click) plays, Escape quits. It lays itself out for the window's size,
// in the game's pixel font, showing as many rows as fit and scrolling the
// chosen one into view.
class LevelSelect {
public:
    struct Row {
        std::string text;
        std::optional<std::size_t> level; // the set's entry this row plays
        bool newLevel = false;             // the row that makes a new level
        bool choosable() const { return level || newLevel; }
    };
    // What a key or a click asks of the game.
    struct Choice {
        enum class What { Nothing, Play, NewLevel, Quit } what = What::Nothing;
        std::size_t level = 0; // the set's entry, for Play
    };
    // Where the rows go in a window of a size.
    struct Layout {
        int scale = 2;      // the rows' font scale
        int rowsTop = 0;    // the first row shown, in window pixels
        int rowHeight = 0;
        int shownRows = 0;  // as many as fit between the title and the keys' line
        int left = 0;       // the rows' text
        int width = 0;      // a row's strip
    };

    // `progress` goes with the set's levels, one for one.
    LevelSelect(const LevelSet& set, const std::vector<LevelSet::Progress>& progress);

    const std::vector<Row>& rows() const { return shown; }
    std::size_t chosenRow() const { return chosen; }
    // The first row in view, for the window's size.
    std::size_t firstShownRow() const { return firstShown; }
    // Chooses the row of that entry of the set, if it is shown, and scrolls it into view.
    void choose(std::size_t level, sf::Vector2u window);

    Choice handleKey(sf::Keyboard::Key key, sf::Vector2u window);
    // A press on a row chooses it; the release on the same row plays it.
    void press(sf::Vector2i pixel, sf::Vector2u window);
    Choice release(sf::Vector2i pixel, sf::Vector2u window);

    Layout layout(sf::Vector2u window) const;
    // The row at a window pixel, if one is shown there.
    std::optional<std::size_t> rowAt(sf::Vector2i pixel, sf::Vector2u window) const;

    void draw(sf::RenderTarget& target, const BitmapText& font) const;

    // A level's row: its name, best time, target time and gems, in columns.
    static std::string levelText(const LevelSet::Entry& entry, const LevelSet::Progress& progress);
    // The headings over the columns of those rows.
    static std::string headingText(const std::string& title);
    static constexpr const char* newLevelText = "New level";
    static const sf::Color textColor;       // a row's
    static const sf::Color chosenTextColor; // the chosen row's, on its strip
    static constexpr const char* keysText = "Up, Down: choose   Enter: play   Escape: quit";

private:
    void moveBy(int rows, sf::Vector2u window);
    void keepInView(sf::Vector2u window);
    Choice choiceOf(std::size_t row) const;

    std::vector<Row> shown;
    std::size_t chosen = 0;
    std::size_t firstShown = 0;
    std::optional<std::size_t> pressed; // the row a press went down on, until its release
};
