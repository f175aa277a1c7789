// Copies and pastes through the desktop's clipboard: two games side by side
// on one X server, an island selected and copied in the first, pasted in the
// second and taken back by one undo, xclip reading the level text the copy
// put there, a megabyte of anything refused, a move leaving "Empty" behind,
// and a terminal's commands in a refused text printed as harmless words.

#include "e2e/GameFixture.h"

#include "harness/ChildProcess.h"
#include "level/LevelBlock.h"

#include <X11/keysym.h>

#include <memory>
#include <string>

namespace e2e {
namespace {

constexpr int windowWidth = columns * cellSize;
constexpr int windowHeight = rows * cellSize;
constexpr int gap = 20;

const LevelBlock grass("Grass", 1, 2, true, false);
const LevelBlock dirt("Dirt", 1, 1, true, false);

std::string cellText(sf::Vector2i cell)
{
    return std::to_string(cell.x) + "," + std::to_string(cell.y);
}

// One of the two games: its folder, its session, and the ways to drive it
// while it has the focus.
class RunningGame {
public:
    RunningGame(const Level& level, GameSession::Options options)
    {
        writeFile(folder.file("Test.txt"), levelText(level));
        if (!makeTileset().saveToFile(folder.file("tiles.png")))
            throw std::runtime_error("cannot write the tileset");
        sf::Image player;
        player.create(16, 16, playerColour);
        if (!player.saveToFile(folder.file("player.png")))
            throw std::runtime_error("cannot write the player's picture");
        options.program = gameBinary();
        options.folder = folder.path();
        session = std::make_unique<GameSession>(options);
    }

    // Gives it the keyboard, and returns once it runs again.
    void focus()
    {
        ASSERT_TRUE(session->client().focus(session->window()));
        ASSERT_NO_FATAL_FAILURE(sync());
    }

    // Returns once the game has handled the input sent so far and updated
    // after it: the frame-rate key's line comes after both.
    void sync()
    {
        for (int round = 0; round < 2; ++round) {
            const size_t from = session->mark();
            session->tapKey(XK_f);
            ASSERT_TRUE(session->waitForOutput("fps\n", from)) << "the game does not answer F";
        }
    }

    void pointAtCell(sf::Vector2i cell)
    {
        session->movePointer(cell.x * cellSize + cellSize / 2, cell.y * cellSize + cellSize / 2);
        ASSERT_NO_FATAL_FAILURE(sync());
    }

    // A left drag from one cell to another, each seen by an update.
    void drag(sf::Vector2i from, sf::Vector2i to)
    {
        ASSERT_NO_FATAL_FAILURE(pointAtCell(from));
        session->pressButton(1);
        ASSERT_NO_FATAL_FAILURE(sync());
        ASSERT_NO_FATAL_FAILURE(pointAtCell(to));
        session->releaseButton(1);
        ASSERT_NO_FATAL_FAILURE(sync());
    }

    void expectLine(const std::string& line, size_t from)
    {
        EXPECT_TRUE(session->waitForOutput(line + "\n", from))
            << "expected the line \"" << line << "\"; the game printed:\n" << session->output().substr(from);
    }

    void tap(unsigned long keysym, const std::string& line, std::initializer_list<unsigned long> modifiers = {})
    {
        const size_t from = session->mark();
        session->tapKey(keysym, modifiers);
        expectLine(line, from);
    }

    std::string saved()
    {
        tap(XK_s, "Saved level to Text.txt", {XK_Control_L});
        return readFile(folder.file("Test.txt"));
    }

    TempDir folder;
    std::unique_ptr<GameSession> session;
};

// The test level with an island over the gap between the player's way and
// the stone: a grass top four cells long and dirt under its middle two.
Level islandLevel()
{
    Level level = makeTestLevel();
    for (int x = 3; x <= 6; ++x)
        level.setBlock(x, 5, grass);
    level.setBlock(4, 6, dirt);
    level.setBlock(5, 6, dirt);
    return level;
}

// The island's rectangle, as the level text a copy of it is.
Level islandCopy()
{
    Level copy;
    copy.newLevel(4, 2);
    copy.infoLine = "Cells copied from Test.txt at 3,5";
    copy.tilesetFileName = "tiles.png";
    for (int x = 0; x < 4; ++x)
        copy.setBlock(x, 0, grass);
    copy.setBlock(1, 1, dirt);
    copy.setBlock(2, 1, dirt);
    return copy;
}

class ClipboardEndToEndTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(gameBinary().empty()) << "QUILLHOP_BINARY names no program";
        GameSession::Options first;
        first.screen = ScreenSize{2 * windowWidth + 3 * gap, windowHeight + 2 * gap};
        first.position = sf::Vector2i(gap, gap);
        copying = std::make_unique<RunningGame>(islandLevel(), first);
        // SFML takes the focus for a new window as it makes it; once a game
        // answers, that is behind it and cannot take the focus from the other.
        ASSERT_NO_FATAL_FAILURE(copying->sync());
        GameSession::Options second;
        second.sharedServer = copying->session->sharedServer();
        second.position = sf::Vector2i(windowWidth + 2 * gap, gap);
        pasting = std::make_unique<RunningGame>(makeTestLevel(), second);
        ASSERT_NO_FATAL_FAILURE(pasting->sync());
    }

    void TearDown() override
    {
        if (!HasFailure())
            return;
        for (RunningGame* game : {copying.get(), pasting.get()})
            if (game)
                std::cout << "Game output:\n" << game->session->output() << "\nGame errors:\n"
                          << game->session->errors() << "\n";
    }

