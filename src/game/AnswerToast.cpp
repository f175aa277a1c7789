/*
 * Keeps a short queue of messages, each with its own countdown, and paints them as a strip. New
 * lines join at the back and the oldest leave from the front, so the order in the vector is the
 * order on screen. Drawing changes nothing in the queue and works out colour, scale and wrapping
 * afresh from the text each time.
 */
#include "game/AnswerToast.h"

#include <SFML/Graphics/RectangleShape.hpp>

#include <algorithm>

namespace {
constexpr int margin = 4; // around the text, in font pixels
const sf::Color stripColor(16, 24, 44, 220);
const sf::Color textColor(255, 255, 255);
const sf::Color refusalColor(255, 200, 90);

bool startsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}
}

void AnswerToast::add(const std::vector<std::string>& lines, int updates)
{
    for (const std::string& line : lines)
        shown.push_back({line, updates});
    // With 2 lines held and 3 added the size is 5, and the first 2 go. The size test keeps end() -
    // 3 from pointing before begin().
    if (shown.size() > shownLines)
        shown.erase(shown.begin(), shown.end() - static_cast<std::ptrdiff_t>(shownLines));
}

bool AnswerToast::tick()
{
    const std::size_t before = shown.size();
    for (Shown& line : shown)
        --line.updatesLeft;
    shown.erase(std::remove_if(shown.begin(), shown.end(), [](const Shown& line) { return line.updatesLeft <= 0; }),
        shown.end());
    return shown.size() != before;
}

std::vector<std::string> AnswerToast::lines() const
{
    std::vector<std::string> text;
    for (const Shown& line : shown)
        text.push_back(line.line);
    return text;
}

bool AnswerToast::isRefusal(const std::string& line)
{
    // The match is on the exact opening, capitals included; a message reworded to begin otherwise
    // gets the plain colour.
    for (const char* start : {"Could not", "Cannot", "Not saved", "Nothing to", "Nothing more", "Pasted nothing", "Unsaved edits of"})
        if (startsWith(line, start))
            return true;
    return false;
}

void AnswerToast::draw(sf::RenderTarget& target, const BitmapText& font, float bottom) const
{
    if (shown.empty())
        return;
    const sf::Vector2f windowSize = target.getDefaultView().getSize();
    const int window = static_cast<int>(windowSize.x);
    // Twice the font's size where every line fits; else the font's own, a
    // line too long even then going on below.
    int scale = 2;
    // One line too wide brings the whole strip to scale 1, so all rows share one height. At 640
    // pixels and scale 2, 624 remain inside the margins: 52 characters.
    for (const Shown& line : shown)
        if (BitmapText::size(line.line, scale).x + 2 * margin * scale > window)
            scale = 1;
    // The max keeps a very narrow window from turning a negative count into a huge unsigned one.
    const std::size_t perLine
        = static_cast<std::size_t>(std::max(1, (window - 2 * margin * scale) / (BitmapText::glyphWidth * scale)));
    struct Row {
        std::string text;
        bool refusal;
    };
    std::vector<Row> rows;
    // Refusal is judged on the whole line, so its wrapped rows keep the colour too.
    for (const Shown& line : shown)
        for (const std::string& part : BitmapText::wrapped(line.line, perLine))
            rows.push_back({part, isRefusal(line.line)});

    const float lineHeight = static_cast<float>((BitmapText::glyphHeight + margin) * scale);
    const float inset = static_cast<float>(margin * scale);
    const float height = lineHeight * static_cast<float>(rows.size()) + inset;
    const sf::View previous = target.getView();
    target.setView(target.getDefaultView());
    sf::RectangleShape strip({windowSize.x, height});
    strip.setPosition(0, bottom - height);
    strip.setFillColor(stripColor);
    target.draw(strip);
    float top = bottom - height + inset;
    for (const Row& row : rows) {
        font.draw(target, row.text, {inset, top}, scale, row.refusal ? refusalColor : textColor);
        top += lineHeight;
    }
    target.setView(previous);
}
