// The game on a desktop, under openbox (Debian's package and its own
// configuration) as a user meets it: the window centred and whole, the focus
// at the start, the window manager's gestures and focus clicks and presses
// from outside editing nothing while a plain press still paints, the picture
// kept while another window passes over the unfocused game, and the frame's
// close and iconify buttons.

#include "e2e/GameFixture.h"

#include "level/LevelBlock.h"

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {
namespace {

constexpr ScreenSize smallScreen{1024, 768};
constexpr ScreenSize wideScreen{1920, 1080};

std::string probeBinary()
{
    const char* path = std::getenv("QUILLHOP_PROBE");
    return path ? path : "";
}

// Debian's rc.xml with one binding more: a plain left press anywhere on the
// frame, the game's inside included, focuses and raises the window and goes
// no further. openbox hands a press on to the program only for bindings of
// the Client context (it replays the grabbed press once their actions have
// run, so under Debian's bindings a click that focuses the game also reaches
// it, after the focus); a binding of the Frame context is grabbed on the
// frame, and the press ends there.
std::string focusClickTakenByTheWindowManager()
{
    std::string config = readFile("/etc/xdg/openbox/rc.xml");
    const std::string frameContext = "<context name=\"Frame\">";
    const size_t at = config.find(frameContext);
    if (at == std::string::npos)
        return {};
    config.insert(at + frameContext.size(),
        "<mousebind button=\"Left\" action=\"Press\"><action name=\"Focus\"/><action name=\"Raise\"/></mousebind>");
    return config;
}

bool samePicture(const sf::Image& a, const sf::Image& b)
{
    return a.getSize() == b.getSize()
        && std::equal(a.getPixelsPtr(), a.getPixelsPtr() + a.getSize().x * a.getSize().y * 4, b.getPixelsPtr());
}

class DesktopEndToEndTest : public GameFixture {
protected:
    void startUnderOpenbox(ScreenSize screen, const std::string& config = "")
    {
        ASSERT_NO_FATAL_FAILURE(prepareFolder());
        GameSession::Options options;
        options.windowManager = true;
        options.screen = screen;
        options.windowManagerConfig = config;
        ASSERT_NO_FATAL_FAILURE(startGame(options));
    }

    XClient& x() { return session->client(); }

    // The centre of a cell on the screen, wherever the window is now.
    sf::Vector2i cellOnScreen(int cellX, int cellY)
    {
        const WindowGeometry inside = x().geometry(session->window());
        return sf::Vector2i(inside.x + cellX * cellSize + cellSize / 2, inside.y + cellY * cellSize + cellSize / 2);
    }

    // Control+S; the bytes it wrote.
    std::string save()
    {
        const size_t from = mark();
        session->tapKey(XK_s, {XK_Control_L});
        expectLine("Saved level to Text.txt", from);
        return savedLevelText();
    }

    void expectNoEditSince(size_t from)
    {
        const std::string said = session->output().substr(from);
        EXPECT_EQ(said.find("Platform added at: "), std::string::npos) << said;
        EXPECT_EQ(said.find("Block deleted at: "), std::string::npos) << said;
    }

    // Presses `button` at `start` on the screen, drags to `target` over the
    // game in steps, has the game activated there, lets it run a few
    // updates with the button down and releases it.
    void dragInFrom(sf::Vector2i start, unsigned button, sf::Vector2i target)
    {
        x().movePointer(start.x, start.y);
        session->pressButton(button);
        for (int pointerX = start.x + 40; pointerX < target.x; pointerX += 40)
            x().movePointer(pointerX, target.y);
        x().movePointer(target.x, target.y);
        x().activate(session->window());
        const bool focused = waitUntil([&] { return x().focusedWindow() == session->window(); });
        if (focused) {
            ASSERT_NO_FATAL_FAILURE(waitForUpdates(5));
        }
        session->releaseButton(button);
        ASSERT_TRUE(focused) << "the game did not get the focus back";
        ASSERT_NO_FATAL_FAILURE(waitForUpdates(3));
    }

    WindowGeometry frameOf(WindowId window) { return x().geometry(x().topLevelOf(window)); }

    // Another program's window (the probe), which openbox maps over the
    // game and gives the focus; then moved so that its frame's corner is at
    // `frameCorner`.
    void openOtherWindow(sf::Vector2i frameCorner)
    {
        ASSERT_FALSE(probeBinary().empty()) << "QUILLHOP_PROBE names no program";
        ChildProcess::Options start;
        start.arguments = {probeBinary(), "Other window"};
        start.environment = {{"DISPLAY", session->server().displayName()}};
        other = std::make_unique<ChildProcess>(start);
        const auto found = x().findWindow("Other window", defaultPatience);
        ASSERT_TRUE(found) << "the other window did not show: " << other->errors();
        otherWindow = *found;
        ASSERT_TRUE(waitUntil([&] { return x().focusedWindow() == otherWindow; }))
            << "openbox did not give the other window the focus";
        ASSERT_NO_FATAL_FAILURE(moveOtherWindow(frameCorner));
    }

    // As a program moves its own window: openbox puts the frame's corner there.
    void moveOtherWindow(sf::Vector2i frameCorner)
    {
        x().requestMove(otherWindow, frameCorner.x, frameCorner.y);
        ASSERT_TRUE(waitUntil([&] {
            const WindowGeometry frame = frameOf(otherWindow);
            return frame.x == frameCorner.x && frame.y == frameCorner.y;
        })) << "the other window did not move to " << frameCorner.x << "," << frameCorner.y;
    }

    // Captures the game until its picture has stayed the same for a while,
    // as it does once the game has lost the focus and stopped drawing.
    bool waitForStillPicture()
    {
        sf::Image previous;
        auto unchangedSince = std::chrono::steady_clock::now();
        return waitUntil([&] {
            const sf::Image shot = capture();
            const auto now = std::chrono::steady_clock::now();
            if (!samePicture(shot, previous))
                unchangedSince = now;
            previous = shot;
            lastShot = shot;
            return now - unchangedSince >= std::chrono::milliseconds(300);
        });
    }

    std::unique_ptr<ChildProcess> other;
    WindowId otherWindow = 0;
};

// The game centres its picture, the window's inside, on the screen: openbox
// is told that the position it asks for is that of the inside (static
// gravity), so the title bar goes above it, and the whole frame has to fit.
TEST_F(DesktopEndToEndTest, TheWindowIsCentredAndWholeOnSmallAndWideScreens)
{
    for (const ScreenSize screen : {smallScreen, wideScreen}) {
        SCOPED_TRACE("on " + std::to_string(screen.width) + " x " + std::to_string(screen.height));
        session.reset();
        ASSERT_NO_FATAL_FAILURE(startUnderOpenbox(screen));
        const sf::Vector2i centred((screen.width - 640) / 2, (screen.height - 480) / 2);
        // The game moves its window after openbox has placed it.
        const bool placed = waitUntil([&] {
            const WindowGeometry inside = x().geometry(session->window());
            return std::abs(inside.x - centred.x) <= 1 && std::abs(inside.y - centred.y) <= 1;
        });
        const WindowGeometry inside = x().geometry(session->window());
        EXPECT_TRUE(placed) << "the inside is at " << inside.x << "," << inside.y << ", not within a pixel of "
                            << centred.x << "," << centred.y;
        EXPECT_EQ(inside.width, 640);
        EXPECT_EQ(inside.height, 480);

        std::optional<FrameExtents> frame;
        ASSERT_TRUE(waitUntil([&] { return (frame = x().frameExtents(session->window())).has_value(); }))
            << "openbox announced no frame extents";
        EXPECT_GT(frame->top, 0) << "no title bar";
        const WindowGeometry outside = frameOf(session->window());
        EXPECT_EQ(outside.x, inside.x - frame->left);
        EXPECT_EQ(outside.y, inside.y - frame->top);
        EXPECT_EQ(outside.width, frame->left + inside.width + frame->right);
        EXPECT_EQ(outside.height, frame->top + inside.height + frame->bottom);
        EXPECT_GE(outside.x, 0);
        EXPECT_GE(outside.y, 0);
        EXPECT_LE(outside.x + outside.width, screen.width);
        EXPECT_LE(outside.y + outside.height, screen.height);

        // The bottom row shows on the screen, every cell of its dirt.
        const sf::Image shot = capture();
        for (int cellX = 0; cellX < columns; ++cellX)
            EXPECT_EQ(tileMismatches(shot, tileset, cellX, rows - 1, 1, 1), 0) << "cell " << cellX << "," << rows - 1;
    }
}

TEST_F(DesktopEndToEndTest, ItHasTheFocusAtTheStartSoTheArrowsMoveThePlayer)
{
    ASSERT_NO_FATAL_FAILURE(startUnderOpenbox(smallScreen));
    EXPECT_EQ(x().focusedWindow(), session->window());
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    ASSERT_TRUE(runPlayer(XK_Right, 40)) << "Right did not run the player 40 pixels to the right";
    EXPECT_TRUE(runPlayer(XK_Left, -40)) << "Left did not run the player 40 pixels back";
}

TEST_F(DesktopEndToEndTest, AltDragsOfTheWindowManagerEditNothing)
{
    ASSERT_NO_FATAL_FAILURE(startUnderOpenbox(smallScreen));
    const std::string before = save();
    const size_t from = mark();

    // Alt+left drag: openbox moves the window along with the pointer, which
    // starts over an empty cell.
    ASSERT_NO_FATAL_FAILURE(pointAtCell(paintX, paintY));
    const WindowGeometry start = x().geometry(session->window());
    const sf::Vector2i grip = cellOnScreen(paintX, paintY);
    session->pressKey(XK_Alt_L);
    session->pressButton(1);
    // Held a moment before the drag begins, as a hand does.
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(5));
    bool followed = true;
    for (int step = 1; step <= 8 && followed; ++step) {
        x().movePointer(grip.x + 16 * step, grip.y + 6 * step);
        // The first motion starts the drag, from where the pointer is when
        // openbox gets to it (it takes the last of the motions it has
        // queued), so the window may lag a step or two behind. Once it has
        // started, openbox holds the keyboard, the game loses the focus and
        // its picture stands still. openbox may also hold the window back a
        // few pixels at an edge.
        if (step == 1) {
            waitForStillPicture();
        } else {
            followed = waitUntil([&] { return x().geometry(session->window()).x >= start.x + 16 * (step - 2) - 12; });
        }
    }
    session->releaseButton(1);
    session->releaseKey(XK_Alt_L);
    ASSERT_TRUE(followed) << "openbox did not move the window with an Alt+left drag: from " << start.x << " to "
                          << x().geometry(session->window()).x;
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(5));

    // Alt+right drag: openbox resizes the window, which follows, from the
    // corner nearest the pointer (the top right one): the right edge goes
    // out with the pointer, which starts over the stone block and crosses
    // the cells right of it. As with the move, openbox holds the keyboard
    // meanwhile and the game's picture stands still; the right button's
    // press and its drag reach the game no more than the left's did.
    ASSERT_NO_FATAL_FAILURE(pointAtCell(15, 6));
    const WindowGeometry narrow = x().geometry(session->window());
    const sf::Vector2i stone = cellOnScreen(15, 6);
    session->pressKey(XK_Alt_L);
    session->pressButton(3);
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(5));
    bool resized = true;
    for (int step = 1; step <= 6 && resized; ++step) {
        x().movePointer(stone.x + cellSize * step, stone.y);
        if (step == 1) {
            waitForStillPicture();
        } else {
            resized = waitUntil(
                [&] { return x().geometry(session->window()).width >= narrow.width + cellSize * (step - 2) - 12; });
        }
    }
    session->releaseButton(3);
    session->releaseKey(XK_Alt_L);
    ASSERT_TRUE(resized) << "openbox did not resize the window with an Alt+right drag: from " << narrow.width
                         << " to " << x().geometry(session->window()).width << " pixels wide";
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(5));

    expectNoEditSince(from);
    EXPECT_EQ(save(), before) << "the drags changed the saved level";
    EXPECT_EQ(tileMismatches(capture(), tileset, 15, 6, 3, 1), 0) << "the stone block is not drawn";
}

