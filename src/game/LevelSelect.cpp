/*
 * Shows the list of levels and turns keys and clicks into a choice for the caller. The constructor
 * flattens the level set into rows of headings, levels and a last row for a new level; after that
 * only the chosen row, the first row shown and the row pressed change. layout() works out the
 * geometry from the window's size on each call, and scrolling, hit testing and drawing all use it,
 * so a click lands on the row that is seen there. The caller must pass the same window size to the
 * input methods that the target has when drawn.
 */
#include "game/LevelSelect.h"

#include "framework/PixelView.h"
#include "run/LevelRun.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/View.hpp>

#include <algorithm>

namespace {
const sf::Color panelColor(20, 16, 28, 200);
const sf::Color headingColor(160, 196, 255);
const sf::Color chosenColor(255, 210, 70);

constexpr int titleScale = 4;
constexpr int margin = 16;  // window pixels around the title, the rows and the keys' line
constexpr int rowPadding = 2; // font pixels above and below a row's text
// The columns of a level's row, in characters.
constexpr std::size_t nameColumn = 20;
constexpr std::size_t timeColumn = 10;

std::string padded(std::string text, std::size_t width)
{
    // The result is exactly `width` characters, with a space at the end even when the text is cut,
    // so columns do not touch: "1234567890" in a width of 10 becomes "123456789 ". The width must
    // be at least 1, as `width - 1` is unsigned.
    if (text.size() >= width)
        return text.substr(0, width - 1) + " ";
    return text + std::string(width - text.size(), ' ');
}

std::string timeText(const std::optional<int>& updates)
{
    return updates ? LevelRun::seconds(*updates) + " s" : "-";
}

sf::Vector2f at(int x, int y)
{
    // Serves for sizes as well as positions; whole numbers keep the text on whole pixels.
    return {static_cast<float>(x), static_cast<float>(y)};
}
}

const sf::Color LevelSelect::textColor(255, 255, 255);
const sf::Color LevelSelect::chosenTextColor(20, 16, 28);

LevelSelect::LevelSelect(const LevelSet& set, const std::vector<LevelSet::Progress>& progress)
{
    // A heading is a row with neither a level nor the new-level mark, which is how the keys and
    // clicks know to pass over it.
    const auto heading = [this](const std::string& title) { shown.push_back({headingText(title), {}, false}); };
    bool ownShown = false;
    for (std::size_t index = 0; index < set.levels().size(); ++index) {
        const LevelSet::Entry& entry = set.levels()[index];
        if (index == 0 && entry.kind == LevelSet::Kind::Bundled)
            heading("Levels");
        // The heading comes once, before the first level that is not bundled, so the set has to
        // list its bundled levels first.
        if (entry.kind != LevelSet::Kind::Bundled && !ownShown) {
            heading("Your levels");
            ownShown = true;
        }
        const LevelSet::Progress none;
        // Progress may be shorter than the set: levels past its end show a blank record.
        shown.push_back({levelText(entry, index < progress.size() ? progress[index] : none), index, false});
    }
    // Without own levels the heading is still added, so that the new-level row stands under it.
    if (!ownShown)
        heading("Your levels");
    shown.push_back({newLevelText, {}, true});
    // Two bundled levels and one own make heading 0, levels 1 and 2, heading 3, level 4 and the
    // new-level row 5; row 1 is chosen at first.
    chosen = static_cast<std::size_t>(
        std::find_if(shown.begin(), shown.end(), [](const Row& row) { return row.choosable(); }) - shown.begin());
}

std::string LevelSelect::headingText(const std::string& title)
{
    // Padded with the same widths as levelText(), so "best" starts at character 20, "target" at 30
    // and "gems" at 40, above their values.
    return padded(title, nameColumn) + padded("best", timeColumn) + padded("target", timeColumn) + "gems";
}

