// Paints the game's pictures and writes its default level, all from code, so
// the art can be tuned and remade at will:
//
//   makeart ASSET_FOLDER [PREVIEW_FOLDER]
//
// writes tiles.png, player.png, icon.png (32 x 32), the desktop's other icon
// sizes icon-16.png, icon-48.png, icon-64.png and icon-128.png, font.png,
// Test.txt and Meadow.txt into ASSET_FOLDER and, when a second folder is given, enlarged views of the
// pictures and a picture of the default level as the game shows it at start-up.
//
// Only sf::Image is used: nothing here needs a display or a GL context.

#include <SFML/Graphics/Image.hpp>

#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int tileSize = 32;
constexpr int tilesetColumns = 6;
constexpr int tilesetRows = 6;

// One palette for everything: warm earth and wood, cool stone, all dark
// enough at the bottom of each ramp to stand out against the light blue sky.
namespace colour {
const sf::Color none(0, 0, 0, 0);
const sf::Color sky(101, 156, 239);
const sf::Color outline(40, 30, 46);

const sf::Color grassLight(170, 230, 96);
const sf::Color grass(112, 196, 66);
const sf::Color grassShade(62, 146, 60);
const sf::Color grassDark(38, 98, 54);

const sf::Color dirtLight(186, 126, 80);
const sf::Color dirt(152, 96, 60);
const sf::Color dirtShade(120, 74, 48);
const sf::Color dirtDark(84, 52, 40);

const sf::Color stoneLight(206, 208, 220);
const sf::Color stone(164, 166, 186);
const sf::Color stoneShade(124, 126, 150);
const sf::Color stoneDark(78, 80, 104);

const sf::Color woodLight(240, 190, 112);
const sf::Color wood(210, 148, 78);
const sf::Color woodShade(164, 104, 56);
const sf::Color woodDark(110, 66, 42);

const sf::Color cloud(255, 255, 255);
const sf::Color cloudShade(220, 232, 252);
const sf::Color cloudDark(178, 200, 240);

const sf::Color gold(255, 210, 70);
const sf::Color goldShade(226, 148, 40);

const sf::Color red(232, 70, 76);
const sf::Color redShade(168, 40, 60);
const sf::Color petal(255, 250, 240);
const sf::Color petalPink(255, 168, 196);

const sf::Color gemLight(200, 255, 250);
const sf::Color gem(72, 214, 210);
const sf::Color gemShade(30, 140, 160);
} // namespace colour

// A cheap, repeatable per-pixel random number: the same art comes out on every run.
std::uint32_t hash(int x, int y, int seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u
        + static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

bool chance(int x, int y, int seed, int percent)
{
    return static_cast<int>(hash(x, y, seed) % 100) < percent;
}

// Drawing into one 32 x 32 cell of a bigger image; everything outside the cell is clipped.
class Cell {
public:
    Cell(sf::Image& image, int left, int top, int width = tileSize, int height = tileSize)
        : image(image), left(left), top(top), width(width), height(height)
    {
    }

    void set(int x, int y, sf::Color c)
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        image.setPixel(static_cast<unsigned>(left + x), static_cast<unsigned>(top + y), c);
    }

    sf::Color get(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return colour::none;
        return image.getPixel(static_cast<unsigned>(left + x), static_cast<unsigned>(top + y));
    }

    void fill(int x, int y, int w, int h, sf::Color c)
    {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                set(i, j, c);
    }

    void disc(float cx, float cy, float r, sf::Color c)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
                if (dx * dx + dy * dy <= r * r)
                    set(x, y, c);
            }
    }

    // Rings every opaque pixel group with the outline colour on its transparent side.
    void outline(sf::Color c = colour::outline)
    {
        std::vector<std::pair<int, int>> ring;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (get(x, y).a != 0)
                    continue;
                if (get(x - 1, y).a || get(x + 1, y).a || get(x, y - 1).a || get(x, y + 1).a)
                    ring.emplace_back(x, y);
            }
        for (const auto& [x, y] : ring)
            set(x, y, c);
    }

private:
    sf::Image& image;
    int left, top, width, height;
};

// ---- terrain ---------------------------------------------------------------

// Dirt with light and dark specks and the odd pebble. Seeds give variants that
// still tile with each other, since nothing depends on the neighbours.
void paintDirt(Cell cell, int seed)
{
    cell.fill(0, 0, tileSize, tileSize, colour::dirt);
    for (int y = 0; y < tileSize; ++y)
        for (int x = 0; x < tileSize; ++x) {
            if (chance(x, y, seed, 7))
                cell.set(x, y, colour::dirtShade);
            else if (chance(x, y, seed + 1, 4))
                cell.set(x, y, colour::dirtLight);
        }
    // Small buried stones: a lit top and a dark underside read as round.
    for (int i = 0; i < 2 + seed % 2; ++i) {
        const int px = 3 + static_cast<int>(hash(i, seed, 11) % 24);
        const int py = 4 + static_cast<int>(hash(i, seed, 12) % 24);
        const int w = 2 + static_cast<int>(hash(i, seed, 13) % 3);
        cell.fill(px, py, w, 2, colour::dirtShade);
        cell.fill(px + 1, py, w - 1, 1, colour::dirtLight);
        cell.fill(px, py + 2, w, 1, colour::dirtDark);
    }
}

// Where grass turns into dirt: a wavy line that repeats every tile.
int grassDepth(int x)
{
    static const int depth[tileSize] = {8, 9, 10, 10, 9, 8, 8, 9, 11, 12, 11, 9, 8, 8, 9, 10,
        10, 9, 8, 9, 11, 12, 12, 10, 9, 8, 8, 9, 10, 10, 9, 8};
    return depth[x];
}

