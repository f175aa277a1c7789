#include "game/PanelGestures.h"

#include "doubles/FakeClipboard.h"
#include "doubles/FakeInput.h"
#include "editor/LevelDocument.h"
#include "game/WindowLayout.h"
#include "level/LevelExpectations.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

sf::Event mouseEvent(sf::Event::EventType type, sf::Vector2i at, sf::Mouse::Button button = sf::Mouse::Left)
{
    sf::Event event{};
    event.type = type;
    if (type == sf::Event::MouseMoved)
        event.mouseMove = sf::Event::MouseMoveEvent{at.x, at.y};
    else
        event.mouseButton = sf::Event::MouseButtonEvent{button, at.x, at.y};
    return event;
}

// The gestures on a window of 1280 x 720, the palette docked at its right
// (our tileset, shown at its size from 1060,16) and the overview of a level
// of 120 x 30 cells in the level view's corner.
class PanelGesturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Level made;
        made.newLevel(120, 30);
        document.replace(made);
        camera.setLevelSize({120 * 32, 30 * 32});
        layout = WindowLayout::of({1280, 720}, {192, 192}, true, true, {120, 30});
        ASSERT_TRUE(layout.dock && layout.overview);
        camera.setWindowSize({layout.level.width, layout.level.height});
        palette = Palette::docked(*layout.dock, {192, 192});
        ASSERT_EQ(palette->origin(), sf::Vector2f(1060, 16));
    }

    bool send(sf::Event::EventType type, sf::Vector2i at, sf::Mouse::Button button = sf::Mouse::Left)
    {
        return gestures.handleEvent(mouseEvent(type, at, button), palette, layout.overview, editor, camera);
    }
    // The middle of a tile of the docked palette.
    static sf::Vector2i tile(int x, int y) { return {1060 + 32 * x + 16, 16 + 32 * y + 16}; }

    std::ostringstream out;
    Level level;
    LevelDocument document{level, out};
    FakeClipboard clipboard;
    EditorSession editor{document, clipboard};
    Camera camera;
    WindowLayout layout;
    std::optional<Palette> palette;
    PanelGestures gestures;
};

TEST_F(PanelGesturesTest, AClickOnATilePicksItAndTheBrushStaysTheBrush)
{
    EXPECT_TRUE(send(sf::Event::MouseButtonPressed, tile(2, 3)));
    EXPECT_EQ(sf::Vector2i(editor.brush.tileX, editor.brush.tileY), sf::Vector2i(2, 3));
    EXPECT_EQ(gestures.draggedTiles(), sf::IntRect(2, 3, 1, 1));
    EXPECT_TRUE(send(sf::Event::MouseButtonReleased, tile(2, 3)));
    EXPECT_EQ(editor.leftTool(), EditorTools::LeftTool::Brush);
    EXPECT_EQ(gestures.draggedTiles(), std::nullopt);
    EXPECT_EQ(out.str(), "");
}

// A drag over several tiles picks them as a stamp at the release, whichever
// way it goes; past the tiles' edge it stops at the last tile.
TEST_F(PanelGesturesTest, ADragOverSeveralTilesPicksThemAsAStamp)
{
    struct Case {
        const char* what;
        sf::Vector2i from;
        std::vector<sf::Vector2i> path; // window pixels
        sf::IntRect tiles;
        Brush::Kind brush;
        LevelBlock cell; // each cell of the stamp but for its tile
    };
    const LevelBlock platform("Platform", 0, 0, false, true);
    const LevelBlock block("Block", 0, 0, true, false);
    const std::vector<Case> cases = {
        {"two by two, down and right", {0, 0}, {tile(1, 0), tile(1, 1)}, {0, 0, 2, 2}, Brush::Kind::Platform, platform},
        {"up and left", {4, 5}, {tile(3, 4)}, {3, 4, 2, 2}, Brush::Kind::Platform, platform},
        // Kinds that paint no picture of the maker's own make a stamp of blocks with the tiles picked.
        {"a row, the eraser the brush", {1, 3}, {tile(2, 3), tile(3, 3)}, {1, 3, 3, 1}, Brush::Kind::Eraser, block},
        {"past the tiles' right edge, a walker the brush", {4, 1}, {{1279, tile(4, 1).y}}, {4, 1, 2, 1},
            BrushKind::named("walker"), block},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor.brush.kind = c.brush;
        ASSERT_TRUE(send(sf::Event::MouseButtonPressed, tile(c.from.x, c.from.y)));
        for (const sf::Vector2i at : c.path)
            EXPECT_TRUE(send(sf::Event::MouseMoved, at));
        EXPECT_EQ(gestures.draggedTiles(), c.tiles);
        out.str("");
        EXPECT_TRUE(send(sf::Event::MouseButtonReleased, c.path.back()));
        ASSERT_EQ(editor.leftTool(), EditorTools::LeftTool::Stamp);
        ASSERT_TRUE(editor.stamp());
        EXPECT_EQ(out.str(), "Stamp of " + std::to_string(c.tiles.width) + " x " + std::to_string(c.tiles.height)
                + " cells: a left click puts them down, Escape ends it\n");
        const CellClip& cells = *editor.stamp();
        ASSERT_EQ(cells.size(), sf::Vector2i(c.tiles.width, c.tiles.height));
        for (int y = 0; y < c.tiles.height; ++y)
            for (int x = 0; x < c.tiles.width; ++x)
                EXPECT_PRED2(sameBlock, cells.at(x, y),
                    LevelBlock(c.cell.name, c.tiles.left + x, c.tiles.top + y, c.cell.solid, c.cell.platform));
        EXPECT_EQ(gestures.stampTiles(editor), c.tiles);
        editor.handleKey(keyPress(sf::Keyboard::Escape).key);
        EXPECT_EQ(gestures.stampTiles(editor), std::nullopt) << "the stamp ended";
    }
}

