/*
 * Checks how the camera chooses the part of a level the window shows, by following the player,
 * panning, dragging, zooming, fitting or resizing. The scroll expected throughout is in window
 * pixels while level sizes and player positions are in world pixels, so a level wider than the
 * window at its zoom scrolls up to its width times the zoom, less the window's width. cameraAt
 * brings a camera to a known zoom and scroll through its public calls, and the event builders
 * below it feed handleEvent as SFML would. Once the user moves the view, follow leaves it alone
 * until resumeFollowing, so tests that need following again call that first.
 */
#include "game/Camera.h"
#include "game/CameraChecks.h"
#include "game/StatusLine.h"

#include <SFML/Window/Event.hpp>

#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <string>
#include <vector>

namespace {

// 120 x 30 cells: wider and taller than the 640 x 480 window.
const sf::Vector2i largeLevel(3840, 960);

// A camera on `level` at zoom `zoom`, showing `scroll`, as a user leaves it
// who zooms with the wheel at the window's corner and then pans.
Camera cameraAt(sf::Vector2i level, float zoom, sf::Vector2i scroll)
{
    // The level goes in first because the pan at the end is clamped to it.
    Camera camera;
    camera.setLevelSize(level);
    // The counter ends the loop for a zoom that is not among Camera::zooms, which would otherwise
    // never be reached. Callers check the zoom or scroll they got where a case depends on it.
    int notches = 0;
    // Comparing floats for equality works here because the steps are powers of two, which a float
    // holds exactly.
    while (camera.zoom() != zoom && notches++ < static_cast<int>(std::size(Camera::zooms)))
        camera.zoomAt({0, 0}, camera.zoom() < zoom ? 1 : -1);
    // panBy takes a distance, hence the difference from wherever the zooming left the scroll. A
    // target outside the level is not reached: the pan stops at the edge.
    camera.panBy(scroll - camera.scroll());
    return camera;
}

// Builds a press or release of the middle button unless another is named, as the test of the other
// buttons does. The type passed must be one of the two button events, since only mouseButton is
// filled in.
sf::Event middleButton(sf::Event::EventType type, sf::Vector2i at, sf::Mouse::Button button = sf::Mouse::Middle)
{
    sf::Event event;
    event.type = type;
    event.mouseButton = sf::Event::MouseButtonEvent{button, at.x, at.y};
    return event;
}

// A move event holds a position and no buttons, so a drag shows only through the press sent before
// it.
sf::Event mouseMove(sf::Vector2i to)
{
    sf::Event event;
    event.type = sf::Event::MouseMoved;
    event.mouseMove = sf::Event::MouseMoveEvent{to.x, to.y};
    return event;
}

// SFML gives the turn as a float, positive away from the user, together with the cursor's
// position, which the zoom is centred on.
sf::Event wheel(float delta, sf::Vector2i at, sf::Mouse::Wheel which = sf::Mouse::VerticalWheel)
{
    sf::Event event;
    event.type = sf::Event::MouseWheelScrolled;
    event.mouseWheelScroll = sf::Event::MouseWheelScrollEvent{which, delta, at.x, at.y};
    return event;
}

// The player's centre times the zoom gives its place in the scaled level, and the scroll changes
// only as far as the dead zone's nearest edge requires. At zoom 2 a centre of 500 lies at 1000,
// and 1000 - 427 = 573. Clamping comes after: 3830 - 427 = 3403 becomes 3840 - 640 = 3200.
TEST(CameraTest, FollowsThePlayersCentreThroughTheDeadZoneAndStaysInsideTheLevel)
{
    // The dead zone is window columns 213 to 427 and rows 160 to 320.
    struct Case {
        const char* what;
        sf::Vector2i level;
        float zoom;
        // The scroll before following, in window pixels; it decides which edge of the dead zone is
        // met. From 1000, a player at 1100 is in window column 100, left of 213, so the scroll
        // becomes 1100 - 213 = 887.
        sf::Vector2i from;
        sf::Vector2f centre;
        // Whole pixels, rounded so that the player ends inside the dead zone: 500.5 - 427 = 73.5
        // gives 74, while on the left 1100.5 - 213 = 887.5 gives 887.
        sf::Vector2i scroll;
    };
    const std::vector<Case> cases = {
        {"inside the dead zone: no move", largeLevel, 1, {0, 0}, {300, 200}, {0, 0}},
        {"on its right edge: no move", largeLevel, 1, {0, 0}, {427, 320}, {0, 0}},
        {"right of it: just enough to bring it back", largeLevel, 1, {0, 0}, {500, 200}, {73, 0}},
        {"below it", largeLevel, 1, {0, 0}, {300, 400}, {0, 80}},
        {"a fraction right of it: a whole pixel more", largeLevel, 1, {0, 0}, {500.5f, 200}, {74, 0}},
        {"left of it", largeLevel, 1, {1000, 400}, {1100, 420}, {887, 260}},
        {"a fraction left of it: a whole pixel more", largeLevel, 1, {1000, 0}, {1100.5f, 200}, {887, 0}},
        {"at the left edge of the level", largeLevel, 1, {300, 0}, {5, 200}, {0, 0}},
        {"at the right edge", largeLevel, 1, {0, 0}, {3830, 200}, {3200, 0}},
        {"at the top edge", largeLevel, 1, {0, 300}, {300, -100}, {0, 0}},
        {"at the bottom edge", largeLevel, 1, {0, 0}, {300, 950}, {0, 480}},
        {"far beyond the bottom, falling", largeLevel, 1, {0, 0}, {300, 1.0e9f}, {0, 480}},
        {"a level as high as the window stays at 0", {3840, 480}, 1, {0, 0}, {300, 470}, {0, 0}},
        {"a level lower than the window stays at 0", {3840, 320}, 1, {0, 0}, {500, 300}, {73, 0}},
        {"a level narrower than the window stays at 0", {320, 960}, 1, {0, 0}, {300, 400}, {0, 80}},
        {"the level of the window never moves", {640, 480}, 1, {0, 0}, {630, 470}, {0, 0}},
        {"zoom 2 follows in window pixels", largeLevel, 2, {0, 0}, {500, 200}, {573, 80}},
        {"zoom 2 at the far corner", largeLevel, 2, {0, 0}, {3839, 959}, {7040, 1440}},
        {"zoom 1/2: as high as the window", largeLevel, 0.5f, {0, 0}, {2000, 900}, {573, 0}},
        {"zoom 1/4: lower than the window, centred", largeLevel, 0.25f, {0, 0}, {3000, 900}, {320, -120}},
        {"zoom 1/2, smaller both ways: centred", {640, 480}, 0.5f, {0, 0}, {600, 400}, {-160, -120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Camera camera = cameraAt(c.level, c.zoom, c.from);
        ASSERT_EQ(camera.zoom(), c.zoom);
        // cameraAt has panned, which stops following; without this call follow would leave the
        // scroll as it is.
        camera.resumeFollowing();
        camera.follow(c.centre);
        EXPECT_EQ(camera.scroll(), c.scroll);
    }
}

// The limits are those of the scaled level: at zoom 1/2 the large level is 1920 x 480, so the
// scroll ends at 1920 - 640 = 1280 across and stays 0 down. At zoom 1/4 it is 240 high, less than
// the window, and is held at (240 - 480) / 2 = -120. Pans near the ends of int must reach an edge
// too, not wrap round.
TEST(CameraTest, PanningStopsAtEveryEdgeOfTheLevel)
{
    struct Case {
        const char* what;
        sf::Vector2i level;
        float zoom;
        sf::Vector2i pan;
        sf::Vector2i scroll;
    };
    const std::vector<Case> cases = {
        {"inside", largeLevel, 1, {100, 50}, {100, 50}},
        {"past the left and top", largeLevel, 1, {-100, -50}, {0, 0}},
        {"past the right and bottom", largeLevel, 1, {5000, 5000}, {3200, 480}},
        {"up to the right and bottom exactly", largeLevel, 1, {3200, 480}, {3200, 480}},
        {"zoom 2, past the right and bottom", largeLevel, 2, {99999, 99999}, {7040, 1440}},
        {"zoom 1/2, past the right; as high as the window", largeLevel, 0.5f, {99999, 99999}, {1280, 0}},
        {"zoom 1/4, lower than the window: centred whatever the pan", largeLevel, 0.25f, {-500, 500}, {0, -120}},
        {"a fitting level at zoom 1 does not move", {640, 480}, 1, {30, 30}, {0, 0}},
        {"the largest level, its far corner", {131072, 131072}, 2, {INT_MAX / 2, INT_MAX / 2}, {261504, 261664}},
        {"no level", {0, 0}, 1, {10, 10}, {0, 0}},
        {"the farthest pan there is", largeLevel, 1, {INT_MAX, INT_MIN}, {3200, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Camera camera = cameraAt(c.level, c.zoom, {0, 0});
        camera.panBy(c.pan);
        EXPECT_EQ(camera.scroll(), c.scroll);
        // A pan ends following even where the level leaves no room to move, as in the fitting
        // level's case.
        EXPECT_FALSE(followsThePlayer(camera));
    }
}

// A level exactly as large as the window still counts as fitting; one cell more on either axis
// does not.
TEST(CameraTest, IsInUseOnlyForALevelLargerThanTheWindowOrOnceMovedByTheUser)
{
    struct Case {
        const char* what;
        sf::Vector2i level;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*action)(Camera&);
        bool inUse;
    };
    const std::vector<Case> cases = {
        {"a level that fits", {640, 480}, [](Camera&) {}, false},
        {"a level that fits, the player followed", {640, 480}, [](Camera& c) { c.follow({630, 470}); }, false},
        {"a wider level", {672, 480}, [](Camera&) {}, true},
        {"a taller level", {640, 512}, [](Camera&) {}, true},
        {"a fitting level, panned", {640, 480}, [](Camera& c) { c.panBy({1, 0}); }, true},
        {"a fitting level, zoomed", {640, 480}, [](Camera& c) { c.zoomAt({0, 0}, -1); }, true},
        {"a fitting level, a notch beyond zoom 2", {640, 480},
            [](Camera& c) {
                // In and out again ends at zoom 1 with the scroll at 0, yet the camera stays in
                // use: what counts is that the user moved it, not how the view looks now.
                c.zoomAt({0, 0}, 1);
                c.zoomAt({0, 0}, -1);
            },
            true},
        {"a fitting level, a middle click without a move", {640, 480},
            [](Camera& c) {
                // A press alone must not count as moving the view; only a pointer move while the
                // button is held would.
                c.handleEvent(middleButton(sf::Event::MouseButtonPressed, {5, 5}));
                c.handleEvent(middleButton(sf::Event::MouseButtonReleased, {5, 5}));
            },
            false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Not made with cameraAt, whose pan is one of the very things that put a camera in use.
        Camera camera;
        camera.setLevelSize(c.level);
        c.action(camera);
        EXPECT_EQ(camera.inUse(), c.inUse);
    }
}

// The new scroll is (scroll + cursor) times the ratio of the zooms, less the cursor, then clamped.
// Zooming in from 1000 at cursor 320 gives 1320 * 2 - 320 = 2320. Zooming out from 200 at cursor
// 240 gives 440 / 2 - 240 = -20, which becomes 0 because the level is then just as high as the
// window.
TEST(CameraTest, TheWheelZoomsInStepsOfTwoAroundTheCursor)
{
    struct Case {
        const char* what;
        float zoom;
        sf::Vector2i from;
        sf::Vector2i cursor;
        // Only the sign matters: 0.25 makes a full step, as 1 does, and 0 makes none.
        float delta;
        sf::Mouse::Wheel wheel;
        float zoomAfter;
        sf::Vector2i scroll;
    };
    const std::vector<Case> cases = {
        {"away from the user zooms in", 1, {1000, 200}, {320, 240}, 1, sf::Mouse::VerticalWheel, 2, {2320, 640}},
        {"towards the user zooms out", 1, {1000, 200}, {320, 240}, -1, sf::Mouse::VerticalWheel, 0.5f, {340, 0}},
        {"around another cursor", 1, {1000, 200}, {0, 0}, -1, sf::Mouse::VerticalWheel, 0.5f, {500, 0}},
        {"from 1/2 to 1/4, centred where the level is lower", 0.5f, {500, 0}, {100, 100}, -1,
            sf::Mouse::VerticalWheel, 0.25f, {200, -120}},
        {"from 1/2 to 1/4, a half pixel rounds up", 0.5f, {501, 0}, {100, 100}, -1,
            sf::Mouse::VerticalWheel, 0.25f, {201, -120}},
        {"from 2 to 1, clamped at the top", 2, {2000, 400}, {640, 480}, -1, sf::Mouse::VerticalWheel, 1, {680, 0}},
        {"nothing closer than 2", 2, {2000, 400}, {300, 300}, 1, sf::Mouse::VerticalWheel, 2, {2000, 400}},
        {"from 1/4 on to 1/8, where the whole level fits: centred", 0.25f, {300, -120}, {300, 300}, -1,
            sf::Mouse::VerticalWheel, 0.125f, {-80, -180}},
        {"nothing further than 1/1024", 1.0f / 1024, {-318, -240}, {300, 300}, -1, sf::Mouse::VerticalWheel,
            1.0f / 1024, {-318, -240}},
        {"one step whatever the notch's size", 1, {1000, 200}, {320, 240}, 0.25f,
            sf::Mouse::VerticalWheel, 2, {2320, 640}},
        {"no step for no turn", 1, {1000, 200}, {320, 240}, 0, sf::Mouse::VerticalWheel, 1, {1000, 200}},
        {"the horizontal wheel does nothing", 1, {1000, 200}, {320, 240}, 1, sf::Mouse::HorizontalWheel, 1,
            {1000, 200}},
        {"zooming out at the right edge stays inside", 1, {3200, 0}, {0, 0}, -1,
            sf::Mouse::VerticalWheel, 0.5f, {1280, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Camera camera = cameraAt(largeLevel, c.zoom, c.from);
        // Guards the table itself: a start the clamp does not allow would quietly test another
        // case.
        ASSERT_EQ(camera.scroll(), c.from);
        camera.handleEvent(wheel(c.delta, c.cursor, c.wheel));
        EXPECT_EQ(camera.zoom(), c.zoomAfter);
        EXPECT_EQ(camera.scroll(), c.scroll);
    }
}

TEST(CameraTest, ZoomingKeepsTheWorldPointUnderTheCursor)
{
    // A level large enough at every zoom that no edge stops the view.
    Camera camera = cameraAt({131072, 131072}, 1, {1000, 1000});
    // Cursor and scroll add up to (1320, 1120), which divides by 4 without remainder. Down to zoom
    // 1/4, the furthest these notches go, no scroll needs rounding, so the world point can be
    // compared exactly.
    const sf::Vector2i cursor(320, 120);
    const sf::Vector2f before = camera.worldPoint(cursor);
    // Goes to 2, down through 1 and 1/2 to 1/4, and back up to 2, so an error that builds up from
    // step to step would show.
    for (const int notches : {1, -1, -1, -1, 1, 1, 1}) {
        camera.zoomAt(cursor, notches);
        EXPECT_EQ(camera.worldPoint(cursor), before) << "at zoom " << StatusLine::zoomText(camera.zoom());
    }
}

// A larger window shows more of the level at the same zoom: the view keeps
// its top-left corner where the level allows, a level the window holds whole
// needs no view of its own, and the dead zone is the new window's middle third.
TEST(CameraTest, AWindowOfAnotherSizeShowsMoreOrLessOfTheLevelAtTheSameZoom)
{
    // Resizing clamps the scroll again for the new window: 3000 across becomes 3840 - 1280 = 2560,
    // and 400 down becomes 960 - 720 = 240. A smaller window only widens the range, so its scroll
    // is kept.
    struct Case {
        const char* what;
        sf::Vector2i level;
        sf::Vector2i scroll; // at 640 x 480, zoom 1
        sf::Vector2i window;
        sf::Vector2i scrollAfter;
        bool inUse;
    };
    const std::vector<Case> cases = {
        {"larger, the corner kept", largeLevel, {1000, 200}, {1280, 720}, {1000, 200}, true},
        {"larger, the right edge reached", largeLevel, {3000, 400}, {1280, 720}, {2560, 240}, true},
        {"larger than the whole level", largeLevel, {3000, 400}, {3840, 960}, {0, 0}, false},
        {"larger still: the level at its corner", largeLevel, {3000, 400}, {4000, 1200}, {0, 0}, false},
        {"smaller", largeLevel, {3000, 400}, {320, 240}, {3000, 400}, true},
        {"a level of the first window, in a larger one", {640, 480}, {0, 0}, {1280, 720}, {0, 0}, false},
        {"a level of the first window, in a smaller one", {640, 480}, {0, 0}, {320, 240}, {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Camera camera = cameraAt(c.level, 1, c.scroll);
        camera.setWindowSize(c.window);
        EXPECT_EQ(camera.windowPixels(), c.window);
        EXPECT_EQ(camera.scroll(), c.scrollAfter);
        // Never panned or zoomed: a view of its own only for a level larger than the window.
        Camera still;
        // The level fits or not by the window set last, so inUse is asked only after both sizes
        // are in.
        still.setLevelSize(c.level);
        still.setWindowSize(c.window);
        EXPECT_EQ(still.inUse(), c.inUse);
    }
    // Following in a window of 1280 x 720: the dead zone is its middle third.
    Camera camera;
    // The third is rounded down and taken off both sides: 1280 / 3 gives 426, so the zone ends at
    // column 1280 - 426 = 854, and 900 - 854 = 46. Row 300 lies within 240 to 480, so nothing
    // moves down until the second call, where 600 - 480 = 120.
    camera.setLevelSize(largeLevel);
    camera.setWindowSize({1280, 720});
    camera.follow({900, 300});
    EXPECT_EQ(camera.scroll(), sf::Vector2i(46, 0));
    camera.follow({1000, 600});
    EXPECT_EQ(camera.scroll(), sf::Vector2i(146, 120));
}

// The fit key: the largest zoom at which the whole level fits the window,
// and the level in the window's middle; centreOn puts a world point there.
TEST(CameraTest, FittingTheLevelTakesTheLargestZoomItFitsAtAndCentresIt)
{
    // The tighter axis decides: the large level needs 640 / 3840 = 1/6 across and 1/2 down, and
    // the largest step within 1/6 is 1/8. It then measures 480 x 120 and sits at (480 - 640) / 2 =
    // -80 and (120 - 480) / 2 = -180. A tiny or empty level stops at zoom 2, the closest step.
    struct Case {
        const char* what;
        sf::Vector2i level;
        sf::Vector2i window;
        float zoom;
        sf::Vector2i scroll;
    };
    const std::vector<Case> cases = {
        {"the largest level in the first window", {131072, 131072}, {640, 480}, 1.0f / 512, {-192, -112}},
        {"the largest level in the smallest window", {131072, 131072}, {320, 240}, 1.0f / 1024, {-96, -56}},
        {"the largest level on a wide screen", {131072, 131072}, {1920, 1080}, 1.0f / 128, {-448, -28}},
        {"120 x 30 cells", largeLevel, {640, 480}, 1.0f / 8, {-80, -180}},
        {"the first window's level: zoom 1, at the corner", {640, 480}, {640, 480}, 1, {0, 0}},
        {"the first window's level in a larger window", {640, 480}, {1280, 960}, 2, {0, 0}},
        {"a level of a cell", {32, 32}, {640, 480}, 2, {-288, -208}},
        {"a level of no cells", {0, 0}, {640, 480}, 2, {-320, -240}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts zoomed out and scrolled away, so both the zoom and the scroll expected must come
        // from fitLevel, which needs the window and the level set before it.
        Camera camera = cameraAt(largeLevel, 0.5f, {700, 100});
        camera.setWindowSize(c.window);
        camera.setLevelSize(c.level);
        camera.fitLevel();
        EXPECT_EQ(camera.zoom(), c.zoom);
        EXPECT_EQ(camera.scroll(), c.scroll);
        // Holds even for the level that ends at zoom 1 and scroll 0, where a fresh camera would be
        // as well.
        EXPECT_TRUE(camera.hasMoved());
        // It stays where it was put: following waits for the player's keys.
        camera.follow({100, 100});
        EXPECT_EQ(camera.scroll(), c.scroll);
    }

    Camera camera;
    camera.setLevelSize(largeLevel);
    // Half the window is taken off the scaled point: 1000 - 320 = 680 and 500 - 240 = 260. The
    // next point would give 100 - 320 = -220 and is clamped to 0.
    camera.centreOn({1000, 500});
    EXPECT_EQ(camera.scroll(), sf::Vector2i(680, 260));
    camera.centreOn({100, 100});
    EXPECT_EQ(camera.scroll(), sf::Vector2i(0, 0)) << "no further than the level's corner";
    camera.zoomAt({0, 0}, -1);
    // At zoom 1/2 the point is at 1900 across, and 1900 - 320 = 1580 is cut to 1920 - 640 = 1280.
    camera.centreOn({3800, 900});
    EXPECT_EQ(camera.scroll(), sf::Vector2i(1280, 0)) << "at zoom 1/2, no further than the level's far edge";
}

// Walks the steps from the closest to the furthest, comparing the zoom and its text on the status
// line. Twelve values are recorded; the last step out is taken at 1/1024 and changes nothing.
TEST(CameraTest, ZoomSteps)
{
    Camera camera;
    std::vector<std::string> texts;
    std::vector<float> zooms;
    camera.zoomAt({0, 0}, 1);
    for (int step = 0; step < 12; ++step) {
        texts.push_back(StatusLine::zoomText(camera.zoom()));
        zooms.push_back(camera.zoom());
        camera.zoomAt({0, 0}, -1);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"2", "1", "1/2", "1/4", "1/8", "1/16", "1/32", "1/64", "1/128", "1/256",
                         "1/512", "1/1024"}));
    EXPECT_EQ(zooms, (std::vector<float>{2, 1, 0.5f, 0.25f, 0.125f, 0.0625f, 0.03125f, 0.015625f, 0.0078125f,
                         0.00390625f, 0.001953125f, 0.0009765625f}));
    // Notch counts at the ends of int have to stop at the first or last step. Adding them to a
    // position in the list, or negating INT_MIN, would overflow if done before limiting them.
    camera.zoomAt({0, 0}, INT_MAX);
    EXPECT_EQ(camera.zoom(), 2.0f);
    camera.zoomAt({0, 0}, INT_MIN);
    EXPECT_EQ(camera.zoom(), 1.0f / 1024);
}

TEST(CameraTest, AMiddleDragMovesThePictureWithThePointerAndLeavesItThere)
{
    Camera camera = cameraAt(largeLevel, 1, {1000, 200});
    // Following is switched on first, so that the check after the first move shows the drag itself
    // switching it off.
    camera.resumeFollowing();
    camera.handleEvent(middleButton(sf::Event::MouseButtonPressed, {300, 200}));
    camera.handleEvent(mouseMove({250, 180}));
    EXPECT_EQ(camera.scroll(), sf::Vector2i(1050, 220)); // the picture went 50 left and 20 up with the pointer
    EXPECT_FALSE(followsThePlayer(camera));
    camera.handleEvent(mouseMove({400, 300}));
    EXPECT_EQ(camera.scroll(), sf::Vector2i(900, 100));

    // Past the top edge and back: the grabbed point is under the pointer again.
    camera.handleEvent(mouseMove({400, 500}));
    // The pointer is 300 below where it was pressed, which asks for 200 - 300 = -100 and stops at
    // 0.
    EXPECT_EQ(camera.scroll(), sf::Vector2i(900, 0));
    camera.handleEvent(mouseMove({400, 300}));
    // The scroll must be worked out from the press, 200 - 100 = 100. Adding each move to the
    // clamped scroll would give 0 + 200 = 200 instead, and the picture would slip from under the
    // pointer.
    EXPECT_EQ(camera.scroll(), sf::Vector2i(900, 100));

    camera.handleEvent(middleButton(sf::Event::MouseButtonReleased, {400, 300}));
    // After the release a move must not pan any more; the scroll is checked below, together with
    // the follow that is ignored.
    camera.handleEvent(mouseMove({0, 0}));
    camera.follow({3000, 900}); // not following until told so
    EXPECT_EQ(camera.scroll(), sf::Vector2i(900, 100));

    camera.resumeFollowing();
    camera.follow({3000, 900});
    // 3000 - 427 = 2573 across; down, 900 - 320 = 580 is past the level's end and becomes 480.
    EXPECT_EQ(camera.scroll(), sf::Vector2i(2573, 480));
}

// The same movement with the middle button would have scrolled to (1050, 220). Each button is
// released before the next is pressed, so the rounds stay separate.
TEST(CameraTest, OtherButtonsDoNotDrag)
{
    Camera camera = cameraAt(largeLevel, 1, {1000, 200});
    for (const sf::Mouse::Button button : {sf::Mouse::Left, sf::Mouse::Right, sf::Mouse::XButton1}) {
        camera.handleEvent(middleButton(sf::Event::MouseButtonPressed, {300, 200}, button));
        camera.handleEvent(mouseMove({250, 180}));
        camera.handleEvent(middleButton(sf::Event::MouseButtonReleased, {250, 180}, button));
    }
    EXPECT_EQ(camera.scroll(), sf::Vector2i(1000, 200));
}

// The zoom changes the scroll under the held pointer, (1000 + 300) * 2 - 300 = 2300, so the drag
// has to go on from there. Reckoned from the scroll at the press, the 10 pixels to the left would
// jump to 1010 instead of reaching 2310.
TEST(CameraTest, ZoomingDuringADragCarriesOnFromTheNewZoom)
{
    Camera camera = cameraAt(largeLevel, 1, {1000, 200});
    camera.handleEvent(middleButton(sf::Event::MouseButtonPressed, {300, 200}));
    camera.handleEvent(wheel(1, {300, 200}));
    ASSERT_EQ(camera.scroll(), sf::Vector2i(2300, 600));
    camera.handleEvent(mouseMove({290, 200}));
    EXPECT_EQ(camera.scroll(), sf::Vector2i(2310, 600));
}

// The part shown begins at the scroll divided by the zoom and measures the window divided by the
// zoom: at zoom 2, 123 / 2 = 61.5 across and 640 / 2 = 320 wide. Half world pixels are therefore
// right there, as each is one window pixel.
TEST(CameraTest, TheViewShowsTheWindowAtTheZoomFromTheScrollInWholeWindowPixels)
{
    struct Case {
        float zoom;
        sf::Vector2i scroll;
        sf::FloatRect shown;
    };
    const std::vector<Case> cases = {
        {1, {0, 0}, {0, 0, 640, 480}},
        {1, {123, 45}, {123, 45, 640, 480}},
        {2, {123, 45}, {61.5f, 22.5f, 320, 240}},
        {0.5f, {123, 0}, {246, 0, 1280, 960}},
        {0.25f, {123, -120}, {492, -480, 2560, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        const Camera camera = cameraAt(largeLevel, c.zoom, c.scroll);
        // The vertical scrolls at zoom 1/2 and 1/4 are the only ones the clamp allows, 0 and -120.
        ASSERT_EQ(camera.scroll(), c.scroll);
        const sf::View view = camera.view();
        EXPECT_EQ(view.getCenter(), sf::Vector2f(c.shown.left + c.shown.width / 2, c.shown.top + c.shown.height / 2));
        EXPECT_EQ(view.getSize(), sf::Vector2f(c.shown.width, c.shown.height));
        EXPECT_EQ(view.getViewport(), sf::FloatRect(0, 0, 1, 1));
        EXPECT_EQ(camera.worldPoint({0, 0}), sf::Vector2f(c.shown.left, c.shown.top));
        // Pixel (640, 480) is one past the last, so it maps to the far edges of the part shown.
        EXPECT_EQ(camera.worldPoint({640, 480}),
            sf::Vector2f(c.shown.left + c.shown.width, c.shown.top + c.shown.height));
    }
}

// Holds outside the window and with no level set. Both sides are rounded to float in the same way,
// so the ends of int compare equal although a float cannot hold INT_MAX exactly.
TEST(CameraTest, AtTheDefaultsAWindowPixelIsItsWorldPoint)
{
    const Camera camera;
    for (const sf::Vector2i pixel : {sf::Vector2i(0, 0), sf::Vector2i(31, 479), sf::Vector2i(-1, -31),
             sf::Vector2i(INT_MIN, INT_MAX)}) {
        EXPECT_EQ(camera.worldPoint(pixel), sf::Vector2f(static_cast<float>(pixel.x), static_cast<float>(pixel.y)));
    }
    EXPECT_FALSE(camera.inUse());
}

// The first column and row belong to the window and the ones numbered by its size do not: 639 is
// in, 640 is out.
TEST(CameraTest, TheWindowIsItsPixelsFromTheTopLeftCorner)
{
    const Camera camera;
    EXPECT_TRUE(camera.inWindow({0, 0}));
    EXPECT_TRUE(camera.inWindow({639, 479}));
    for (const sf::Vector2i outside : {sf::Vector2i(-1, 0), sf::Vector2i(0, -1), sf::Vector2i(640, 0),
             sf::Vector2i(0, 480), sf::Vector2i(INT_MIN, INT_MAX)})
        EXPECT_FALSE(camera.inWindow(outside));
}

// setLevelSize clamps the scroll by itself, with no pan or follow after it: 1280 - 640 = 640 and
// 640 - 480 = 160. Otherwise the view would show space beyond the smaller level until the next
// move.
TEST(CameraTest, ALevelThatShrinksPullsTheViewBackInside)
{
    Camera camera = cameraAt(largeLevel, 1, {3200, 480});
    camera.setLevelSize({1280, 640});
    EXPECT_EQ(camera.scroll(), sf::Vector2i(640, 160));
    camera.setLevelSize({640, 480});
    EXPECT_EQ(camera.scroll(), sf::Vector2i(0, 0));
}

}