// The game unfocused beside another window, and a focus click on it that
// openbox keeps for itself: the game gets the focus with the button already
// down, and the stroke does not begin. Two ways: an Alt+left press under
// Debian's bindings (Frame context), and a plain left press under bindings
// that take the focus click whole.
TEST_F(DesktopEndToEndTest, AFocusClickThatTheGameDoesNotReceiveEditsNothing)
{
    const struct {
        const char* name;
        std::string config;
        bool alt;
    } cases[] = {
        {"Alt+left press, Debian's bindings", "", true},
        {"plain left press, taken by a Frame binding", focusClickTakenByTheWindowManager(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        other.reset();
        session.reset();
        ASSERT_NO_FATAL_FAILURE(startUnderOpenbox(wideScreen, c.config));
        const std::string before = save();
        // Left of the game, not over it: the game stays in sight.
        ASSERT_NO_FATAL_FAILURE(openOtherWindow(sf::Vector2i(-10, 0)));
        ASSERT_NE(x().focusedWindow(), session->window());
        ASSERT_TRUE(waitForStillPicture()) << "the unfocused game still draws";
        const size_t from = mark();

        const sf::Vector2i cell = cellOnScreen(paintX, paintY);
        x().movePointer(cell.x, cell.y);
        if (c.alt)
            session->pressKey(XK_Alt_L);
        session->pressButton(1);
        const bool focused = waitUntil([&] { return x().focusedWindow() == session->window(); });
        // Held on over the cell, then over the next one, while the game runs.
        if (focused) {
            ASSERT_NO_FATAL_FAILURE(waitForUpdates(5));
            if (!c.alt) {
                ASSERT_NO_FATAL_FAILURE(pointAtCell(paintX + 1, paintY));
                ASSERT_NO_FATAL_FAILURE(waitForUpdates(3));
            }
        }
        session->releaseButton(1);
        if (c.alt)
            session->releaseKey(XK_Alt_L);
        ASSERT_TRUE(focused) << "the click did not give the game the focus";
        ASSERT_NO_FATAL_FAILURE(waitForUpdates(3));

        expectNoEditSince(from);
        EXPECT_EQ(save(), before) << "the focus click changed the saved level";
        EXPECT_TRUE(isSky(capture(), cellArea(paintX, paintY)));
    }
}

// A press on the desktop beside the game takes the focus from the game
// (openbox gives it to no window). Held and dragged into the game's window,
// over a cell it would paint, while a taskbar gives the game the focus back.
TEST_F(DesktopEndToEndTest, APressStartedOutsideTheWindowAndDraggedInEditsNothing)
{
    ASSERT_NO_FATAL_FAILURE(startUnderOpenbox(wideScreen));
    const std::string before = save();
    const size_t from = mark();
    const sf::Vector2i empty = cellOnScreen(paintX, paintY);
    ASSERT_NO_FATAL_FAILURE(dragInFrom(sf::Vector2i(frameOf(session->window()).x - 100, empty.y), 1, empty))
        << "from the desktop";

    expectNoEditSince(from);
    EXPECT_EQ(save(), before) << "a press from outside changed the saved level";
    EXPECT_TRUE(isSky(capture(), cellArea(paintX, paintY)));
}

TEST_F(DesktopEndToEndTest, APlainPressInTheFocusedWindowPaints)
{
    ASSERT_NO_FATAL_FAILURE(startUnderOpenbox(smallScreen));
    ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
    ASSERT_NO_FATAL_FAILURE(save());
    Level saved;
    ASSERT_TRUE(saved.load(folder.file("Test.txt")));
    const LevelBlock painted = saved.getBlock(paintX, paintY);
    EXPECT_EQ(painted.tileX, editorTileX);
    EXPECT_EQ(painted.tileY, editorTileY);
    EXPECT_TRUE(painted.solid);
    // Nothing else changed.
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            if (x != paintX || y != paintY) {
                EXPECT_PRED2(sameBlock, saved.getBlock(x, y), level.getBlock(x, y)) << "cell " << x << "," << y;
            }
        }
    }
}

