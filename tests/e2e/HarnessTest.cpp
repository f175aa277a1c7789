// Checks of the end-to-end harness itself, against the probe window (a small
// SFML program that reports what it receives) instead of the game, so a fault
// in the harness is not mistaken for a fault in the game.

#include "harness/ChildProcess.h"
#include "harness/Polling.h"
#include "harness/XClient.h"
#include "harness/XServer.h"
#include "support/TestHelpers.h"

#include <SFML/Window/Keyboard.hpp>

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace std::chrono_literals;

namespace {

// The probe's own colours, compared exactly with captured pixels; a change in what the probe
// paints has to be repeated here.
const sf::Color probeBackground(10, 20, 30);
const sf::Color probeMarker(250, 20, 200);

// Gives an empty string when the variable is unset, which the fixture's SetUp turns into a failure
// before any server is started.
std::string probeBinary()
{
    const char* path = std::getenv("QUILLHOP_PROBE");
    return path ? path : "";
}

// Signal 0 delivers nothing and merely asks whether the pid can be signalled. A child that has
// ended but has not been waited for still counts as existing, so a false answer after an object's
// end shows that the child was reaped as well as stopped.
bool processExists(pid_t pid)
{
    return kill(pid, 0) == 0;
}

TEST(ChildProcessTest, CapturesBothStreamsAndTheExitStatus)
{
    ChildProcess::Options options;
    // One line goes to each stream, and the unusual status 3 cannot be confused with success or
    // with a general failure.
    options.arguments = {"sh", "-c", "echo out; echo err >&2; exit 3"};
    ChildProcess child(options);

    const auto status = child.waitForExit(defaultPatience);
    ASSERT_TRUE(status);
    EXPECT_EQ(describeExit(*status), "exit status 3");
    EXPECT_EQ(child.output(), "out\n");
    EXPECT_EQ(child.errors(), "err\n");
}

TEST(ChildProcessTest, RunsInItsFolderWithTheGivenEnvironment)
{
    TempDir folder;
    ChildProcess::Options options;
    // No shell stands between this string and the child, so the variable is expanded by the
    // child's own sh, from the environment it was given.
    options.arguments = {"sh", "-c", "pwd; echo \"$QUILLHOP_PROBE_VALUE\""};
    options.workingDirectory = folder.path();
    options.environment = {{"QUILLHOP_PROBE_VALUE", "seen"}};
    ChildProcess child(options);

    ASSERT_TRUE(child.waitForExit(defaultPatience));
    // The temporary folder's path may run through a symbolic link, while the child can report the
    // resolved one, so the expectation is resolved too.
    const std::string expected = std::filesystem::canonical(folder.path()).string() + "\nseen\n";
    EXPECT_EQ(child.output(), expected);
}

TEST(ChildProcessTest, OutputArrivesWhileTheProgramRuns)
{
    ChildProcess::Options options;
    // With exec the sleep replaces the shell under the same pid, so ending the child leaves no
    // separate sleep behind.
    options.arguments = {"sh", "-c", "echo first; exec sleep 60"};
    ChildProcess child(options);

    EXPECT_TRUE(child.waitForOutput("first", defaultPatience));
    EXPECT_TRUE(child.isRunning());
}

TEST(ChildProcessTest, AProgramStillRunningIsEndedWithItsObject)
{
    // Declared outside the block because the pid is needed after the object that knew it has gone.
    pid_t pid = 0;
    {
        ChildProcess::Options options;
        options.arguments = {"sleep", "60"};
        ChildProcess child(options);
        pid = child.id();
        // Without this, a wrong pid that never existed would let the last check pass.
        ASSERT_TRUE(processExists(pid));
    }
    EXPECT_FALSE(processExists(pid));
}

TEST(ChildProcessTest, AMissingProgramEndsWithStatus127)
{
    ChildProcess::Options options;
    options.arguments = {"./no-such-program-here"};
    ChildProcess child(options);

    const auto status = child.waitForExit(defaultPatience);
    ASSERT_TRUE(status);
    // 127 is the shell's usual status for a command that was not found. The failure arrives as an
    // exit status, not as an exception from the constructor.
    EXPECT_EQ(describeExit(*status), "exit status 127");
}

TEST(XServerTest, TakesConnectionsAndEndsWithItsObject)
{
    pid_t pid = 0;
    {
        XServer server(defaultPatience);
        pid = server.processId();
        ASSERT_EQ(server.displayName().front(), ':');
        // The client lives for this one statement, so its connection is closed before the server
        // ends.
        EXPECT_NO_THROW(XClient client(server.displayName()));
    }
    // Not by connecting again: a server of a check running alongside may
    // already have taken the freed display number.
    EXPECT_FALSE(processExists(pid));
}

TEST(XServerTest, TwoServersGetTheirOwnDisplays)
{
    // Both servers are alive when the names are compared; one after the other, they could rightly
    // share a number.
    XServer first(defaultPatience);
    XServer second(defaultPatience);
    EXPECT_NE(first.displayName(), second.displayName());
}

// One X server with the probe window running in it.
class ProbeWindowTest : public testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the body of the check, so the checks can use
    // `server` and `client` without testing them.
    void SetUp() override
    {
        ASSERT_FALSE(probeBinary().empty()) << "QUILLHOP_PROBE names no program";
        server = std::make_unique<XServer>(defaultPatience);
        client = std::make_unique<XClient>(server->displayName());
    }

