/*
 * Checks the one-line summary a StatusLine makes of the game's state, as plain values with no
 * window open. The tests fill in a state, call text() and compare the whole string, so the
 * wording, the order of the parts and the "  |  " between them are all fixed here. The static
 * helpers zoomText() and scaleFor() are checked on their own, at the edges of their ranges.
 */
#include "game/StatusLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StatusLine, SaysWhatDiffersFromTheDefaultsAndNothingAtThem)
{
    Brush plank;
    plank.kind = Brush::Kind::Platform;
    plank.tileX = 0;
    plank.tileY = 3;
    Brush pictured; // the default kind with another picture is another brush
    pictured.tileX = 2;
    pictured.tileY = 2;
    Brush eraser;
    eraser.kind = Brush::Kind::Eraser;
    // No tile is set here, so the (4,4) expected for it below is the default brush's tile.
    Brush decoration;
    decoration.kind = Brush::Kind::Decoration;

    struct Case {
        StatusLine state;
        std::string text;
    };
    // The values go by position: palette open, brush, step mode, zoom, then the tool if there is
    // one. Swapping the two bools in StatusLine would still compile but change what these rows
    // mean.
    const std::vector<Case> cases = {
        {{false, Brush(), false, 1}, ""},
        {{true, Brush(), false, 1}, "palette"},
        {{false, Brush(), true, 1}, "step mode"},
        {{false, plank, false, 1}, "brush: platform (0,3)"},
        {{false, pictured, false, 1}, "brush: block (2,2)"},
        {{false, decoration, false, 1}, "brush: decoration (4,4)"},
        {{false, eraser, false, 1}, "brush: eraser"},
        {{false, Brush(), false, 0.5f}, "zoom 1/2"},
        {{false, plank, true, 0.5f}, "step mode  |  brush: platform (0,3)  |  zoom 1/2"},
        {{true, eraser, true, 2}, "palette  |  step mode  |  brush: eraser  |  zoom 2"},
        {{false, Brush(), false, 1, "fill"}, "tool: fill"},
        {{true, plank, false, 0.25f, "fill"}, "palette  |  brush: platform (0,3)  |  tool: fill  |  zoom 1/4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.state.text(), c.text);
    }
}

// Where the cursor is comes after the tool and before the zoom; the far
// zooms say their fraction as the near ones do.
TEST(StatusLine, SaysTheCursorsCellAfterTheTool)
{
    StatusLine line{false, Brush(), false, 1.0f / 512, "fill"};
    line.cell = sf::Vector2i(12, 7);
    EXPECT_EQ(line.text(), "tool: fill  |  cell 12,7  |  zoom 1/512");
    line.tool = "";
    line.zoom = 1;
    // Column 0 is a real cell and must be shown; only an unset cell, as after reset() below,
    // leaves the part out.
    line.cell = sf::Vector2i(0, 4095);
    EXPECT_EQ(line.text(), "cell 0,4095");
    line.cell.reset();
    EXPECT_EQ(line.text(), "");
}

TEST(StatusLine, ZoomAsAFraction)
{
    struct Case {
        float zoom;
        const char* text;
    };
    // A zoom of 0 has no fraction to name, so it reads "?".
    for (const Case& c : std::vector<Case>{{4, "4"}, {2, "2"}, {1, "1"}, {0.5f, "1/2"}, {0.25f, "1/4"}, {1.0f / 8, "1/8"}, {1.0f / 1024, "1/1024"}, {0, "?"}}) {
        SCOPED_TRACE(c.zoom);
        EXPECT_EQ(StatusLine::zoomText(c.zoom), c.text);
    }
}

TEST(StatusLine, TheFontIsDrawnTwiceItsSizeWhenTheLineFits)
{
    // At scale 2 a character is 12 pixels, and the line keeps 8 pixels free at each end.
    EXPECT_EQ(StatusLine::scaleFor(std::string(52, 'x'), 640), 2);
    // 52 characters take 52 * 12 + 2 * 8 = 640 pixels and just fit; a 53rd makes it 652, so the
    // scale drops to 1.
    EXPECT_EQ(StatusLine::scaleFor(std::string(53, 'x'), 640), 1);
    EXPECT_EQ(StatusLine::scaleFor("palette  |  step mode  |  brush: decoration (4,4)  |  zoom 1/4", 640), 1);
}

} // namespace

namespace {

TEST(StatusLine, SaysTheSoundIsMutedAndTheGhostHiddenBeforeANote)
{
    // With `more`, parts from both ends of the line are set too, which shows that the two flags
    // come after the zoom and before the note.
    const auto with = [](bool muted, bool ghostHidden, bool more) {
        StatusLine state;
        state.muted = muted;
        state.ghostHidden = ghostHidden;
        if (more) {
            state.paletteOpen = true;
            state.zoom = 0.5f;
            state.note = "a note";
        }
        return state;
    };
    struct Case {
        StatusLine state;
        std::string text;
    };
    const std::vector<Case> cases = {
        {with(true, false, false), "muted"},
        {with(false, true, false), "ghost hidden"},
        {with(true, true, true), "palette  |  zoom 1/2  |  muted  |  ghost hidden  |  a note"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.state.text(), c.text);
}

} // namespace