void paintGrassTop(Cell cell, bool openLeft, bool openRight)
{
    paintDirt(cell, 3);
    for (int x = 0; x < tileSize; ++x) {
        const int depth = grassDepth(x);
        for (int y = 0; y < depth; ++y)
            cell.set(x, y, y < 2 ? colour::grassLight : colour::grass);
        cell.set(x, depth - 1, colour::grassShade);
        cell.set(x, depth, colour::grassDark);
        // Lighter tufts in the grass band.
        if (x % 5 == 2) {
            cell.set(x, 3, colour::grassLight);
            cell.set(x, 4, colour::grassLight);
        }
        if (x % 7 == 4)
            cell.set(x, depth - 2, colour::grassShade);
    }
    // Open ends get a rounded corner and a rim; the grass hangs a little over the side.
    auto cap = [&](bool left) {
        auto X = [&](int i) { return left ? i : tileSize - 1 - i; };
        for (int y = 0; y < tileSize; ++y) {
            cell.set(X(0), y, colour::outline);
            cell.set(X(1), y, y < grassDepth(X(1)) + 2 ? colour::grassShade : colour::dirtDark);
        }
        for (int y = 0; y < 14; ++y)
            cell.set(X(2), y, y < 11 ? colour::grass : colour::grassDark);
        cell.set(X(0), 0, colour::none);
        cell.set(X(1), 0, colour::outline);
        cell.set(X(0), 1, colour::outline);
    };
    if (openLeft)
        cap(true);
    if (openRight)
        cap(false);
    for (int x = 0; x < tileSize; ++x)
        if (cell.get(x, 0).a != 0)
            cell.set(x, 0, colour::grassDark);
    for (int x = openLeft ? 2 : 0; x < (openRight ? tileSize - 2 : tileSize); ++x)
        cell.set(x, 1, colour::grassLight);
}

void paintDirtSide(Cell cell, bool left)
{
    paintDirt(cell, 5);
    const int outer = left ? 0 : tileSize - 1, inner = left ? 1 : tileSize - 2;
    for (int y = 0; y < tileSize; ++y) {
        cell.set(outer, y, colour::outline);
        cell.set(inner, y, colour::dirtDark);
    }
}

// The underside of an overhang: a lumpy rim with the odd root hanging out.
void paintDirtBottom(Cell cell, bool openLeft, bool openRight)
{
    if (openLeft)
        paintDirtSide(cell, true);
    else if (openRight)
        paintDirtSide(cell, false);
    else
        paintDirt(cell, 6);
    static const int lump[tileSize] = {0, 0, 1, 1, 1, 0, 0, 0, 1, 2, 2, 1, 0, 0, 0, 0,
        1, 1, 0, 0, 0, 1, 2, 2, 2, 1, 0, 0, 1, 1, 0, 0};
    for (int x = 0; x < tileSize; ++x) {
        const int edge = tileSize - 3 - lump[x];
        for (int y = edge + 1; y < tileSize; ++y)
            cell.set(x, y, colour::none);
        cell.set(x, edge, colour::outline);
        cell.set(x, edge - 1, colour::dirtDark);
    }
    for (int y = tileSize - 3; y < tileSize; ++y)
        cell.set(11, y, colour::dirtDark);
    cell.set(12, tileSize - 1, colour::dirtDark);
    for (int y = tileSize - 4; y < tileSize - 1; ++y)
        cell.set(23, y, colour::dirtDark);
    if (openLeft) {
        cell.set(0, tileSize - 4, colour::none);
        cell.set(1, tileSize - 4, colour::outline);
    }
    if (openRight) {
        cell.set(tileSize - 1, tileSize - 4, colour::none);
        cell.set(tileSize - 2, tileSize - 4, colour::outline);
    }
}

// Bricks of 16 x 8 in running bond, each with a lit top-left and a shaded bottom-right.
void paintBricks(Cell cell, bool mossy)
{
    cell.fill(0, 0, tileSize, tileSize, colour::stoneDark);
    for (int row = 0; row < 4; ++row) {
        const int shift = row % 2 ? 8 : 0;
        for (int b = -1; b < 2; ++b) {
            const int bx = b * 16 + shift, by = row * 8;
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 15; ++x) {
                    sf::Color c = colour::stone;
                    if (y == 0 || x == 0)
                        c = colour::stoneLight;
                    else if (y == 6 || x == 14)
                        c = colour::stoneShade;
                    else if (chance(bx + x, by + y, 21, 8))
                        c = colour::stoneShade;
                    cell.set(bx + x, by + y, c);
                }
        }
    }
    if (!mossy)
        return;
    // Moss on the top face, dripping a little into the first joints.
    for (int x = 0; x < tileSize; ++x) {
        const int drip = 3 + (x % 9 == 3 ? 3 : 0) + (x % 5 == 1 ? 1 : 0);
        for (int y = 0; y < drip; ++y)
            cell.set(x, y, y == 0 ? colour::grassLight : (y == drip - 1 ? colour::grassDark : colour::grass));
    }
}

// One big carved block with a bevelled rim.
void paintStoneBlock(Cell cell)
{
    cell.fill(0, 0, tileSize, tileSize, colour::stone);
    for (int i = 0; i < tileSize; ++i) {
        cell.set(i, 0, colour::stoneDark);
        cell.set(0, i, colour::stoneDark);
        cell.set(i, tileSize - 1, colour::stoneDark);
        cell.set(tileSize - 1, i, colour::stoneDark);
    }
    cell.fill(1, 1, 30, 2, colour::stoneLight);
    cell.fill(1, 1, 2, 30, colour::stoneLight);
    cell.fill(1, 29, 30, 2, colour::stoneShade);
    cell.fill(29, 1, 2, 30, colour::stoneShade);
    cell.fill(9, 9, 14, 14, colour::stoneShade);
    cell.fill(10, 10, 12, 12, colour::stone);
    cell.fill(10, 10, 12, 1, colour::stoneDark);
    cell.fill(10, 10, 1, 12, colour::stoneDark);
    for (int y = 3; y < 29; ++y)
        for (int x = 3; x < 29; ++x)
            if (chance(x, y, 31, 5) && cell.get(x, y) == colour::stone)
                cell.set(x, y, colour::stoneShade);
}

// ---- platforms and blocks ----------------------------------------------------

constexpr int plankHeight = 10;

