/*
 * Builds the pictures and level text that display tests draw from, and compares drawn pixels with
 * expected ones. cellIs samples a cell through pixelIs and passes a failure on with the cell's
 * position added, while samePixels compares whole pictures. DisplayFixture holds one context for a
 * suite and skips its tests when haveDisplay finds no display.
 */
#include "support/PixelChecks.h"

#include <SFML/Graphics/Texture.hpp>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <utility>

namespace {
// The channels are cast to int because a Uint8 would be streamed as a character.
void PrintColor(const sf::Color& c, std::ostream* out)
{
    *out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}

// Tiles 0..4 give channel values 20..180, so tile (4, 4) is (180, 180, 90). An index of 6 would
// make 260, which wraps to 4.
sf::Color tileColor(int tileX, int tileY)
{
    return sf::Color(static_cast<sf::Uint8>(20 + 40 * tileX), static_cast<sf::Uint8>(20 + 40 * tileY), 90);
}

sf::Image makeTileset()
{
    sf::Image image;
    image.create(32 * flatTilesAcross, 32 * flatTilesAcross);
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < image.getSize().x; ++x)
            image.setPixel(x, y, tileColor(static_cast<int>(x / 32), static_cast<int>(y / 32)));
    return image;
}

// The crate uses tile (4, 4), so on the flat tileset it shows tileColor(4, 4). A position outside
// the 20 x 15 cells leaves the level without a crate.
std::string oneCrateLevel(const std::string& infoLine, int crateX, int crateY)
{
    std::string text = "20,15\n" + infoLine + "\ntiles.png\n";
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 20; ++x)
            text += (x == crateX && y == crateY) ? "Block,4,4,t,f:" : "Empty,0,0,f,f:";
        text += "\n";
    }
    return text;
}

::testing::AssertionResult pixelIs(const sf::Image& image, unsigned x, unsigned y, sf::Color expected)
{
    // getPixel does not check bounds, so x and y must lie inside the image.
    const sf::Color actual = image.getPixel(x, y);
    if (actual == expected)
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    std::ostringstream text;
    text << "pixel " << x << "," << y << " is ";
    PrintColor(actual, &text);
    text << ", expected ";
    PrintColor(expected, &text);
    return failure << text.str();
}

::testing::AssertionResult cellIs(const sf::Image& image, int cellX, int cellY, sf::Color expected)
{
    const unsigned left = static_cast<unsigned>(cellX * 32);
    const unsigned top = static_cast<unsigned>(cellY * 32);
    // Cell (2, 1) is sampled at (64, 32), (95, 63) and (80, 48); the first mismatch ends the
    // check.
    for (const auto& [x, y] : {std::pair{left, top}, {left + 31, top + 31}, {left + 16, top + 16}}) {
        auto result = pixelIs(image, x, y, expected);
        if (!result)
            return result << " in cell " << cellX << "," << cellY;
    }
    return ::testing::AssertionSuccess();
}

sf::Image windowContents(sf::RenderWindow& window)
{
    sf::Texture copy;
    // The texture must be at least as large as the window for update to copy from it.
    copy.create(window.getSize().x, window.getSize().y);
    copy.update(window);
    return copy.copyToImage();
}

bool haveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    // A DISPLAY that is set but empty counts as none; no connection is tried.
    return display && *display;
}

sf::Image patternedTileset()
{
    sf::Image image;
    image.create(32 * 6, 32 * 6);
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < image.getSize().x; ++x)
            image.setPixel(x, y,
                sf::Color(static_cast<sf::Uint8>(x * 7 + y), static_cast<sf::Uint8>(y * 5 + x / 32 * 40),
                    static_cast<sf::Uint8>((x % 32) * 8), 255));
    return image;
}

LevelBlock scatteredBlock(int x, int y)
{
    // Unsigned arithmetic lets the products wrap harmlessly. The remainder by 3 picks blanks, and
    // the divisions by 3 and 18 draw column and row from further digits: (1, 0) gives 73856093,
    // remainder 2, so tile (1, 4).
    const unsigned h = (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u);
    if (h % 3 == 0)
        return LevelBlock();
    return LevelBlock("Block", static_cast<int>(h / 3 % 6), static_cast<int>(h / 18 % 6), true, false);
}

::testing::AssertionResult samePixels(const sf::Image& a, const sf::Image& b)
{
    if (a.getSize() != b.getSize())
        return ::testing::AssertionFailure() << "the pictures' sizes differ";
    const std::size_t width = a.getSize().x;
    const std::size_t pixels = width * a.getSize().y;
    const sf::Uint8* pa = a.getPixelsPtr();
    const sf::Uint8* pb = b.getPixelsPtr();
    // An empty image may have no pixel pointer, so memcmp must not be reached for it.
    if (pixels == 0 || std::memcmp(pa, pb, pixels * 4) == 0)
        return ::testing::AssertionSuccess();
    std::size_t differing = 0;
    std::size_t first = 0;
    // Walking backwards leaves the lowest differing index in `first`. At width 640, index 1290 is
    // reported as 10,2.
    for (std::size_t i = pixels; i-- > 0;) {
        if (std::memcmp(pa + 4 * i, pb + 4 * i, 4) != 0) {
            ++differing;
            first = i;
        }
    }
    return ::testing::AssertionFailure() << differing << " pixels differ, the first at " << first % width << ","
                                         << first / width;
}

std::unique_ptr<sf::Context> DisplayFixture::keepDisplayOpen;

void DisplayFixture::SetUpTestSuite()
{
    // Creating a context needs a display; without one the pointer stays null and SetUp skips each
    // test.
    if (haveDisplay())
        keepDisplayOpen = std::make_unique<sf::Context>();
}

void DisplayFixture::TearDownTestSuite()
{
    keepDisplayOpen.reset();
}

void DisplayFixture::SetUp()
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display: run under xvfb-run";
}