// A press on the overview moves the view there and a drag keeps moving it;
// other presses on a panel are the panel's, and one on the level is not.
TEST_F(PanelGesturesTest, APressOnTheOverviewMovesTheViewThereAndNoPanelPressIsTheLevels)
{
    const sf::IntRect overview = layout.overview->area(); // two pixels a cell
    ASSERT_EQ(overview, sf::IntRect(796, 620, 240, 60));
    EXPECT_TRUE(send(sf::Event::MouseButtonPressed, {overview.left + 120, overview.top + 30}));
    // The pixel's middle is the level's point (1928, 488): the middle of the view of 1044 x 720.
    EXPECT_EQ(camera.scroll(), sf::Vector2i(1928 - 522, 488 - 360));
    EXPECT_TRUE(camera.hasMoved());
    EXPECT_TRUE(send(sf::Event::MouseMoved, {overview.left + 160, overview.top + 30}));
    EXPECT_EQ(camera.scroll(), sf::Vector2i(2568 - 522, 488 - 360));
    EXPECT_TRUE(send(sf::Event::MouseButtonReleased, {overview.left + 160, overview.top + 30}));
    EXPECT_FALSE(send(sf::Event::MouseMoved, {overview.left + 10, overview.top + 15})) << "the drag ended";

    struct Case {
        const char* what;
        sf::Vector2i at;
        sf::Mouse::Button button;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"the level", {300, 300}, sf::Mouse::Left, false},
        {"the level, the right button", {300, 300}, sf::Mouse::Right, false},
        {"the docked palette, below its tiles", {1100, 600}, sf::Mouse::Left, true},
        {"the docked palette, the right button", tile(1, 1), sf::Mouse::Right, true},
        {"the overview, the middle button", {overview.left + 5, overview.top + 5}, sf::Mouse::Middle, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const sf::Vector2i before = camera.scroll();
        EXPECT_EQ(send(sf::Event::MouseButtonPressed, c.at, c.button), c.taken);
        EXPECT_EQ(send(sf::Event::MouseButtonReleased, c.at, c.button), c.taken);
        EXPECT_EQ(camera.scroll(), before);
    }
}

// Over the level the palette takes a left press on its tiles only, as it
// always did, and the overview under it nothing.
TEST_F(PanelGesturesTest, ThePaletteOverTheLevelTakesOnlyALeftPressOnItsTiles)
{
    const WindowLayout first = WindowLayout::of({640, 480}, {192, 192}, true, true, {120, 30});
    const std::optional<Palette> over = Palette({640, 480}, {192, 192});
    const auto sendTo = [&](sf::Event::EventType type, sf::Vector2i at, sf::Mouse::Button button) {
        return gestures.handleEvent(mouseEvent(type, at, button), over, first.overview, editor, camera);
    };
    EXPECT_TRUE(sendTo(sf::Event::MouseButtonPressed, {16 + 64 + 10, 16 + 10}, sf::Mouse::Left));
    EXPECT_EQ(sf::Vector2i(editor.brush.tileX, editor.brush.tileY), sf::Vector2i(1, 0));
    EXPECT_TRUE(sendTo(sf::Event::MouseButtonReleased, {16 + 64 + 10, 16 + 10}, sf::Mouse::Left));
    EXPECT_FALSE(sendTo(sf::Event::MouseButtonPressed, {16 + 64 + 10, 16 + 10}, sf::Mouse::Middle))
        << "the middle button drags the view, over the palette too";
    EXPECT_FALSE(sendTo(sf::Event::MouseButtonReleased, {16 + 64 + 10, 16 + 10}, sf::Mouse::Middle));
    const sf::IntRect overview = first.overview->area();
    EXPECT_FALSE(sendTo(sf::Event::MouseButtonPressed, {overview.left + 2, overview.top + 2}, sf::Mouse::Left));
    EXPECT_FALSE(camera.hasMoved());
}

} // namespace