    // Waits for the first drawing, then for the window, then places it, so that a capture made on
    // return has something to show. A fatal assertion leaves just this function, which is why the
    // callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void startProbe(const std::string& title = "Quillhop")
    {
        ChildProcess::Options options;
        options.arguments = {probeBinary(), title};
        options.environment = {{"DISPLAY", server->displayName()}};
        probe = std::make_unique<ChildProcess>(options);
        ASSERT_TRUE(probe->waitForOutput("drawn", defaultPatience)) << probe->errors();
        const auto found = client->findWindow(title, defaultPatience);
        ASSERT_TRUE(found) << "no window titled " << title;
        window = *found;
        // Centres the 640 x 480 window on the 800 x 600 screen: 160 / 2 across and 120 / 2 down.
        ASSERT_TRUE(client->place(window, 80, 60));
    }

    // Where the probe's next lines will start.
    size_t mark() { return probe->output().size(); }

    // Waits for a line that the probe prints, after position `from` of its output.
    void expectReport(const std::string& line, size_t from)
    {
        // The line end belongs to the search, so a longer line does not pass for a shorter one:
        // "held at 5,6" is not met by "held at 5,60".
        EXPECT_TRUE(probe->waitForOutput(line + "\n", defaultPatience, from))
            << "expected \"" << line << "\", the probe printed:\n" << probe->output().substr(from);
    }

    // Members are destroyed in reverse order: the probe ends first, then the client disconnects,
    // and the server goes last. Moving this declaration down would take the display away from
    // under them.
    std::unique_ptr<XServer> server;
    std::unique_ptr<XClient> client;
    std::unique_ptr<ChildProcess> probe;
    WindowId window = 0;
};

TEST_F(ProbeWindowTest, FindsTheWindowByTitleAndReadsItsSize)
{
    ASSERT_NO_FATAL_FAILURE(startProbe());
    EXPECT_EQ(client->title(window), "Quillhop");
    const WindowGeometry where = client->geometry(window);
    EXPECT_EQ(where.width, 640);
    EXPECT_EQ(where.height, 480);
}

TEST_F(ProbeWindowTest, AWindowWithAnotherTitleIsNotTakenForIt)
{
    ASSERT_NO_FATAL_FAILURE(startProbe("Quillhop 2"));
    // The title must match as a whole, not as a prefix. A success here uses up the full wait, so
    // it is kept short; startProbe has already found the window under its real title.
    EXPECT_FALSE(client->findWindow("Quillhop", 500ms));
}

TEST_F(ProbeWindowTest, CaptureShowsWhatTheWindowDrewWhereItDrewIt)
{
    ASSERT_NO_FATAL_FAILURE(startProbe());
    const sf::Image shot = client->capture(window);
    ASSERT_EQ(shot.getSize(), sf::Vector2u(640, 480));

    // The probe's marker covers x 40..55 and y 50..57.
    const struct {
        unsigned x, y;
        sf::Color colour;
    } pixels[] = {
        {0, 0, probeBackground}, {639, 479, probeBackground}, {40, 50, probeMarker}, {55, 57, probeMarker},
        {39, 50, probeBackground}, {56, 50, probeBackground}, {40, 49, probeBackground}, {40, 58, probeBackground},
    };
    // The first four points are two window corners and two opposite corners of the marker; the
    // other four lie one pixel outside the marker, so a capture shifted by a single pixel fails.
    for (const auto& pixel : pixels)
        EXPECT_EQ(shot.getPixel(pixel.x, pixel.y), pixel.colour) << "at " << pixel.x << "," << pixel.y;

    TempDir folder;
    ASSERT_TRUE(shot.saveToFile(folder.file("shot.png")));
    sf::Image reloaded;
    ASSERT_TRUE(reloaded.loadFromFile(folder.file("shot.png")));
    EXPECT_EQ(reloaded.getPixel(40, 50), probeMarker);
}