    // What a program of the desktop reads from the clipboard: xclip's output.
    std::string xclipOutput()
    {
        ChildProcess::Options options;
        options.arguments = {"xclip", "-o", "-selection", "clipboard"};
        options.environment = {{"DISPLAY", copying->session->server().displayName()}};
        ChildProcess xclip(options);
        const auto status = xclip.waitForExit(defaultPatience);
        EXPECT_EQ(status, 0) << xclip.errors();
        return xclip.output();
    }

    void selectAndCopyTheIsland()
    {
        ASSERT_NO_FATAL_FAILURE(copying->focus());
        copying->session->tapKey(XK_e);
        const size_t from = copying->session->mark();
        // From the bottom-right corner, up and to the left.
        ASSERT_NO_FATAL_FAILURE(copying->drag({6, 6}, {3, 5}));
        copying->expectLine("Selected 4 x 2 cells at 3,5", from);
        copying->tap(XK_c, "Copied 4 x 2 cells", {XK_Control_L});
    }

    std::unique_ptr<RunningGame> copying;
    std::unique_ptr<RunningGame> pasting;
};

TEST_F(ClipboardEndToEndTest, AnIslandCopiedInOneGamePastesIntoTheOtherAndOneUndoTakesItBack)
{
    ASSERT_NO_FATAL_FAILURE(selectAndCopyTheIsland());
    EXPECT_EQ(xclipOutput(), levelText(islandCopy()));

    ASSERT_NO_FATAL_FAILURE(pasting->focus());
    pasting->tap(XK_v, "Stamp of 4 x 2 cells: a left click puts them down, Escape ends it", {XK_Control_L});
    const sf::Vector2i at(10, 2);
    ASSERT_NO_FATAL_FAILURE(pasting->pointAtCell(at));
    const size_t from = pasting->session->mark();
    // Held until an update has seen it, as a click is.
    pasting->session->pressButton(1);
    pasting->expectLine("Pasted 4 x 2 cells at " + cellText(at), from);
    pasting->session->releaseButton(1);

    Level pasted = makeTestLevel();
    for (int x = 0; x < 4; ++x)
        pasted.setBlock(at.x + x, at.y, grass);
    pasted.setBlock(at.x + 1, at.y + 1, dirt);
    pasted.setBlock(at.x + 2, at.y + 1, dirt);
    EXPECT_EQ(pasting->saved(), levelText(pasted));

    pasting->tap(XK_z, "Undo: 6 cells", {XK_Control_L});
    EXPECT_EQ(pasting->saved(), levelText(makeTestLevel()));
}

TEST_F(ClipboardEndToEndTest, AMoveLeavesEmptyCellsBehind)
{
    ASSERT_NO_FATAL_FAILURE(selectAndCopyTheIsland());
    const size_t from = copying->session->mark();
    // Three rows up, by a cell inside the selection.
    ASSERT_NO_FATAL_FAILURE(copying->drag({4, 6}, {4, 3}));
    copying->expectLine("Moved 4 x 2 cells by 0,-3", from);

    Level moved = makeTestLevel();
    for (int x = 3; x <= 6; ++x)
        moved.setBlock(x, 2, grass);
    moved.setBlock(4, 3, dirt);
    moved.setBlock(5, 3, dirt);
    EXPECT_EQ(copying->saved(), levelText(moved));
}

TEST_F(ClipboardEndToEndTest, AMegabyteOfAnythingIsRefusedInOneLineAndChangesNothing)
{
    // Random bytes, as xclip takes them from a file: a megabyte goes in parts (INCR).
    ChildProcess::Options options;
    options.arguments = {"sh", "-c", "head -c 1048576 /dev/urandom | xclip -selection clipboard -i"};
    options.environment = {{"DISPLAY", copying->session->server().displayName()}};
    ChildProcess xclip(options);
    ASSERT_EQ(xclip.waitForExit(defaultPatience), 0) << xclip.errors();

    ASSERT_NO_FATAL_FAILURE(pasting->focus());
    pasting->tap(XK_v, "Cannot paste: the clipboard holds no level text", {XK_Control_L});
    EXPECT_EQ(pasting->saved(), levelText(makeTestLevel()));
}

// One game on its own server, the clipboard written by xclip.
class HostileClipboardEndToEndTest : public GameEndToEndTest {
protected:
    void putOnTheClipboard(const std::string& text)
    {
        writeFile(folder.file("clip.txt"), text);
        ChildProcess::Options options;
        options.arguments = {"xclip", "-selection", "clipboard", "-i", folder.file("clip.txt")};
        options.environment = {{"DISPLAY", session->server().displayName()}};
        ChildProcess xclip(options);
        ASSERT_EQ(xclip.waitForExit(defaultPatience), 0) << xclip.errors();
    }
};

// A text that sets the terminal's title and clears its screen, in the cell
// a refused paste shows: the line names the bytes, and none of them reaches
// the terminal as it is.
TEST_F(HostileClipboardEndToEndTest, ATerminalsCommandsInARefusedPasteArePrintedEscaped)
{
    ASSERT_NO_FATAL_FAILURE(putOnTheClipboard("2,1\ni\nt\nEmpty,0,0,f,f:\x1b]0;PWNED\x07\x1b[2J:\n"));
    const size_t from = mark();
    session->tapKey(XK_v, {XK_Control_L});
    expectLine("Cannot paste: cell 1,0 of the clipboard's level is no block: \\x1b]0;PWNED\\x07\\x1b[2J", from);
    EXPECT_EQ(session->output().find('\x1b'), std::string::npos) << "an escape byte was printed";
    EXPECT_EQ(session->output().find('\x07'), std::string::npos) << "a bell was printed";
}

}
}