// A thin plank along the top of the cell: only its top stops the player, so
// the picture leaves the rest of the cell open to show it can be passed.
void paintPlank(Cell cell, bool openLeft, bool openRight)
{
    const int from = openLeft ? 1 : 0, to = openRight ? tileSize - 1 : tileSize;
    for (int x = from; x < to; ++x) {
        cell.set(x, 0, colour::outline);
        cell.set(x, 1, colour::woodLight);
        for (int y = 2; y < plankHeight - 2; ++y)
            cell.set(x, y, colour::wood);
        cell.set(x, plankHeight - 2, colour::woodShade);
        cell.set(x, plankHeight - 1, colour::outline);
    }
    // Grain lines and the joint between the two boards of a cell.
    for (int x = from + 2; x < to - 2; ++x) {
        if ((x / 5) % 3 == 0)
            cell.set(x, 4, colour::woodShade);
        if ((x / 4) % 4 == 2)
            cell.set(x, 6, colour::woodShade);
    }
    for (int y = 1; y < plankHeight - 1; ++y)
        cell.set(16, y, colour::woodDark);
    for (int nailX : {3, 13, 19, 28}) {
        cell.set(nailX, 3, colour::woodDark);
        cell.set(nailX, 6, colour::woodDark);
    }
    auto roundEnd = [&](int edge, int inward) {
        for (int y = 0; y < plankHeight; ++y)
            cell.set(edge, y, colour::outline);
        cell.set(edge, 0, colour::none);
        cell.set(edge, plankHeight - 1, colour::none);
        cell.set(edge + inward, 0, colour::none);
        cell.set(edge + inward, 1, colour::outline);
        cell.set(edge + inward, plankHeight - 2, colour::outline);
    };
    if (openLeft)
        roundEnd(0, 1);
    if (openRight)
        roundEnd(tileSize - 1, -1);
    // A small bracket under each board end hints at how the plank hangs there.
    if (openLeft) {
        cell.fill(3, plankHeight, 3, 3, colour::woodDark);
        cell.fill(3, plankHeight + 3, 2, 2, colour::woodDark);
    }
    if (openRight) {
        cell.fill(tileSize - 6, plankHeight, 3, 3, colour::woodDark);
        cell.fill(tileSize - 5, plankHeight + 3, 2, 2, colour::woodDark);
    }
}

// The editor's block: a sturdy crate, framed and braced.
void paintCrate(Cell cell)
{
    cell.fill(0, 0, tileSize, tileSize, colour::outline);
    cell.fill(1, 1, 30, 30, colour::wood);
    for (int y = 1; y < 31; ++y)
        for (int x = 1; x < 31; ++x)
            if (y % 7 == 0)
                cell.set(x, y, colour::woodShade);
    // Frame.
    cell.fill(1, 1, 30, 4, colour::woodShade);
    cell.fill(1, 27, 30, 4, colour::woodShade);
    cell.fill(1, 1, 4, 30, colour::woodShade);
    cell.fill(27, 1, 4, 30, colour::woodShade);
    cell.fill(1, 1, 30, 1, colour::woodLight);
    cell.fill(1, 1, 1, 30, colour::woodLight);
    cell.fill(5, 5, 22, 1, colour::woodDark);
    cell.fill(5, 5, 1, 22, colour::woodDark);
    // Diagonal brace from bottom left to top right.
    for (int i = 0; i < 22; ++i) {
        const int x = 5 + i, y = 26 - i;
        cell.set(x, y, colour::woodLight);
        cell.set(x + 1, y, colour::woodLight);
        cell.set(x + 2, y, colour::wood);
        cell.set(x + 3, y, colour::woodDark);
    }
    // Metal corners with a rivet each.
    for (const auto& [cx, cy] : std::array<std::pair<int, int>, 4>{{{1, 1}, {26, 1}, {1, 26}, {26, 26}}}) {
        cell.fill(cx, cy, 5, 5, colour::stoneShade);
        cell.fill(cx, cy, 5, 1, colour::stoneLight);
        cell.set(cx + 2, cy + 2, colour::stoneDark);
    }
}

// ---- decorations and the sliding tile -----------------------------------------

void paintCloud(Cell cell)
{
    const struct {
        float x, y, r;
    } puffs[] = {{8, 19, 6}, {15, 14, 8}, {23, 17, 6.5f}, {13, 21, 5}, {20, 21, 5}};
    for (const auto& p : puffs)
        cell.disc(p.x, p.y, p.r, colour::cloudShade);
    for (const auto& p : puffs)
        cell.disc(p.x - 0.8f, p.y - 1.2f, p.r - 1.2f, colour::cloud);
    // A flat, shaded underside.
    for (int x = 0; x < tileSize; ++x)
        for (int y = 24; y < tileSize; ++y)
            cell.set(x, y, colour::none);
    for (int x = 0; x < tileSize; ++x)
        if (cell.get(x, 23).a != 0)
            cell.set(x, 23, colour::cloudDark);
    cell.outline(colour::cloudDark);
}

void paintFlower(Cell cell, sf::Color petals)
{
    for (int y = 20; y < tileSize; ++y)
        cell.set(15, y, colour::grassShade);
    cell.fill(16, 25, 3, 2, colour::grass);
    cell.fill(12, 27, 3, 2, colour::grass);
    cell.disc(15.5f, 17.5f, 4.2f, petals);
    cell.disc(15.5f, 17.5f, 1.8f, colour::gold);
    cell.set(15, 17, colour::goldShade);
    cell.outline();
}

void paintTuft(Cell cell)
{
    const struct {
        int x, height, lean;
    } blades[] = {{9, 7, -1}, {12, 10, 0}, {15, 12, 1}, {18, 9, 1}, {21, 6, 2}, {14, 6, -2}};
    for (const auto& b : blades)
        for (int i = 0; i < b.height; ++i) {
            const int x = b.x + (b.lean * i) / 6;
            cell.set(x, tileSize - 1 - i, i > b.height - 3 ? colour::grassLight : colour::grass);
        }
    cell.outline(colour::grassDark);
}

void paintFlag(Cell cell)
{
    cell.fill(9, 3, 2, 29, colour::stoneLight);
    cell.fill(10, 3, 1, 29, colour::stoneShade);
    cell.disc(10, 3, 2.2f, colour::gold);
    for (int y = 0; y < 12; ++y) {
        const int length = 16 - (y > 6 ? (y - 6) * 2 : (6 - y) * 2) / 2;
        for (int x = 0; x < length; ++x)
            cell.set(11 + x, 5 + y, y < 6 ? colour::red : colour::redShade);
    }
    cell.fill(7, 30, 6, 2, colour::stoneShade);
    cell.outline();
}

void paintGem(Cell cell)
{
    // A cut gem: a wide crown over a pointed pavilion.
    for (int y = 0; y < 14; ++y) {
        const int half = y < 4 ? 5 + y : 8 - (y - 4) * 8 / 10;
        for (int x = -half; x < half; ++x) {
            sf::Color c = x < 0 ? colour::gem : colour::gemShade;
            if (y < 4)
                c = x < -1 ? colour::gemLight : colour::gem;
            cell.set(16 + x, 12 + y, c);
        }
    }
    cell.set(12, 13, colour::cloud);
    cell.set(13, 13, colour::cloud);
    cell.outline();
}