TEST_F(ProbeWindowTest, CaptureOfAWindowPartlyOffTheScreenShowsThePartOnIt)
{
    ASSERT_NO_FATAL_FAILURE(startProbe());
    // 100 x 100 pixels of it stay on the 800 x 600 screen.
    ASSERT_TRUE(client->place(window, 700, 500));
    const sf::Image shot = client->capture(window);
    // The picture keeps the window's full size, so coordinates still count from the window's
    // corner. The visible part ends at pixel 99 both ways (700 + 100 = 800, 500 + 100 = 600), and
    // the rest is transparent.
    ASSERT_EQ(shot.getSize(), sf::Vector2u(640, 480));
    EXPECT_EQ(shot.getPixel(0, 0), probeBackground);
    EXPECT_EQ(shot.getPixel(40, 50), probeMarker);
    EXPECT_EQ(shot.getPixel(99, 99), probeBackground);
    EXPECT_EQ(shot.getPixel(100, 99).a, 0) << "beyond the screen's right edge";
    EXPECT_EQ(shot.getPixel(99, 100).a, 0) << "below the screen's bottom edge";
    // Coordinates in a partial capture count from the area's own corner: (10, 10) here is (40, 50)
    // in the window, the marker's first pixel.
    EXPECT_EQ(client->capture(window, sf::IntRect(30, 40, 20, 20)).getPixel(10, 10), probeMarker);
}

TEST_F(ProbeWindowTest, KeyPressesArriveWithTheirModifiers)
{
    ASSERT_NO_FATAL_FAILURE(startProbe());
    ASSERT_TRUE(client->focus(window));

    // The probe reports letter keys by their SFML number, not by the X keysym that is sent.
    const std::string s = std::to_string(sf::Keyboard::S);
    const struct {
        std::initializer_list<unsigned long> modifiers;
        const char* flags;
    } cases[] = {
        {{}, "control=0 shift=0"},
        {{XK_Control_L}, "control=1 shift=0"},
        {{XK_Control_R}, "control=1 shift=0"},
        {{XK_Shift_L}, "control=0 shift=1"},
        {{XK_Control_L, XK_Shift_L}, "control=1 shift=1"},
    };
    for (const auto& c : cases) {
        // The released line is the same in all cases, so without a new mark an earlier one would
        // satisfy the wait.
        const size_t from = mark();
        client->tapKey(XK_s, c.modifiers);
        expectReport("pressed " + s + " " + c.flags, from);
        expectReport("released " + s, from);
    }
}

TEST_F(ProbeWindowTest, AHeldKeyIsSeenUntilItIsReleased)
{
    ASSERT_NO_FATAL_FAILURE(startProbe());
    ASSERT_TRUE(client->focus(window));

    for (const auto& [keysym, name] : {std::pair{XK_Right, "Right"}, std::pair{XK_Control_L, "LControl"}}) {
        size_t from = mark();
        client->pressKey(keysym);
        expectReport(std::string(name) + " held", from);
        // Marked again before the release, so that an "up" printed before it does not count.
        from = mark();
        client->releaseKey(keysym);
        expectReport(std::string(name) + " up", from);
    }
}

TEST_F(ProbeWindowTest, ButtonsAreSeenWithTheCursorInsideAndOutsideTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(startProbe());
    ASSERT_TRUE(client->focus(window));
    // Taken once the window has the focus, so that focus changes during start-up are left out of
    // the search at the end.
    const size_t focused = mark();

    // Positions relative to the window's top-left corner; the window is
    // centred on the 800 x 600 screen, so there is room around it.
    const struct {
        // Signed, because the pointer also goes left of and above the window: -31 is screen column
        // 49 (80 - 31), and -32 is screen row 28 (60 - 32).
        int x, y;
        unsigned button;
        const char* name;
    } cases[] = {
        {5, 6, 1, "Left button"}, {639, 479, 3, "Right button"}, {-1, 200, 1, "Left button"},
        {-31, 200, 3, "Right button"}, {100, -32, 1, "Left button"}, {0, -1, 1, "Left button"},
    };
    for (const auto& c : cases) {
        // The pointer moves before the press, since the expected line holds the position at which
        // the button is held.
        client->movePointer(window, c.x, c.y);
        size_t from = mark();
        client->pressButton(c.button);
        expectReport(std::string(c.name) + " held at " + std::to_string(c.x) + "," + std::to_string(c.y), from);
        from = mark();
        client->releaseButton(c.button);
        expectReport(std::string(c.name) + " up", from);
    }
    // The keyboard stays with the window wherever the pointer goes.
    EXPECT_EQ(client->focusedWindow(), window);
    EXPECT_EQ(probe->output().find("focus lost", focused), std::string::npos) << probe->output();
}

TEST_F(ProbeWindowTest, ACloseRequestReachesTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(startProbe());
    client->requestClose(window);

    const auto status = probe->waitForExit(defaultPatience);
    ASSERT_TRUE(status) << "still running after the close request";
    EXPECT_EQ(describeExit(*status), "exit status 0") << probe->errors();
    // Shows that the program handled the request itself and left in its own way, which the exit
    // status alone would not tell.
    EXPECT_NE(probe->output().find("closing\n"), std::string::npos);
}

}
