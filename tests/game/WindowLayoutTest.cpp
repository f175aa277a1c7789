#include "game/WindowLayout.h"

#include "game/Palette.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

const sf::Vector2u ourTileset(192, 192);

// The palette docks beside the level once the window is wider than the first
// window and the docked palette; the level's view is what is left of it, and
// the overview sits in that view's bottom-right corner.
TEST(WindowLayout, ThePaletteDocksBesideTheLevelOnlyInAWindowWiderThanTheFirstAndThePalette)
{
    ASSERT_EQ(Palette::dockedWidth(ourTileset), 236) << "the list's 17 characters at scale 2, and two margins";
    struct Case {
        const char* what;
        sf::Vector2u window;
        bool open;
        std::optional<sf::IntRect> dock;
        sf::IntRect level;
    };
    const std::vector<Case> cases = {
        {"the first window, the palette open over it", {640, 480}, true, std::nullopt, {0, 0, 640, 480}},
        {"just as wide as both", {876, 480}, true, std::nullopt, {0, 0, 876, 480}},
        {"a pixel wider", {877, 480}, true, sf::IntRect(641, 0, 236, 480), {0, 0, 641, 480}},
        {"a wide window", {1920, 1050}, true, sf::IntRect(1684, 0, 236, 1050), {0, 0, 1684, 1050}},
        {"a wide window, the palette closed", {1920, 1050}, false, std::nullopt, {0, 0, 1920, 1050}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowLayout layout = WindowLayout::of(c.window, ourTileset, c.open, false, {20, 15});
        EXPECT_EQ(layout.dock, c.dock);
        EXPECT_EQ(layout.level, c.level);
        EXPECT_EQ(WindowLayout::docks(c.window, ourTileset), c.dock.has_value() || (!c.open && c.window.x > 876));
        EXPECT_FALSE(layout.overview);
    }
    // A tileset wider than the dock's room for tiles: the dock is that room and its margins.
    EXPECT_EQ(Palette::dockedWidth({1024, 64}), Palette::dockedTilesWidth + 2 * Palette::margin);
    EXPECT_FALSE(WindowLayout::docks({1056, 600}, {1024, 64}));
    EXPECT_TRUE(WindowLayout::docks({1057, 600}, {1024, 64}));
}

TEST(WindowLayout, TheLevelShowsWhereNoPanelIs)
{
    const WindowLayout layout = WindowLayout::of({1280, 720}, ourTileset, true, true, {120, 30});
    ASSERT_TRUE(layout.dock);
    ASSERT_TRUE(layout.overview);
    struct Case {
        sf::Vector2i pixel;
        bool level;
    };
    const sf::IntRect overview = layout.overview->area();
    for (const Case& c : std::vector<Case>{{{0, 0}, true}, {{1043, 300}, true}, {{1044, 300}, false},
             {{1279, 719}, false}, {{-1, 10}, false}, {{10, 720}, false}, {{overview.left, overview.top}, false},
             {{overview.left - 1, overview.top}, true}, {{overview.left + overview.width, overview.top}, true}}) {
        SCOPED_TRACE(std::to_string(c.pixel.x) + "," + std::to_string(c.pixel.y));
        EXPECT_EQ(layout.showsLevel(c.pixel), c.level);
    }
}

} // namespace
