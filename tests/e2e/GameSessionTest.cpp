// Checks of the harness's game-facing half: the screen reading on pictures
// made here, and GameSession starting the probe window (a stand-in for the
// game, see HarnessTest.cpp) on screens of several sizes and under openbox.

#include "harness/GameSession.h"
#include "harness/ScreenReading.h"
#include "support/TestHelpers.h"

#include <SFML/Window/Keyboard.hpp>

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// An unset QUILLHOP_PROBE becomes an empty string here, because building a std::string from
// getenv's null pointer is undefined. The session checks below assert that the result is not empty
// before they start anything, so a missing setting fails with a clear message.
std::string probeBinary()
{
    const char* path = std::getenv("QUILLHOP_PROBE");
    return path ? path : "";
}

// A top strip of sky with the sliding tile drawn at `left`; the tile's
// picture has a transparent corner, where the sky shows through.
struct Strip {
    sf::Image shot;
    sf::Image tile;
};

// `left` is cast to unsigned for the copy, so it must not be negative, and 608 (640 - 32) is the
// last position where the whole tile fits in the strip.
Strip stripWithTileAt(int left)
{
    const sf::Color sky(101, 156, 239);
    Strip strip;
    strip.tile.create(32, 32, sf::Color(200, 120, 40));
    // Puts one dark pixel in each row, stepping through columns 0 to 6 and starting again: row 6
    // has it at column 6, row 7 at column 0.
    for (unsigned y = 0; y < 32; ++y)
        strip.tile.setPixel(y % 7, y, sf::Color(90, 60, 20)); // not the same at every shift
    // Clears columns 28 to 31 of the top row. The dark pixel of that row is at column 0, so the
    // two marks do not overlap.
    for (unsigned i = 0; i < 4; ++i)
        strip.tile.setPixel(31 - i, 0, sf::Color::Transparent);
    strip.shot.create(640, 32, sky);
    // An empty source rectangle means the whole tile to SFML, and the final `true` blends by
    // alpha. Without it the four clear pixels would overwrite the sky instead of letting it show.
    strip.shot.copy(strip.tile, static_cast<unsigned>(left), 0, sf::IntRect(0, 0, 0, 0), true);
    return strip;
}

TEST(ScreenReadingTest, FindsTheSlidingTileAlongItsWholeCycle)
{
    // Both ends of the cycle are here, and the positions on either side of one tile width, 31 and
    // 32.
    for (const int left : {0, 1, 31, 32, 300, 606, 607}) {
        const Strip strip = stripWithTileAt(left);
        EXPECT_EQ(ScreenReading::slidingTileLeft(strip.shot, strip.tile), left);
        EXPECT_EQ(ScreenReading::pictureMismatches(strip.shot, sf::Vector2i(left, 0), strip.tile), 0);
    }
    // The tile has 608 positions, 0 to 607. From 600 it takes 7 steps to 607, one more to return
    // to 0 and 4 to reach 4, which makes 12. Going from 4 to 600 needs no wrap.
    EXPECT_EQ(ScreenReading::slidingTileSteps(600, 4), 12); // wrapped past 607
    EXPECT_EQ(ScreenReading::slidingTileSteps(4, 600), 596);
}

TEST(ScreenReadingTest, ASlidingTileWithWrongPixelsIsFoundOnlyWithinTheAllowance)
{
    Strip strip = stripWithTileAt(200);
    // Blackens columns 10 to 14 of tile row 20. That row's dark pixel is at column 6 (20 % 7), so
    // the five pixels all had the tile's main colour and count as exactly five mismatches.
    for (unsigned x = 10; x < 15; ++x)
        strip.shot.setPixel(200 + x, 20, sf::Color::Black);
    EXPECT_EQ(ScreenReading::pictureMismatches(strip.shot, sf::Vector2i(200, 0), strip.tile), 5);
    EXPECT_FALSE(ScreenReading::slidingTileLeft(strip.shot, strip.tile));
    EXPECT_FALSE(ScreenReading::slidingTileLeft(strip.shot, strip.tile, 4));
    EXPECT_EQ(ScreenReading::slidingTileLeft(strip.shot, strip.tile, 5), 200);
    // With so wide an allowance a neighbouring position passes too: at 199 one column lies over
    // sky (32 misses), the dark pixels miss 59 times and the black ones 5, about 96 in all. A
    // search that stopped at the first acceptable place would answer too early.
    EXPECT_EQ(ScreenReading::slidingTileLeft(strip.shot, strip.tile, 100), 200); // the best place, not the first
}