// Without a compositor nothing keeps a covered window's pixels; the
// unfocused game has the X server paint its last frame back.
TEST_F(DesktopEndToEndTest, AWindowDraggedAcrossTheUnfocusedGameLeavesNoTrace)
{
    ASSERT_NO_FATAL_FAILURE(startUnderOpenbox(wideScreen));
    ASSERT_NO_FATAL_FAILURE(openOtherWindow(sf::Vector2i(-10, 0)));
    ASSERT_TRUE(waitForStillPicture()) << "the unfocused game still draws";
    const sf::Image before = lastShot;
    EXPECT_TRUE(isSky(before, cellArea(8, 3))) << "the kept picture is not the game's";
    EXPECT_TRUE(slidingTileLeft(before).has_value()) << "the kept picture is not the game's";

    // Moved across the whole game in steps, as a program moves its own
    // window, each step once openbox has put the frame there.
    const WindowGeometry start = frameOf(otherWindow);
    constexpr int step = 37;
    for (int moved = step; moved <= 36 * step; moved += step)
        ASSERT_NO_FATAL_FAILURE(moveOtherWindow(sf::Vector2i(start.x + moved, start.y + (moved % 5))));
    const WindowGeometry end = frameOf(otherWindow);
    ASSERT_GE(end.x, frameOf(session->window()).x + frameOf(session->window()).width)
        << "the other window still covers the game";
    ASSERT_NE(x().focusedWindow(), session->window());

    const sf::Image after = capture();
    EXPECT_TRUE(samePicture(after, before)) << "the game's picture changed where the window passed";
    if (!samePicture(after, before)) {
        before.saveToFile("e2e-drag-before.png");
        after.saveToFile("e2e-drag-after.png");
    }
}

