#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <string>
#include <vector>

// Lines of text in the game's own fixed-width pixel font (assets/font.png,
// painted by tools/makeart.cpp): printable ASCII in rows of 16 glyphs, each
// glyph a white 6 x 8 cell, tinted when drawn. Whole-number scales only, so
// every font pixel lands on whole screen pixels.
class BitmapText {
public:
    static constexpr int glyphWidth = 6;
    static constexpr int glyphHeight = 8;
    static constexpr int glyphsPerRow = 16;
    static constexpr char firstGlyph = ' ';
    static constexpr char lastGlyph = '~';

    // False, and silent, when the file is missing: the game runs without
    // text rather than printing at every start in a folder without the font.
    bool load(const std::string& fileName);
    bool loaded() const;
    // The glyphs' picture, for text drawn by others in the same font.
    const sf::Texture& glyphs() const { return texture; }
    // For tests and tools that make their own glyphs.
    bool loadFromImage(const sf::Image& image);

    // The glyph's cell in the font picture; a character the font lacks shows as '?'.
    static sf::IntRect glyphRect(char c);
    // Pixels a line covers at the scale.
    static sf::Vector2i size(const std::string& text, int scale);

    // The words of `text` in lines of at most `width` characters; a word
    // longer than that has a line of its own.
    static std::vector<std::string> wrapped(const std::string& text, std::size_t width);

    // Draws one line with its top-left corner at `position`.
    void draw(sf::RenderTarget& target, const std::string& text, sf::Vector2f position, int scale,
        sf::Color color) const;

private:
    sf::Texture texture;
};