TEST(ScreenReadingTest, TheBoxOfAColourHoldsEveryPixelOfIt)
{
    const sf::Color marker(250, 20, 200);
    sf::Image shot;
    shot.create(64, 48, sf::Color::Black);
    EXPECT_FALSE(ScreenReading::boxOfColour(shot, marker));
    shot.setPixel(10, 5, marker);
    EXPECT_EQ(ScreenReading::boxOfColour(shot, marker), sf::IntRect(10, 5, 1, 1));
    shot.setPixel(3, 40, marker);
    shot.setPixel(63, 47, marker);
    // Both ends count: columns 3 to 63 make a width of 61 and rows 5 to 47 a height of 43. No
    // single marker pixel touches all four sides, so the box has to grow from several of them.
    EXPECT_EQ(ScreenReading::boxOfColour(shot, marker), sf::IntRect(3, 5, 61, 43));
    // This area covers columns 11 to 62 and rows 6 to 35, passing just beside the marker at (10,
    // 5) and ending before the other two.
    EXPECT_TRUE(ScreenReading::allOfColour(shot, sf::IntRect(11, 6, 52, 30), sf::Color::Black));
    EXPECT_FALSE(ScreenReading::allOfColour(shot, sf::IntRect(10, 5, 2, 2), sf::Color::Black));
    EXPECT_FALSE(ScreenReading::allOfColour(shot, sf::IntRect(60, 0, 8, 8), sf::Color::Black)) << "past the edge";
}

// A strip of columns that each have their own colour, `offset` columns into
// the same pattern: two strips differ by a shift of their offsets.
sf::Image stripes(int width, int offset)
{
    sf::Image image;
    image.create(static_cast<unsigned>(width), 4, sf::Color::Black);
    // Red moves by 7 per column and repeats after 256 columns, by when green has moved on by about
    // 85, so no two columns used here look alike. A negative offset is fine, since the cast wraps:
    // column 0 at offset -12 gets red 172 (-84 + 256).
    for (int x = 0; x < width; ++x)
        for (unsigned y = 0; y < 4; ++y)
            image.setPixel(static_cast<unsigned>(x), y,
                sf::Color(static_cast<sf::Uint8>((x + offset) * 7), static_cast<sf::Uint8>((x + offset) / 3), 90));
    return image;
}

TEST(ScreenReadingTest, HorizontalShiftFindsTheOneShiftThatFits)
{
    sf::Image plain;
    plain.create(100, 4, sf::Color(5, 5, 5));
    const sf::Image base = stripes(100, 0);
    const sf::IntRect all(0, 0, 100, 4);
    // A positive shift means that the content moved left: column 0 of the strip at offset 30
    // equals column 30 of the base. An empty answer is expected when no shift in the range fits,
    // when several fit equally, or when the overlap is too small: a shift of 30 leaves 70 columns
    // to compare, one of 80 just 20.
    const struct {
        const char* what;
        sf::Image from, to;
        sf::IntRect band;
        int minShift, maxShift;
        std::optional<int> expected;
    } cases[] = {
        {"moved left by 30", base, stripes(100, 30), all, -99, 99, 30},
        {"moved right by 12", base, stripes(100, -12), all, -99, 99, -12},
        {"unmoved", base, base, all, -99, 99, 0},
        {"a part of a wider picture", stripes(300, 0), stripes(100, 170), all, 0, 200, 170},
        {"beyond the range", base, stripes(100, 30), all, 0, 29, std::nullopt},
        {"too little overlap left", base, stripes(100, 80), all, -99, 99, std::nullopt},
        {"one colour fits every shift", plain, plain, all, -10, 10, std::nullopt},
        {"another picture", base, plain, all, -99, 99, std::nullopt},
        {"a band partly outside", base, stripes(100, 5), {-20, 2, 200, 10}, -99, 99, 5},
    };
    // The last case's band reaches past the picture on three sides; the part inside is columns 0
    // to 99 of rows 2 and 3, and that must be enough to find the shift of 5.
    for (const auto& c : cases)
        EXPECT_EQ(ScreenReading::horizontalShift(c.from, c.to, c.band, c.minShift, c.maxShift), c.expected) << c.what;
}

// The probe started through a GameSession, as the game is.
class GameSessionTest : public testing::Test {
protected:
    // Returns fresh options on each call, so what one check or loop pass changes does not leak
    // into the next session.
    GameSession::Options probeOptions()
    {
        GameSession::Options options;
        options.program = probeBinary();
        options.folder = folder.path();
        return options;
    }