// ---- the things of a run ------------------------------------------------------

// A row of steel spikes on a plate along the bottom of the cell.
void paintSpikes(Cell cell)
{
    cell.fill(1, 27, 30, 5, colour::stoneShade);
    cell.fill(1, 27, 30, 1, colour::stoneLight);
    for (int spike = 0; spike < 5; ++spike) {
        const int middle = 3 + spike * 6;
        for (int y = 0; y < 16; ++y) {
            const int half = (y + 1) / 5;
            for (int x = -half; x <= half; ++x)
                cell.set(middle + x, 11 + y, x < 0 ? colour::stoneLight : x == 0 ? colour::stone : colour::stoneDark);
        }
    }
    cell.outline();
}

// A post with a bell at its top: grey while it waits, gold with a pennant once reached.
void paintCheckpoint(Cell cell, bool reached)
{
    cell.fill(15, 8, 2, 22, colour::woodShade);
    cell.fill(15, 8, 1, 22, colour::wood);
    cell.fill(10, 29, 12, 3, colour::stoneShade);
    const sf::Color bell = reached ? colour::gold : colour::stone;
    const sf::Color bellShade = reached ? colour::goldShade : colour::stoneDark;
    for (int y = 0; y < 8; ++y) {
        const int half = 2 + y / 2;
        for (int x = -half; x < half; ++x)
            cell.set(16 + x, 2 + y, x < 0 ? bell : bellShade);
    }
    cell.fill(15, 10, 2, 2, bellShade);
    if (reached)
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7 - y; ++x)
                cell.set(17 + x, 13 + y, colour::red);
    cell.outline();
}

// A round, grumpy beetle on two stubby feet, facing left.
void paintWalker(Cell cell)
{
    cell.disc(16, 17, 12, colour::redShade);
    cell.disc(15, 15, 10, colour::red);
    cell.fill(4, 27, 24, 5, colour::none);
    cell.fill(5, 26, 22, 1, colour::redShade);
    cell.fill(7, 27, 6, 4, colour::woodDark);
    cell.fill(19, 27, 6, 4, colour::woodDark);
    // Eyes under a frown, on the side it walks to first.
    cell.fill(7, 12, 4, 5, colour::petal);
    cell.fill(13, 12, 4, 5, colour::petal);
    cell.fill(7, 14, 2, 3, colour::outline);
    cell.fill(13, 14, 2, 3, colour::outline);
    cell.fill(6, 10, 6, 1, colour::outline);
    cell.fill(12, 10, 6, 1, colour::outline);
    cell.outline();
}

// A coiled spring under a wide pad.
void paintSpring(Cell cell)
{
    cell.fill(2, 4, 28, 5, colour::red);
    cell.fill(2, 4, 28, 1, colour::petalPink);
    cell.fill(2, 8, 28, 1, colour::redShade);
    for (int coil = 0; coil < 4; ++coil) {
        const int y = 11 + coil * 5;
        cell.fill(7, y, 18, 2, colour::stoneLight);
        cell.fill(7, y + 2, 18, 1, colour::stoneDark);
    }
    cell.fill(4, 29, 24, 3, colour::stoneShade);
    cell.fill(4, 29, 24, 1, colour::stone);
    cell.outline();
}

void paintMushroom(Cell cell)
{
    cell.fill(13, 23, 6, 9, colour::petal);
    cell.fill(17, 23, 2, 9, colour::cloudShade);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 18; ++x) {
            const float dx = static_cast<float>(x) - 8.5f, dy = static_cast<float>(y) - 7.5f;
            if (dx * dx / 81.f + dy * dy / 64.f <= 1.f)
                cell.set(7 + x, 15 + y, y > 5 ? colour::redShade : colour::red);
        }
    cell.fill(10, 17, 2, 2, colour::petal);
    cell.fill(16, 16, 3, 2, colour::petal);
    cell.fill(20, 19, 2, 2, colour::petal);
    cell.outline();
}

void paintBush(Cell cell)
{
    const struct {
        float x, y, r;
    } leaves[] = {{8, 25, 7}, {16, 21, 9}, {24, 25, 7}};
    for (const auto& l : leaves)
        cell.disc(l.x, l.y, l.r, colour::grassShade);
    for (const auto& l : leaves)
        cell.disc(l.x - 1, l.y - 1.5f, l.r - 2.5f, colour::grass);
    cell.set(12, 17, colour::grassLight);
    cell.set(13, 16, colour::grassLight);
    cell.set(20, 21, colour::grassLight);
    cell.set(6, 22, colour::grassLight);
    cell.disc(18, 24, 1.2f, colour::red);
    cell.disc(10, 27, 1.2f, colour::red);
    cell.outline(colour::grassDark);
}

// A signpost with an arrow pointing right, the way into the level.
void paintSign(Cell cell)
{
    cell.fill(14, 14, 3, 18, colour::woodShade);
    cell.fill(14, 14, 1, 18, colour::wood);
    for (int y = 0; y < 12; ++y) {
        const int tip = y < 6 ? y : 11 - y;
        for (int x = 4; x < 24 + tip; ++x)
            cell.set(x, 6 + y, y == 0 ? colour::woodLight : colour::wood);
    }
    cell.fill(8, 10, 10, 2, colour::woodDark);
    cell.fill(8, 13, 7, 1, colour::woodShade);
    cell.outline();
}

// ---- the player ------------------------------------------------------------