// The buttons of openbox's title bar, each an X window of its own in the
// frame, found from Debian's layout (titleLayout NLIMC: icon, title,
// iconify, maximize, close). The close button is the rightmost.
class FrameButtons {
public:
    FrameButtons(XClient& client, WindowId frame)
    {
        // The title bar: the frame's part that runs along its top edge, with buttons in it.
        const WindowGeometry outside = client.geometry(frame);
        for (const WindowId part : client.viewableChildren(frame)) {
            const WindowGeometry where = client.geometry(part);
            if (where.y - outside.y < 4 && where.width > outside.width / 2 && where.height < 40) {
                // The grips of a resizable window's frame run along the title
                // bar's edges as strips a few pixels thin; the buttons and the
                // title are the rest.
                std::vector<WindowId> inside;
                for (const WindowId child : client.viewableChildren(part)) {
                    const WindowGeometry size = client.geometry(child);
                    if (size.width >= 8 && size.height >= 8)
                        inside.push_back(child);
                }
                if (inside.size() > buttons.size())
                    buttons = inside;
            }
        }
        for (const WindowId button : buttons)
            centres.push_back(centreOf(client.geometry(button)));
    }

    // Left to right: icon, title, iconify, maximize, close.
    size_t count() const { return centres.size(); }
    sf::Vector2i close() const { return centres.back(); }
    sf::Vector2i maximize() const { return centres[centres.size() - 2]; }
    sf::Vector2i iconify() const { return centres[centres.size() - 3]; }

private:
    static sf::Vector2i centreOf(const WindowGeometry& where)
    {
        return sf::Vector2i(where.x + where.width / 2, where.y + where.height / 2);
    }

