// The game's answers in the real window as well as on its output: a save
// and a failed save, each read from the window's pixels as a strip across
// its bottom with the line in the game's pixel font, a failure in its warmer
// colour, and gone again a few seconds later.

#include "e2e/GameFixture.h"

#include "game/BitmapText.h"

#include <X11/keysym.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {
namespace {

// The strip's colour and the lines' colours, as the game draws them.
const sf::Color stripColour(16, 24, 44, 220);
const sf::Color answerColour(255, 255, 255);
const sf::Color refusalColour(255, 200, 90);
constexpr int scale = 2;            // the font's pixels, doubled where the lines fit
constexpr int inset = 4 * scale;    // around the lines
constexpr int windowWidth = columns * cellSize;

// The strip's colour laid over what the window showed without it.
bool isStripOver(sf::Color shown, sf::Color under)
{
    const auto channel = [](int strip, int below) { return (strip * stripColour.a + below * (255 - stripColour.a)) / 255; };
    const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
    return near(shown.r, channel(stripColour.r, under.r)) && near(shown.g, channel(stripColour.g, under.g))
        && near(shown.b, channel(stripColour.b, under.b));
}

// The pixels of `area` in which the two pictures differ.
int areaMismatches(const sf::Image& shot, const sf::Image& other, const sf::IntRect& area)
{
    int count = 0;
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x)
            if (shot.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y))
                != other.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)))
                ++count;
    return count;
}

class AnswersEndToEndTest : public GameFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prepareFolder());
        ASSERT_NO_FATAL_FAILURE(provideFont());
    }

    // Whether `shot` shows the strip, laid over `before`, from `line`'s
    // top less the inset down to the status line's top, across the window,
    // and nothing of it above; `line` starts the inset from the left edge.
    ::testing::AssertionResult showsTheStrip(const sf::Image& shot, const sf::Image& before, sf::Vector2i line)
    {
        if (line.x != inset)
            return ::testing::AssertionFailure() << "the line starts at x " << line.x;
        const int top = line.y - inset;
        const unsigned right = static_cast<unsigned>(windowWidth - 1);
        if (top < 1 || isStripOver(shot.getPixel(right, static_cast<unsigned>(top - 1)),
                           before.getPixel(right, static_cast<unsigned>(top - 1))))
            return ::testing::AssertionFailure() << "the strip goes above its first line, at y " << top;
        int rowsOfStrip = 0;
        for (int y = top; y < static_cast<int>(shot.getSize().y); ++y) {
            const unsigned row = static_cast<unsigned>(y);
            if (!isStripOver(shot.getPixel(right, row), before.getPixel(right, row)))
                break;
            ++rowsOfStrip;
            // Its margin rows are the strip all across the window.
            if (y < line.y)
                for (unsigned x = 0; x < right; ++x)
                    if (!isStripOver(shot.getPixel(x, row), before.getPixel(x, row)))
                        return ::testing::AssertionFailure() << "no strip at " << x << "," << y;
        }
        const int lineHeight = (BitmapText::glyphHeight + 4) * scale;
        if (rowsOfStrip < lineHeight + inset)
            return ::testing::AssertionFailure() << "the strip is " << rowsOfStrip << " rows high";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(AnswersEndToEndTest, ASaveAndAFailedSaveShowInTheWindowForAFewSeconds)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string line;
        sf::Color colour;
        bool waitsItOut; // for the line to go: once is enough, for it takes seconds
    };
    // The second level is named in a folder that is not there: its save fails.
    const std::vector<Case> cases = {
        {{}, "Saved level to Text.txt", answerColour, false},
        {{"nowhere/New.txt"}, "Could not save file to 'nowhere/New.txt'", refusalColour, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        GameSession::Options options;
        options.arguments = c.arguments;
        ASSERT_NO_FATAL_FAILURE(startGame(options));
        // Step mode holds the player still, so the picture changes only by the answer.
        session->tapKey(XK_y);
        ASSERT_NO_FATAL_FAILURE(syncWithGame());
        const sf::Image before = capture();
        EXPECT_FALSE(findText(before, font, c.line, scale, c.colour));

        const size_t saving = mark();
        session->tapKey(XK_s, {XK_Control_L});
        expectLine(c.line, saving);
        std::optional<sf::Vector2i> shown;
        EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) {
            return (shown = findText(shot, font, c.line, scale, c.colour)).has_value();
        })) << "the line does not show";
        ASSERT_TRUE(shown);
        EXPECT_TRUE(showsTheStrip(lastShot, before, *shown));

        // A few seconds later the window is as it was.
        if (!c.waitsItOut) {
            session.reset();
            continue;
        }
        const sf::IntRect strip(0, shown->y - inset, windowWidth, static_cast<int>(before.getSize().y) - (shown->y - inset));
        EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) { return areaMismatches(shot, before, strip) == 0; },
            std::chrono::seconds(8)))
            << "the line stayed";
        session.reset();
    }
}

} // namespace
} // namespace e2e