// A small hedgehog, facing right: quills on its back, face, eye and nose on the
// right, so a mirrored picture plainly faces left.
void paintPlayer(sf::Image& image)
{
    static const char* const rows[16] = {
        "................",
        "....o..o........",
        "...oqooqo.o.....",
        "..oqhqqqhoqo....",
        ".oqqqqhqqqqqo...",
        "oqhqqqqqqhqqQo..",
        ".oqqqhqqqqqQffo.",
        "oqqhqqqqhqQffefo",
        ".oqqqqhqqQfffefo",
        "oqhqqqqqQffffffo",
        ".oqqqhqqQfcffffn",
        "oqqqhqqQffffffo.",
        ".oQqqqQQfFFFFo..",
        "..oQQQoFFFFoo...",
        "...okko..okko...",
        "...oooo..oooo...",
    };
    const auto pick = [](char c) -> sf::Color {
        switch (c) {
        case 'o': return colour::outline;
        case 'q': return sf::Color(150, 98, 64);
        case 'h': return sf::Color(196, 142, 96);
        case 'Q': return sf::Color(102, 64, 46);
        case 'f': return sf::Color(248, 218, 170);
        case 'F': return sf::Color(214, 172, 124);
        case 'e': return sf::Color(24, 20, 32);
        case 'n': return sf::Color(70, 36, 48);
        case 'c': return sf::Color(244, 150, 150);
        case 'k': return sf::Color(112, 70, 50);
        default: return colour::none;
        }
    };
    image.create(16, 16, colour::none);
    for (unsigned y = 0; y < 16; ++y)
        for (unsigned x = 0; x < 16 && rows[y][x] != '\0'; ++x)
            image.setPixel(x, y, pick(rows[y][x]));
}

// ---- the window icon -------------------------------------------------------

// The hedgehog on a round patch of sky over a strip of grass, `scale` pixels
// to each of its own, 16 * scale pixels square: the game's own look, still
// plain at the 32 x 32 a taskbar shows (scale 2, the window icon). The top of
// its quills is cut off by the patch's edge at every size alike.
sf::Image paintIcon(const sf::Image& player, int scale)
{
    const int size = 16 * scale;
    sf::Image image;
    image.create(static_cast<unsigned>(size), static_cast<unsigned>(size), colour::none);
    Cell cell(image, 0, 0, size, size);
    const float centre = static_cast<float>(size) / 2;
    cell.disc(centre, centre, centre - 0.5f, colour::sky);
    const int grassTop = 12 * scale;
    const int dirtTop = grassTop + (3 * scale + 1) / 2;
    for (int y = grassTop; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (cell.get(x, y).a != 0)
                cell.set(x, y, y == grassTop ? colour::grassLight : y < dirtTop ? colour::grass : colour::dirt);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const sf::Color c = player.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            if (c.a != 0)
                cell.fill(scale * x, scale * y - 3 * scale, scale, scale, c);
        }
    cell.outline();
    return image;
}

// ---- the tileset -----------------------------------------------------------

struct TileCell {
    int x, y;
};

namespace tile {
const TileCell grass{1, 0}, slider{2, 0}, grassLeft{3, 0}, grassRight{4, 0}, grassAlone{5, 0};
const TileCell dirt{0, 1}, dirtPebbles{1, 1}, dirtLeft{2, 1}, dirtRight{3, 1}, flower{4, 1}, tuft{5, 1};
const TileCell bricks{0, 2}, mossyBricks{1, 2}, stoneBlock{2, 2}, pinkFlower{3, 2}, spikes{4, 2}, flag{5, 2};
const TileCell plank{0, 3}, plankLeft{1, 3}, plankRight{2, 3}, plankAlone{3, 3}, checkpoint{4, 3}, reached{5, 3};
const TileCell gem{0, 4}, mushroom{1, 4}, bush{2, 4}, sign{3, 4}, crate{4, 4}, walker{5, 4};
const TileCell dirtBottom{0, 5}, dirtBottomLeft{1, 5}, dirtBottomRight{2, 5}, spring{3, 5};
} // namespace tile

Cell cellOf(sf::Image& image, TileCell t)
{
    return Cell(image, t.x * tileSize, t.y * tileSize);
}

sf::Image paintTileset()
{
    sf::Image image;
    image.create(tilesetColumns * tileSize, tilesetRows * tileSize, colour::none);
    // Cell (0, 0) stays clear: the game reads it as "no picture".
    paintGrassTop(cellOf(image, tile::grass), false, false);
    paintCloud(cellOf(image, tile::slider));
    paintGrassTop(cellOf(image, tile::grassLeft), true, false);
    paintGrassTop(cellOf(image, tile::grassRight), false, true);
    paintGrassTop(cellOf(image, tile::grassAlone), true, true);
    paintDirt(cellOf(image, tile::dirt), 1);
    paintDirt(cellOf(image, tile::dirtPebbles), 2);
    paintDirtSide(cellOf(image, tile::dirtLeft), true);
    paintDirtSide(cellOf(image, tile::dirtRight), false);
    paintFlower(cellOf(image, tile::flower), colour::petal);
    paintTuft(cellOf(image, tile::tuft));
    paintBricks(cellOf(image, tile::bricks), false);
    paintBricks(cellOf(image, tile::mossyBricks), true);
    paintStoneBlock(cellOf(image, tile::stoneBlock));
    paintFlower(cellOf(image, tile::pinkFlower), colour::petalPink);
    paintFlag(cellOf(image, tile::flag));
    paintPlank(cellOf(image, tile::plank), false, false);
    paintPlank(cellOf(image, tile::plankLeft), true, false);
    paintPlank(cellOf(image, tile::plankRight), false, true);
    paintPlank(cellOf(image, tile::plankAlone), true, true);
    paintGem(cellOf(image, tile::gem));
    paintMushroom(cellOf(image, tile::mushroom));
    paintBush(cellOf(image, tile::bush));
    paintSign(cellOf(image, tile::sign));
    paintCrate(cellOf(image, tile::crate));
    paintDirtBottom(cellOf(image, tile::dirtBottom), false, false);
    paintDirtBottom(cellOf(image, tile::dirtBottomLeft), true, false);
    paintDirtBottom(cellOf(image, tile::dirtBottomRight), false, true);
    // The things' pictures: the brushes paint these (src/editor/BrushKind.h), and
    // a reached checkpoint is shown by the picture right of its own.
    paintSpikes(cellOf(image, tile::spikes));
    paintCheckpoint(cellOf(image, tile::checkpoint), false);
    paintCheckpoint(cellOf(image, tile::reached), true);
    paintWalker(cellOf(image, tile::walker));
    paintSpring(cellOf(image, tile::spring));
    return image;
}

// ---- the font ------------------------------------------------------------------

// The game's text face: printable ASCII from ' ' to '~' in rows of 16 cells of
// 6 x 8 pixels (src/game/BitmapText.h reads it that way). Each glyph is 5
// pixels wide, capitals and digits 7 high, descenders on the eighth row; the
// sixth column stays clear as the gap between letters. White, so the game can
// tint it.
constexpr int glyphWidth = 6;
constexpr int glyphHeight = 8;
constexpr int glyphsPerRow = 16;