    std::vector<WindowId> buttons;
    std::vector<sf::Vector2i> centres;
};

void click(GameSession& session, sf::Vector2i onScreen)
{
    session.client().movePointer(onScreen.x, onScreen.y);
    session.pressButton(1);
    session.releaseButton(1);
}

TEST_F(DesktopEndToEndTest, TheFramesCloseButtonEndsTheGameWithStatusZero)
{
    ASSERT_NO_FATAL_FAILURE(startUnderOpenbox(smallScreen));
    const FrameButtons buttons(x(), session->frame());
    ASSERT_EQ(buttons.count(), 5u) << "not the title bar of icon, title, iconify, maximize and close";
    click(*session, buttons.close());
    const auto status = session->waitForExit();
    ASSERT_TRUE(status) << "the game still runs after a click on the close button";
    EXPECT_EQ(describeExit(*status), "exit status 0");
}

TEST_F(DesktopEndToEndTest, IconifiedAndRestoredItKeepsRunning)
{
    ASSERT_NO_FATAL_FAILURE(startUnderOpenbox(smallScreen));
    const FrameButtons buttons(x(), session->frame());
    ASSERT_EQ(buttons.count(), 5u) << "not the title bar of icon, title, iconify, maximize and close";
    click(*session, buttons.iconify());
    ASSERT_TRUE(waitUntil([&] { return x().isIconic(session->window()) && !x().isViewable(session->window()); }))
        << "the iconify button did not iconify the window";
    EXPECT_TRUE(session->game().isRunning());

    // Restored as a taskbar does it; the game takes the focus and updates again.
    x().activate(session->window());
    ASSERT_TRUE(waitUntil([&] { return x().isViewable(session->window()) && !x().isIconic(session->window()); }))
        << "the window was not restored";
    ASSERT_TRUE(waitUntil([&] { return x().focusedWindow() == session->window(); }))
        << "the restored window did not get the focus";
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(20));
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    EXPECT_TRUE(runPlayer(XK_Right, 40)) << "the restored game does not answer the arrows";
    EXPECT_TRUE(session->game().isRunning());
}

