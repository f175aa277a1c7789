/*
 * Draws fixed-width text from a texture that holds a grid of glyph cells, and measures and wraps
 * text by counting characters. One of the two load methods has to succeed before draw shows
 * anything; measuring, wrapping and finding a cell are static and need no font.
 */
#include "game/BitmapText.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <filesystem>

bool BitmapText::load(const std::string& fileName)
{
    // With an error_code the check answers false instead of throwing.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(fileName, ignored))
        return false;
    return texture.loadFromFile(fileName);
}

bool BitmapText::loaded() const
{
    return texture.getSize().x > 0;
}

bool BitmapText::loadFromImage(const sf::Image& image)
{
    return texture.loadFromImage(image);
}

sf::IntRect BitmapText::glyphRect(char c)
{
    // 'A' is index 33: column 1 of row 2, so its cell starts at (6, 16). Bytes beyond ASCII fall
    // outside the range whether char is signed or not, so a UTF-8 letter of two bytes shows as two
    // '?'.
    const int index = (c < firstGlyph || c > lastGlyph) ? '?' - firstGlyph : c - firstGlyph;
    return sf::IntRect(index % glyphsPerRow * glyphWidth, index / glyphsPerRow * glyphHeight, glyphWidth, glyphHeight);
}

sf::Vector2i BitmapText::size(const std::string& text, int scale)
{
    return sf::Vector2i(static_cast<int>(text.size()) * glyphWidth * scale, glyphHeight * scale);
}

std::vector<std::string> BitmapText::wrapped(const std::string& text, std::size_t width)
{
    // Starting with one empty line keeps back() valid and gives empty text one empty line, so
    // callers may use front().
    std::vector<std::string> lines(1);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        // The 1 is the joining space: at width 5, "ab cd" fits exactly and a following "efg"
        // starts a new line. The empty test stops an overlong first word from leaving a blank line
        // before it.
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width)
            lines.emplace_back();
        lines.back() += (lines.back().empty() ? "" : " ") + word;
        start = end + 1;
    }
    return lines;
}

void BitmapText::draw(sf::RenderTarget& target, const std::string& text, sf::Vector2f position, int scale,
    sf::Color color) const
{
    if (!loaded())
        return;
    // One quad per glyph in one draw call; spaces are blank and left out.
    sf::VertexArray quads(sf::Quads);
    const float width = static_cast<float>(glyphWidth * scale);
    const float height = static_cast<float>(glyphHeight * scale);
    float left = position.x;
    for (const char c : text) {
        if (c != ' ') {
            const sf::IntRect glyph = glyphRect(c);
            const sf::Vector2f texLeftTop(static_cast<float>(glyph.left), static_cast<float>(glyph.top));
            const sf::Vector2f texSize(static_cast<float>(glyph.width), static_cast<float>(glyph.height));
            quads.append(sf::Vertex({left, position.y}, color, texLeftTop));
            quads.append(sf::Vertex({left + width, position.y}, color, {texLeftTop.x + texSize.x, texLeftTop.y}));
            quads.append(sf::Vertex({left + width, position.y + height}, color, texLeftTop + texSize));
            quads.append(sf::Vertex({left, position.y + height}, color, {texLeftTop.x, texLeftTop.y + texSize.y}));
        }
        // Outside the test for a space, because a space draws nothing but still takes up a cell.
        left += width;
    }
    sf::RenderStates states;
    states.texture = &texture;
    target.draw(quads, states);
}
