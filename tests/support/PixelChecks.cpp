#include "support/PixelChecks.h"

#include <SFML/Graphics/Texture.hpp>

#include <sstream>
#include <utility>

namespace {
void PrintColor(const sf::Color& c, std::ostream* out)
{
    *out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}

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
    copy.create(window.getSize().x, window.getSize().y);
    copy.update(window);
    return copy.copyToImage();
}