// A level larger than any of the screens, its cells' pictures changing from
// column to column and from row to row, so that a cell drawn anywhere in
// the window shows which one it is, and a floor for the player to stand on.
Level largeLevel()
{
    Level level;
    level.newLevel(64, 36);
    level.tilesetFileName = "tiles.png";
    for (int x = 0; x < level.width; ++x) {
        level.setBlock(x, 10, LevelBlock("Ground", 1, 0, true, false));
        for (int y = 14; y < level.height; y += 3)
            level.setBlock(x, y, LevelBlock("Band", 1 + (x + y) % 5, 1 + (x / 5 + y) % 5, false, false));
    }
    return level;
}

// Whether the window shows the level at zoom 1 from its top-left corner,
// pixel for pixel, in every whole band cell of its inside: a stretched
// picture or one of a window that did not grow fails it.
int bandCellsShown(const sf::Image& shot, const Level& level, const sf::Image& tileset, int& mismatched)
{
    int shown = 0;
    mismatched = 0;
    const int columnsIn = static_cast<int>(shot.getSize().x) / cellSize;
    const int rowsIn = static_cast<int>(shot.getSize().y) / cellSize;
    for (int y = 14; y < std::min(rowsIn, level.height); y += 3)
        for (int x = 0; x < std::min(columnsIn, level.width); ++x) {
            const LevelBlock block = level.getBlock(x, y);
            ++shown;
            mismatched += tileMismatches(shot, tileset, x, y, block.tileX, block.tileY) == 0 ? 0 : 1;
        }
    return shown;
}