std::string LevelSelect::levelText(const LevelSet::Entry& entry, const LevelSet::Progress& progress)
{
    // A missing best time is a "-", still to be earned, while a level without a target leaves that
    // column blank.
    std::string text = padded(entry.name, nameColumn) + padded(timeText(progress.bestUpdates), timeColumn)
        + padded(entry.targetUpdates ? timeText(entry.targetUpdates) : "", timeColumn);
    // A level without gems says nothing about them; one with 5 and no record says "- of 5".
    if (progress.gems > 0)
        text += (progress.bestGems ? std::to_string(*progress.bestGems) : "-") + " of " + std::to_string(progress.gems);
    // No trailing spaces: a row is as wide as what it says.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

void LevelSelect::choose(std::size_t level, sf::Vector2u window)
{
    // Headings shift the rows against the set's indices, so the row is searched for. An index not
    // in the list leaves the choice as it was.
    for (std::size_t row = 0; row < shown.size(); ++row)
        if (shown[row].level == level)
            chosen = row;
    keepInView(window);
}

LevelSelect::Layout LevelSelect::layout(sf::Vector2u window) const
{
    Layout where;
    const int width = static_cast<int>(window.x);
    const int height = static_cast<int>(window.y);
    // The line of keys counts too, since it is drawn at the same scale as the rows and must fit
    // the width.
    std::size_t longest = std::string(keysText).size();
    for (const Row& row : shown)
        longest = std::max(longest, row.text.size());
    where.scale = static_cast<int>(longest) * BitmapText::glyphWidth * 2 + 4 * margin <= width ? 2 : 1;
    where.rowHeight = (BitmapText::glyphHeight + 2 * rowPadding) * where.scale;
    where.rowsTop = margin + BitmapText::glyphHeight * titleScale + margin;
    // The rows get the height between the title and this line, less a margin, and at least one row
    // is counted in however low a window. draw() repeats this sum, and the two must stay equal.
    const int keysTop = height - margin - BitmapText::glyphHeight * where.scale;
    where.shownRows = std::max(1, (keysTop - margin - where.rowsTop) / where.rowHeight);
    where.width = std::min(width - 2 * margin,
        static_cast<int>(longest) * BitmapText::glyphWidth * where.scale + 2 * rowPadding * where.scale);
    where.left = (width - where.width) / 2 + rowPadding * where.scale;
    return where;
}

void LevelSelect::keepInView(sf::Vector2u window)
{
    const std::size_t rows = static_cast<std::size_t>(layout(window).shownRows);
    if (chosen < firstShown)
        firstShown = chosen;
    // Scrolls just far enough to make the chosen row the last one: with 10 rows shown and row 12
    // chosen, the first becomes 3.
    if (chosen >= firstShown + rows)
        firstShown = chosen + 1 - rows;
    // A heading just above the first row chosen is shown with it.
    if (firstShown > 0 && firstShown == chosen && !shown[firstShown - 1].choosable())
        --firstShown;
}

void LevelSelect::moveBy(int rows, sf::Vector2u window)
{
    const int step = rows < 0 ? -1 : 1;
    for (int moved = 0; moved != rows;) {
        std::size_t row = chosen;
        do {
            // No choosable row is left this way, so the choice stays at the last one reached, even
            // if fewer than `rows` were passed.
            if ((step < 0 && row == 0) || (step > 0 && row + 1 >= shown.size()))
                return keepInView(window);
            // A step of -1 wraps round in the unsigned sum and comes out as one less; the test
            // above keeps row 0 from going below zero.
            row += step;
        } while (!shown[row].choosable());
        chosen = row;
        // Headings passed on the way are not counted: from row 2 above a heading at 3, one step
        // down reaches row 4.
        moved += step;
        keepInView(window);
    }
}

LevelSelect::Choice LevelSelect::choiceOf(std::size_t row) const
{
    Choice choice;
    if (shown[row].level) {
        choice.what = Choice::What::Play;
        choice.level = *shown[row].level;
    } else if (shown[row].newLevel) {
        choice.what = Choice::What::NewLevel;
    }
    return choice;
}

LevelSelect::Choice LevelSelect::handleKey(sf::Keyboard::Key key, sf::Vector2u window)
{
    // One row less than is shown, so that a row of the old page stays in sight, but at least 1 or
    // the key would do nothing.
    const int page = std::max(1, layout(window).shownRows - 1);
    switch (key) {
    case sf::Keyboard::Up: moveBy(-1, window); break;
    case sf::Keyboard::Down: moveBy(1, window); break;
    case sf::Keyboard::PageUp: moveBy(-page, window); break;
    case sf::Keyboard::PageDown: moveBy(page, window); break;
    // More steps than there are choosable rows; moveBy() stops at the end by itself.
    case sf::Keyboard::Home: moveBy(-static_cast<int>(shown.size()), window); break;
    case sf::Keyboard::End: moveBy(static_cast<int>(shown.size()), window); break;
    case sf::Keyboard::Enter: return choiceOf(chosen);
    case sf::Keyboard::Escape: return {Choice::What::Quit, 0};
    default: break;
    }
    return {};
}

std::optional<std::size_t> LevelSelect::rowAt(sf::Vector2i pixel, sf::Vector2u window) const
{
    const Layout where = layout(window);
    const int left = where.left - rowPadding * where.scale;
    // Pixels above the rows must go before the division: it rounds towards zero, and one pixel too
    // high would count as the first row.
    if (pixel.y < where.rowsTop || pixel.x < left || pixel.x >= left + where.width)
        return std::nullopt;
    const std::size_t row = firstShown + static_cast<std::size_t>((pixel.y - where.rowsTop) / where.rowHeight);
    if (row >= shown.size() || row >= firstShown + static_cast<std::size_t>(where.shownRows) || !shown[row].choosable())
        return std::nullopt;
    return row;
}

void LevelSelect::press(sf::Vector2i pixel, sf::Vector2u window)
{
    // A press beside the rows clears what was remembered, so the release after it chooses nothing.
    pressed = rowAt(pixel, window);
    if (pressed)
        chosen = *pressed;
}

LevelSelect::Choice LevelSelect::release(sf::Vector2i pixel, sf::Vector2u window)
{
    const std::optional<std::size_t> down = pressed;
    pressed.reset();
    // Only a release on the row that was pressed counts; sliding off it before letting go takes
    // the click back.
    if (!down || rowAt(pixel, window) != down)
        return {};
    return choiceOf(*down);
}

void LevelSelect::draw(sf::RenderTarget& target, const BitmapText& font) const
{
    const sf::View previous = target.getView();
    // In the window's own pixels, as its clicks are read: a grown window shows more rows.
    target.setView(PixelView::of(target));
    const sf::Vector2u window = target.getSize();
    const Layout where = layout(window);

    const std::string title = "Quillhop";
    const int titleWidth = BitmapText::size(title, titleScale).x;
    font.draw(target, title, at((static_cast<int>(window.x) - titleWidth) / 2, margin), titleScale, textColor);

    const int stripLeft = where.left - rowPadding * where.scale;
    // Near the list's end fewer rows may be left than fit, and the panel is only as high as those
    // drawn.
    const std::size_t end = std::min(shown.size(), firstShown + static_cast<std::size_t>(where.shownRows));
    sf::RectangleShape panel(at(where.width, static_cast<int>(end - firstShown) * where.rowHeight));
    panel.setPosition(at(stripLeft, where.rowsTop));
    panel.setFillColor(panelColor);
    target.draw(panel);
    for (std::size_t row = firstShown; row < end; ++row) {
        const int top = where.rowsTop + static_cast<int>(row - firstShown) * where.rowHeight;
        sf::Color color = shown[row].choosable() ? textColor : headingColor;
        // The strip goes down before the text, which then takes the dark color to be readable on
        // it.
        if (row == chosen) {
            sf::RectangleShape strip(at(where.width, where.rowHeight));
            strip.setPosition(at(stripLeft, top));
            strip.setFillColor(chosenColor);
            target.draw(strip);
            color = chosenTextColor;
        }
        font.draw(target, shown[row].text, at(where.left, top + rowPadding * where.scale), where.scale, color);
    }

    const int keysWidth = BitmapText::size(keysText, where.scale).x;
    const int keysTop = static_cast<int>(window.y) - margin - BitmapText::glyphHeight * where.scale;
    font.draw(target, keysText, at((static_cast<int>(window.x) - keysWidth) / 2, keysTop), where.scale, textColor);
    // The caller's view is put back, since what it draws next relies on it.
    target.setView(previous);
}