const std::map<char, std::array<const char*, glyphHeight>> glyphs = {
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#..", "....."}},
    {'"', {".#.#.", ".#.#.", ".....", ".....", ".....", ".....", ".....", "....."}},
    {'#', {".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#.", "....."}},
    {'$', {"..#..", ".####", "#.#..", ".###.", "..#.#", "####.", "..#..", "....."}},
    {'%', {"##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##", "....."}},
    {'&', {".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#", "....."}},
    {'\'', {"..#..", "..#..", ".....", ".....", ".....", ".....", ".....", "....."}},
    {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#.", "....."}},
    {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#...", "....."}},
    {'*', {".....", "..#..", "#.#.#", ".###.", "#.#.#", "..#..", ".....", "....."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", ".....", "....."}},
    {',', {".....", ".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
    {'-', {".....", ".....", ".....", ".###.", ".....", ".....", ".....", "....."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##..", "....."}},
    {'/', {".....", "....#", "...#.", "..#..", ".#...", "#....", ".....", "....."}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###.", "....."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###.", "....."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####", "....."}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####.", "....."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#.", "....."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###.", "....."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###.", "....."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#...", "....."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###.", "....."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##..", "....."}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", ".....", "....."}},
    {';', {".....", ".##..", ".##..", ".....", ".##..", "..#..", ".#...", "....."}},
    {'<', {"...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#.", "....."}},
    {'=', {".....", ".....", "#####", ".....", "#####", ".....", ".....", "....."}},
    {'>', {".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#...", "....."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#..", "....."}},
    {'@', {".###.", "#...#", "#.###", "#.#.#", "#.###", "#....", ".###.", "....."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#", "....."}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####.", "....."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###.", "....."}},
    {'D', {"###..", "#..#.", "#...#", "#...#", "#...#", "#..#.", "###..", "....."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####", "....."}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#....", "....."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####", "....."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#", "....."}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###.", "....."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##..", "....."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#", "....."}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####", "....."}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#", "....."}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "....."}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###.", "....."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#....", "....."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#", "....."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#", "....."}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####.", "....."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "....."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###.", "....."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#..", "....."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#.", "....."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#", "....."}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#..", "....."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####", "....."}},
    {'[', {".###.", ".#...", ".#...", ".#...", ".#...", ".#...", ".###.", "....."}},
    {'\\', {".....", "#....", ".#...", "..#..", "...#.", "....#", ".....", "....."}},
    {']', {".###.", "...#.", "...#.", "...#.", "...#.", "...#.", ".###.", "....."}},
    {'^', {"..#..", ".#.#.", "#...#", ".....", ".....", ".....", ".....", "....."}},
    {'_', {".....", ".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
    {'`', {".#...", "..#..", ".....", ".....", ".....", ".....", ".....", "....."}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####", "....."}},
    {'b', {"#....", "#....", "####.", "#...#", "#...#", "#...#", "####.", "....."}},
    {'c', {".....", ".....", ".###.", "#....", "#....", "#....", ".###.", "....."}},
    {'d', {"....#", "....#", ".####", "#...#", "#...#", "#...#", ".####", "....."}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###.", "....."}},
    {'f', {"..##.", ".#...", ".#...", "###..", ".#...", ".#...", ".#...", "....."}},
    {'g', {".....", ".....", ".####", "#...#", "#...#", ".####", "....#", ".###."}},
    {'h', {"#....", "#....", "####.", "#...#", "#...#", "#...#", "#...#", "....."}},
    {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###.", "....."}},
    {'j', {"...#.", ".....", "..##.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'k', {"#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "....."}},
    {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###.", "....."}},
    {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#...#", "....."}},
    {'n', {".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#", "....."}},
    {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###.", "....."}},
    {'p', {".....", ".....", "####.", "#...#", "#...#", "####.", "#....", "#...."}},
    {'q', {".....", ".....", ".####", "#...#", "#...#", ".####", "....#", "....#"}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#....", "....."}},
    {'s', {".....", ".....", ".####", "#....", ".###.", "....#", "####.", "....."}},
    {'t', {".#...", ".#...", "###..", ".#...", ".#...", ".#..#", "..##.", "....."}},
    {'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#", "....."}},
    {'v', {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#..", "....."}},
    {'w', {".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#.", "....."}},
    {'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "....."}},
    {'y', {".....", ".....", "#...#", "#...#", "#...#", ".####", "....#", ".###."}},
    {'z', {".....", ".....", "#####", "...#.", "..#..", ".#...", "#####", "....."}},
    {'{', {"...#.", "..#..", "..#..", ".#...", "..#..", "..#..", "...#.", "....."}},
    {'|', {"..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "....."}},
    {'}', {".#...", "..#..", "..#..", "...#.", "..#..", "..#..", ".#...", "....."}},
    {'~', {".....", ".....", ".#...", "#.#.#", "...#.", ".....", ".....", "....."}},
};

sf::Image paintFont()
{
    constexpr int count = '~' - ' ' + 1;
    sf::Image image;
    image.create(glyphsPerRow * glyphWidth, (count + glyphsPerRow - 1) / glyphsPerRow * glyphHeight, colour::none);
    for (const auto& [c, rows] : glyphs) {
        const int index = c - ' ';
        Cell cell(image, index % glyphsPerRow * glyphWidth, index / glyphsPerRow * glyphHeight, glyphWidth, glyphHeight);
        for (int y = 0; y < glyphHeight; ++y)
            for (int x = 0; rows[static_cast<std::size_t>(y)][x] != '\0'; ++x)
                if (rows[static_cast<std::size_t>(y)][x] == '#')
                    cell.set(x, y, colour::cloud);
    }
    return image;
}

// ---- the default level ---------------------------------------------------------

// The player starts at pixel (100, 100), in column 3 of row 3, and lands on
// the ledge below. A jump rises about 100 pixels, about 156 with the air jump
// at its top: the planks hang 2 cells (64 pixels) above the floor and above
// each other, easy to jump up through, and the flag's ledge is 4 cells above
// the upper plank, out of reach without the air jump. The planks hang beyond
// the gap, not over it, so the gap has to be jumped (a long running jump may
// carry on up onto the lower plank).
const char* const levelMap[] = {
    "....................",
    "....................",
    "....................",
    ".................gF.",
    ".s...............SSS",
    "GGGGGG.............S",
    "DDDDDD.............S",
    "...................S",
    ".............===...S",
    "...................S",
    "...........===....XS",
    "..*.,m....b...p..XXS",
    "GGGGGGG..GGGGGGGGGGS",
    "DDDDDDD..DDDDDDDDDDD",
    "DDDDDDDGGDDDDDDDDDDD",
};

// A level drawn in characters, one string per row, all of the same length.
struct LevelMap {
    std::string info;
    std::vector<std::string> rows;

    int width() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
    int height() const { return static_cast<int>(rows.size()); }
};

LevelMap defaultMap()
{
    return {"Meadow: jump the gap, climb the planks, reach the flag", {std::begin(levelMap), std::end(levelMap)}};
}

// The second level, 120 x 30 cells, wider and taller than the window: a run
// from left to right. The player starts in the sky above the first field and
// lands on it, where a walker comes its way. Gaps down to the bottom edge have
// to be jumped (a fall into one goes out of the level and back to the start,
// or to the checkpoint once it is reached); planks climb to a high island
// with a gem, a checkpoint waits where the second half begins, with a spring
// beside it up to a small island no jump reaches, planks bridge the widest
// gap, a second walker paces between two stones, spikes fill the last gap,
// and the flag stands at the far end.
LevelMap runMap()
{
    constexpr int width = 120, height = 30, groundRow = 22;
    LevelMap map{"Meadow run: cross the fields, climb to the island, reach the flag", {}};
    map.rows.assign(height, std::string(width, '.'));
    const auto put = [&map](int x, int y, char c) {
        map.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = c;
    };
    const auto field = [&](int from, int to) {
        for (int x = from; x <= to; ++x) {
            put(x, groundRow, 'G');
            for (int y = groundRow + 1; y < height; ++y)
                put(x, y, 'D');
        }
    };
    const auto planks = [&](int from, int to, int y) {
        for (int x = from; x <= to; ++x)
            put(x, y, '=');
    };
    const auto stone = [&](int x, int top, int bottom) {
        for (int y = top; y <= bottom; ++y)
            put(x, y, 'S');
    };

    field(0, 17);
    put(12, groundRow - 1, 'w');
    put(2, groundRow - 1, 's');
    put(6, groundRow - 1, '*');
    put(9, groundRow - 1, ',');
    put(13, groundRow - 1, 'b');
    // A gap of two cells, then the climb: three planks up to a stone wall.
    field(20, 39);
    put(22, groundRow - 1, 'p');
    planks(24, 27, 19);
    planks(29, 32, 16);
    planks(34, 37, 13);
    put(35, 12, 'g');
    put(31, groundRow - 1, 'm');
    stone(40, 12, groundRow - 1);
    stone(41, 12, groundRow - 1);
    // The island on top of the wall, then a drop to the next field.
    for (int x = 42; x <= 55; ++x) {
        put(x, 12, 'G');
        put(x, 13, 'D');
        put(x, 14, 'D');
    }
    put(47, 11, ',');
    put(50, 11, 'g');
    put(53, 11, '*');
    field(60, 79);
    put(61, groundRow - 1, 'c');
    put(63, groundRow - 1, 'j');
    for (int x = 64; x <= 69; ++x) {
        put(x, 12, 'G');
        put(x, 13, 'D');
    }
    put(67, 11, 'g');
    put(66, groundRow - 1, 'X');
    put(67, groundRow - 1, 'X');
    put(67, groundRow - 2, 'X');
    planks(70, 73, 18);
    put(63, groundRow - 1, 'b');
    put(76, groundRow - 1, 'p');
    // The widest gap, bridged by a plank: Down drops through it, and out.
    planks(79, 84, 20);
    field(85, 101);
    stone(89, groundRow - 3, groundRow - 1);
    stone(95, groundRow - 4, groundRow - 1);
    put(92, groundRow - 1, 'w');
    put(99, groundRow - 1, 'm');
    put(102, groundRow, 'x');
    put(103, groundRow, 'x');
    put(98, groundRow - 3, 'g');
    field(104, 119);
    put(108, groundRow - 1, '*');
    put(112, groundRow - 1, 'p');
    put(116, groundRow - 1, 'F');
    stone(119, 10, groundRow - 1);
    return map;
}

struct Block {
    std::string name;
    TileCell picture;
    bool solid;
    bool platform;
};

char mapAt(const LevelMap& map, int x, int y)
{
    if (x < 0 || y < 0 || x >= map.width() || y >= map.height())
        return '#'; // beyond the edge the world is solid, so nothing there is open
    return map.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
}

bool isTerrain(char c)
{
    return c == 'G' || c == 'D' || c == 'S' || c == '#';
}

Block blockAt(const LevelMap& map, int x, int y)
{
    const char c = mapAt(map, x, y);
    const bool openLeft = !isTerrain(mapAt(map, x - 1, y)), openRight = !isTerrain(mapAt(map, x + 1, y));
    switch (c) {
    case 'G': {
        const TileCell picture = openLeft && openRight ? tile::grassAlone
            : openLeft                                 ? tile::grassLeft
            : openRight                                ? tile::grassRight
                                                       : tile::grass;
        return {"Ground", picture, true, false};
    }
    case 'D': {
        if (!isTerrain(mapAt(map, x, y + 1))) {
            const TileCell picture = openLeft ? tile::dirtBottomLeft
                : openRight                   ? tile::dirtBottomRight
                                              : tile::dirtBottom;
            return {"Dirt", picture, true, false};
        }
        const TileCell picture = openLeft ? tile::dirtLeft
            : openRight                   ? tile::dirtRight
            : hash(x, y, 7) % 3 == 0      ? tile::dirtPebbles
                                          : tile::dirt;
        return {"Dirt", picture, true, false};
    }
    case 'S':
        return {"Stone", mapAt(map, x, y - 1) == 'S' ? tile::bricks : tile::mossyBricks, true, false};
    case '=': {
        const bool plankLeft = mapAt(map, x - 1, y) == '=', plankRight = mapAt(map, x + 1, y) == '=';
        const TileCell picture = !plankLeft && !plankRight ? tile::plankAlone
            : !plankLeft                                   ? tile::plankLeft
            : !plankRight                                  ? tile::plankRight
                                                           : tile::plank;
        return {"Platform", picture, false, true};
    }
    case 'X': return {"Block", tile::crate, true, false};
    case '*': return {"Flower", tile::flower, false, false};
    case 'p': return {"Flower", tile::pinkFlower, false, false};
    case ',': return {"Grass", tile::tuft, false, false};
    case 'm': return {"Mushroom", tile::mushroom, false, false};
    case 'b': return {"Bush", tile::bush, false, false};
    case 's': return {"Sign", tile::sign, false, false};
    case 'g': return {"Gem", tile::gem, false, false};
    case 'F': return {"Flag", tile::flag, false, false};
    case 'x': return {"Spikes", tile::spikes, false, false};
    case 'c': return {"Checkpoint", tile::checkpoint, false, false};
    case 'w': return {"Walker", tile::walker, false, false};
    case 'j': return {"Spring", tile::spring, true, false};
    default: return {"Empty", {0, 0}, false, false};
    }
}

bool writeLevel(const LevelMap& map, const std::string& path)
{
    std::ofstream out(path);
    out << map.width() << "," << map.height() << "\n";
    out << map.info << "\n";
    out << "tiles.png\n";
    for (int y = 0; y < map.height(); ++y) {
        for (int x = 0; x < map.width(); ++x) {
            const Block b = blockAt(map, x, y);
            out << b.name << "," << b.picture.x << "," << b.picture.y << "," << (b.solid ? "t" : "f") << ","
                << (b.platform ? "t" : "f") << ":";
        }
        out << "\n";
    }
    return static_cast<bool>(out);
}

// ---- previews ----------------------------------------------------------------

sf::Image enlarged(const sf::Image& source, unsigned factor, sf::Color background)
{
    const sf::Vector2u size = source.getSize();
    sf::Image out;
    out.create(size.x * factor, size.y * factor, background);
    for (unsigned y = 0; y < out.getSize().y; ++y)
        for (unsigned x = 0; x < out.getSize().x; ++x) {
            const sf::Color c = source.getPixel(x / factor, y / factor);
            if (c.a != 0)
                out.setPixel(x, y, c);
        }
    return out;
}

void blit(sf::Image& target, const sf::Image& source, int x, int y, TileCell picture)
{
    target.copy(source, static_cast<unsigned>(x), static_cast<unsigned>(y),
        sf::IntRect(picture.x * tileSize, picture.y * tileSize, tileSize, tileSize), true);
}

// The level as the game shows it: sky, tiles, the player where it lands, the sliding cloud.
sf::Image levelPicture(const sf::Image& tileset, const sf::Image& player)
{
    sf::Image scene;
    const LevelMap map = defaultMap();
    scene.create(static_cast<unsigned>(map.width() * tileSize), static_cast<unsigned>(map.height() * tileSize),
        colour::sky);
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x) {
            const Block b = blockAt(map, x, y);
            if (b.picture.x != 0 || b.picture.y != 0)
                blit(scene, tileset, x * tileSize, y * tileSize, b.picture);
        }
    scene.copy(player, 100, 5 * tileSize - 17, sf::IntRect(), true);
    blit(scene, tileset, 200, 0, tile::slider);
    return scene;
}

// The tileset over the sky with a grid, so each cell can be judged where it will be seen.
sf::Image tilesetSheet(const sf::Image& tileset)
{
    constexpr unsigned factor = 4;
    sf::Image sheet = enlarged(tileset, factor, colour::sky);
    for (unsigned y = 0; y < sheet.getSize().y; ++y)
        for (unsigned x = 0; x < sheet.getSize().x; ++x)
            if (x % (tileSize * factor) == 0 || y % (tileSize * factor) == 0)
                sheet.setPixel(x, y, sf::Color(255, 255, 255, 120));
    return sheet;
}

sf::Image playerSheet(const sf::Image& player)
{
    constexpr unsigned factor = 12;
    sf::Image mirrored = player;
    mirrored.flipHorizontally();
    const sf::Image right = enlarged(player, factor, colour::sky), left = enlarged(mirrored, factor, colour::sky);
    sf::Image sheet;
    sheet.create(right.getSize().x * 2 + factor, right.getSize().y, colour::sky);
    sheet.copy(right, 0, 0);
    sheet.copy(left, right.getSize().x + factor, 0);
    return sheet;
}

bool save(const sf::Image& image, const std::string& path)
{
    if (image.saveToFile(path))
        return true;
    std::cerr << "makeart: could not write " << path << "\n";
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: makeart ASSET_FOLDER [PREVIEW_FOLDER]\n";
        return 2;
    }
    const std::string assets = argv[1];
    const sf::Image tileset = paintTileset();
    sf::Image player;
    paintPlayer(player);

    const sf::Image icon = paintIcon(player, 2);
    // 16 and 48 are no whole factor of 32, so those two are drawn at their
    // size; 64 and 128 keep the 32 px icon's pixels, doubled and quadrupled.
    const std::pair<sf::Image, const char*> icons[] = {{paintIcon(player, 1), "icon-16.png"}, {icon, "icon.png"},
        {paintIcon(player, 3), "icon-48.png"}, {enlarged(icon, 2, colour::none), "icon-64.png"},
        {enlarged(icon, 4, colour::none), "icon-128.png"}};

    bool ok = save(tileset, assets + "/tiles.png") && save(player, assets + "/player.png")
        && save(paintFont(), assets + "/font.png");
    for (const auto& [picture, name] : icons)
        ok = ok && save(picture, assets + "/" + name);
    for (const auto& [map, name] : {std::pair{defaultMap(), "Test.txt"}, std::pair{runMap(), "Meadow.txt"}}) {
        if (ok && !writeLevel(map, assets + "/" + name)) {
            std::cerr << "makeart: could not write " << assets << "/" << name << "\n";
            ok = false;
        }
    }
    if (ok && argc == 3) {
        const std::string previews = argv[2];
        ok = save(tilesetSheet(tileset), previews + "/tiles-x4.png")
            && save(playerSheet(player), previews + "/player-x12.png")
            && save(enlarged(icon, 8, colour::none), previews + "/icon-x8.png")
            && save(enlarged(paintFont(), 6, colour::sky), previews + "/font-x6.png")
            && save(levelPicture(tileset, player), previews + "/level.png")
            && save(enlarged(levelPicture(tileset, player), 2, colour::sky), previews + "/level-x2.png");
    }
    return ok ? 0 : 1;
}