// Maximised by its title bar's button, the window fills the screen but for
// openbox's frame and shows that much more of a large level, at the same
// zoom and as sharp; F11 makes it cover the whole screen, and F11 again
// gives the maximised window back. Closed maximised, it opens maximised at
// the next start.
TEST_F(DesktopEndToEndTest, MaximisedAndFullScreenTheWindowShowsMoreOfALargeLevel)
{
    level = largeLevel();
    ASSERT_NO_FATAL_FAILURE(startUnderOpenbox(wideScreen));
    const auto insideSize = [&] {
        const WindowGeometry inside = x().geometry(session->window());
        return sf::Vector2i(inside.width, inside.height);
    };
    ASSERT_EQ(insideSize(), sf::Vector2i(640, 480));
    int mismatched = 0;
    EXPECT_EQ(bandCellsShown(capture(), level, tileset, mismatched), 20) << "the band of the first window";
    EXPECT_EQ(mismatched, 0);

    const auto expectWholeBands = [&](const char* when, sf::Vector2i size) {
        SCOPED_TRACE(when);
        int shown = 0;
        const bool whole = waitForPicture([&](const sf::Image& shot) {
            shown = bandCellsShown(shot, level, tileset, mismatched);
            return shot.getSize() == sf::Vector2u(size) && mismatched == 0;
        });
        EXPECT_TRUE(whole) << mismatched << " of the " << shown << " band cells in view are not drawn as they are";
        return shown;
    };

    const FrameButtons buttons(x(), session->frame());
    ASSERT_EQ(buttons.count(), 5u) << "not the title bar of icon, title, iconify, maximize and close";
    click(*session, buttons.maximize());
    ASSERT_TRUE(waitUntil([&] { return insideSize().x > 1800 && insideSize().y > 1000; }))
        << "the maximize button left the window at " << insideSize().x << " x " << insideSize().y;
    const sf::Vector2i maximised = insideSize();
    EXPECT_EQ(maximised.x, wideScreen.width - x().frameExtents(session->window())->left
            - x().frameExtents(session->window())->right);
    const int shownMaximised = expectWholeBands("maximised", maximised);
    EXPECT_GE(shownMaximised, 6 * 56) << "the maximised window shows no more of the level";

    session->tapKey(XK_F11);
    ASSERT_TRUE(waitUntil([&] { return insideSize() == sf::Vector2i(wideScreen.width, wideScreen.height); }))
        << "F11 left the window at " << insideSize().x << " x " << insideSize().y;
    EXPECT_GT(expectWholeBands("full screen", {wideScreen.width, wideScreen.height}), shownMaximised - 1);
    const WindowGeometry covering = x().geometry(session->window());
    EXPECT_EQ(covering.x, 0);
    EXPECT_EQ(covering.y, 0);

    session->tapKey(XK_F11);
    ASSERT_TRUE(waitUntil([&] { return insideSize() == maximised; }))
        << "F11 again left the window at " << insideSize().x << " x " << insideSize().y;
    expectWholeBands("maximised again", maximised);

    // Closed maximised, it opens maximised; its size as it was opened is
    // the one a restore gives back.
    session->requestClose();
    ASSERT_EQ(session->waitForExit(), 0);
    EXPECT_EQ(readFile(folder.file(".config/quillhop/settings")), "grid=off\nmaximized=on\n");
    ASSERT_NO_FATAL_FAILURE(startUnderOpenbox(wideScreen));
    EXPECT_TRUE(waitUntil([&] { return insideSize() == maximised; }))
        << "the next start opened at " << insideSize().x << " x " << insideSize().y;
}

// A window the window manager sizes opens at that size at the next start,
// shows the level from its corner as before, and was never resized by the
// window manager below the game's smallest size.
TEST_F(DesktopEndToEndTest, TheWindowsSizeIsKeptForTheNextStartAndHasAFloor)
{
    level = largeLevel();
    ASSERT_NO_FATAL_FAILURE(startUnderOpenbox(smallScreen));
    const auto insideSize = [&] {
        const WindowGeometry inside = x().geometry(session->window());
        return sf::Vector2i(inside.width, inside.height);
    };
    x().requestResize(session->window(), 100, 50);
    ASSERT_TRUE(waitUntil([&] { return insideSize() != sf::Vector2i(640, 480); }));
    EXPECT_EQ(insideSize(), sf::Vector2i(320, 240)) << "the smallest size the game allows";
    x().requestResize(session->window(), 900, 600);
    ASSERT_TRUE(waitUntil([&] { return insideSize() == sf::Vector2i(900, 600); }))
        << "the window did not take the size asked for: " << insideSize().x << " x " << insideSize().y;
    int mismatched = 0;
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) {
        return bandCellsShown(shot, level, tileset, mismatched) > 0 && mismatched == 0;
    })) << mismatched << " band cells are not drawn as they are";

    session->requestClose();
    ASSERT_EQ(session->waitForExit(), 0);
    EXPECT_EQ(readFile(folder.file(".config/quillhop/settings")), "grid=off\nwindow=900x600\n");
    ASSERT_NO_FATAL_FAILURE(startUnderOpenbox(smallScreen));
    EXPECT_EQ(insideSize(), sf::Vector2i(900, 600));
    const sf::Vector2i centred((smallScreen.width - 900) / 2, (smallScreen.height - 600) / 2);
    EXPECT_TRUE(waitUntil([&] {
        const WindowGeometry inside = x().geometry(session->window());
        return std::abs(inside.x - centred.x) <= 1 && std::abs(inside.y - centred.y) <= 1;
    })) << "the larger window is not centred";
}

}
}