    // A fixture member, so the folder outlives the sessions, which are local to the check bodies.
    TempDir folder;
};

TEST_F(GameSessionTest, CentresTheWindowOnAScreenOfTheAskedSizeAndFocusesIt)
{
    ASSERT_FALSE(probeBinary().empty()) << "QUILLHOP_PROBE names no program";
    const struct {
        ScreenSize screen;
        sf::Vector2i corner;
    } cases[] = {
        {{800, 600}, {80, 60}}, // the default
        {{1024, 768}, {192, 144}},
        {{1920, 1080}, {640, 300}},
    };
    // The 640 x 480 window is centred when its corner is half of what the screen leaves over: on
    // 1024 x 768 that is (384 / 2, 288 / 2), or (192, 144). The session is local to the loop, so
    // it ends before the next screen size is tried.
    for (const auto& c : cases) {
        GameSession::Options options = probeOptions();
        options.screen = c.screen;
        GameSession session(options);
        const WindowGeometry where = session.client().geometry(session.window());
        EXPECT_EQ(sf::Vector2i(where.x, where.y), c.corner) << "on " << c.screen.width << " x " << c.screen.height;
        EXPECT_EQ(session.windowPosition(), c.corner);
        EXPECT_EQ(session.screen().width, c.screen.width);
        EXPECT_EQ(session.client().focusedWindow(), session.window());
    }
    EXPECT_EQ(GameSession(probeOptions()).windowPosition(), sf::Vector2i(80, 60));
}

TEST_F(GameSessionTest, WritesTheFilesBeforeTheStartAndPassesTheArguments)
{
    ASSERT_FALSE(probeBinary().empty()) << "QUILLHOP_PROBE names no program";
    GameSession::Options options = probeOptions();
    // The explicit length of 5 keeps the zero byte at the end; without it the string would stop
    // after the four bytes before.
    options.files = {{"Test.txt", "2,1\nlevel\n"}, {"tiles.png", std::string("\x89PNG\0", 5)}};
    options.arguments = {"Probe with arguments"}; // the probe's title
    // Has to equal the argument above, since the probe names its window after that argument.
    options.title = "Probe with arguments";
    GameSession session(options);
    EXPECT_EQ(session.client().title(session.window()), "Probe with arguments");
    EXPECT_EQ(readFile(session.file("Test.txt")), "2,1\nlevel\n");
    EXPECT_EQ(readFile(folder.file("tiles.png")), std::string("\x89PNG\0", 5));

    session.requestClose();
    const auto status = session.waitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(describeExit(*status), "exit status 0");
}

TEST_F(GameSessionTest, UnderOpenboxTheWindowGetsAFrameAndTheFocus)
{
    ASSERT_FALSE(probeBinary().empty()) << "QUILLHOP_PROBE names no program";
    GameSession::Options options = probeOptions();
    options.windowManager = true;
    options.screen = {1024, 768};
    GameSession session(options);
    XClient& client = session.client();

    // The frame holds the whole window, with its border and title bar around it.
    const WindowId frame = client.topLevelOf(session.window());
    // Fatal, because without a frame the comparisons below would measure the window against
    // itself.
    ASSERT_NE(frame, session.window()) << "the window sits on the root: no frame";
    const WindowGeometry outside = client.geometry(frame);
    const WindowGeometry inside = client.geometry(session.window());
    EXPECT_EQ(inside.width, 640);
    EXPECT_EQ(inside.height, 480);
    EXPECT_GT(outside.width * outside.height, inside.width * inside.height);
    // The side may have no border, so equality is allowed here; the title bar must take some
    // height, so the comparison of y below is strict.
    EXPECT_LE(outside.x, inside.x);
    EXPECT_LT(outside.y, inside.y);
    EXPECT_GE(outside.x + outside.width, inside.x + inside.width);
    EXPECT_GE(outside.y + outside.height, inside.y + inside.height);
    EXPECT_EQ(session.windowPosition(), sf::Vector2i(inside.x, inside.y));

    // It has the keyboard, and a close request still reaches it.
    EXPECT_EQ(client.focusedWindow(), session.window());
    // Taken before the key is sent, so that the report cannot arrive ahead of the position where
    // the search starts.
    const size_t from = session.mark();
    session.tapKey(XK_s);
    EXPECT_TRUE(session.waitForOutput("pressed " + std::to_string(sf::Keyboard::S), from)) << session.output();
    session.requestClose();
    const auto status = session.waitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(describeExit(*status), "exit status 0");
}

}
