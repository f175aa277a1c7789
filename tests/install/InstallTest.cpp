// What `cmake --install` gives a user: the files under a fresh prefix, the
// desktop entry, the command line's exit codes, and the installed game
// started from an empty folder, on its bundled level, on the user's own
// level, and on the level select as the desktop entry starts it (on an X
// server of its own); and an install into a home's ~/.local, where the
// user's own level lives too.
//
// QUILLHOP_BUILD_DIR (defined by the build) names the build to install;
// QUILLHOP_SOURCE_DIR (set by CTest) the project.

#include "harness/ChildProcess.h"
#include "harness/FinishedRun.h"
#include "harness/Polling.h"
#include "harness/ScreenReading.h"
#include "harness/XClient.h"
#include "harness/XServer.h"
#include "level/Level.h"
#include "support/TestHelpers.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>


#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <X11/keysym.h>

namespace {

using namespace std::chrono_literals;
constexpr auto patience = 20s;

using Finished = FinishedRun;
const std::string appId = "org.quillhop.Quillhop";

Finished runToEnd(const std::vector<std::string>& arguments, const std::string& folder = "",
    std::vector<std::pair<std::string, std::string>> environment = {})
{
    ChildProcess::Options options;
    options.arguments = arguments;
    options.workingDirectory = folder;
    options.environment = std::move(environment);
    return FinishedRun::of(options, patience);
}

// A fresh prefix with the build installed into it; its name has a space, as a prefix may.
class Installed : public ::testing::Test {
protected:
    void SetUp() override
    {
        prefix = dir.file("pre fix");
        ASSERT_NO_FATAL_FAILURE(install(prefix));
        game = prefix + "/bin/quillhop";
        std::filesystem::create_directory(dir.file("empty"));
    }

    // `cmake --install` of the build; its list of what it wrote is the
    // build's install_manifest.txt (the checks that install take turns).
    static void install(const std::string& into)
    {
        const Finished install = runToEnd({"cmake", "--install", QUILLHOP_BUILD_DIR, "--prefix", into});
        ASSERT_EQ(install.status, 0) << install.output << install.errors;
    }

    TempDir dir;
    std::string prefix;
    std::string game;
};

class InstallFiles : public Installed {};

// The data in share/games/quillhop, as a Debian game's: share/quillhop is,
// under ~/.local, the user's own level's folder, and the desktop entry and
// the icon go by the game's one id.
TEST_F(InstallFiles, AreInTheConventionalFolders)
{
    for (const std::string& file : std::vector<std::string>{"bin/quillhop", "share/games/quillhop/tiles.png",
             "share/games/quillhop/player.png", "share/games/quillhop/Test.txt",
             "share/applications/" + appId + ".desktop", "share/icons/hicolor/32x32/apps/" + appId + ".png",
             "share/metainfo/" + appId + ".metainfo.xml"})
        EXPECT_TRUE(std::filesystem::is_regular_file(prefix + "/" + file)) << file;
    for (const char* asset : {"tiles.png", "player.png", "Test.txt"})
        EXPECT_EQ(readFile(prefix + "/share/games/quillhop/" + asset), readFile(sourceDir() + "/assets/" + asset))
            << asset;
    EXPECT_EQ(readFile(prefix + "/share/icons/hicolor/32x32/apps/" + appId + ".png"),
        readFile(sourceDir() + "/assets/icon.png"));
    EXPECT_FALSE(std::filesystem::exists(prefix + "/share/quillhop"));
}

TEST_F(InstallFiles, TheDesktopEntryIsValidAndOpensTheLevelSelect)
{
    const std::string entry = prefix + "/share/applications/" + appId + ".desktop";
    const Finished validate = runToEnd({"desktop-file-validate", entry});
    EXPECT_EQ(validate.status, 0) << validate.output << validate.errors;
    EXPECT_EQ(validate.output + validate.errors, "");
    const std::string text = readFile(entry);
    EXPECT_NE(text.find("\nExec=\"" + game + "\" --levels\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=" + appId + "\n"), std::string::npos) << text;
}

TEST_F(InstallFiles, TheCommandLineAnswersWithItsExitCodes)
{
    const Finished help = runToEnd({game, "--help"}, dir.file("empty"));
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("usage: quillhop [LEVEL_FILE]\n", 0), 0u) << help.output;
    EXPECT_NE(help.output.find("Control+S"), std::string::npos);

    const Finished version = runToEnd({game, "--version"}, dir.file("empty"));
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output.rfind("quillhop ", 0), 0u) << version.output;

    for (const std::vector<std::string>& misuse : {std::vector<std::string>{game, "--bogus"}, {game, "a.txt", "b.txt"}}) {
        const Finished run = runToEnd(misuse, dir.file("empty"));
        EXPECT_EQ(run.status, 2) << misuse.back();
        EXPECT_EQ(run.output, "") << misuse.back();
        EXPECT_NE(run.errors.find("usage: quillhop [LEVEL_FILE]"), std::string::npos) << run.errors;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("empty")));
}

// The installed game on an X server of its own.
class InstalledGame : public Installed {
protected:
    // `unset` names variables of ours the game starts without.
    void start(std::vector<std::string> arguments, std::vector<std::pair<std::string, std::string>> environment = {},
        const std::vector<std::string>& unset = {})
    {
        // A second start ends the first game, then its server.
        process.reset();
        client.reset();
        server = nullptr;
        server = std::make_unique<XServer>(patience);
        client = std::make_unique<XClient>(server->displayName());
        ChildProcess::Options options;
        options.arguments = {"env"};
        for (const std::string& variable : unset)
            options.arguments.insert(options.arguments.end(), {"-u", variable});
        options.arguments.push_back(game);
        options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
        options.workingDirectory = dir.file("empty");
        options.environment = std::move(environment);
        options.environment.emplace_back("DISPLAY", server->displayName());
        options.environment.emplace_back("XDG_RUNTIME_DIR", runtime.path());
        process = std::make_unique<ChildProcess>(options);
        const auto found = client->findWindow("Quillhop", patience);
        ASSERT_TRUE(found) << process->output() << process->errors();
        window = *found;
        ASSERT_TRUE(client->focus(window));
    }

    // Control+S, and the line it prints.
    void expectSaveTo(const std::string& path)
    {
        const size_t from = process->output().size();
        client->tapKey(XK_s, {XK_Control_L});
        EXPECT_TRUE(process->waitForOutput("Saved level to " + path + "\n", patience, from)) << process->output();
    }

    void TearDown() override
    {
        if (process)
            process->stop(5s);
    }

    TempDir runtime; // the game's XDG_RUNTIME_DIR: its sound library's files, not left in /tmp
    std::unique_ptr<XServer> server;
    std::unique_ptr<XClient> client;
    std::unique_ptr<ChildProcess> process;
    WindowId window = 0;
};

// The Exec line of a desktop entry as a launcher splits it: words apart at
// spaces, a double-quoted word whole (with \" \` \$ \\ escaped), field codes
// such as %f left out.
std::vector<std::string> execArguments(const std::string& entry)
{
    const std::string key = "\nExec=";
    const size_t at = entry.find(key);
    if (at == std::string::npos)
        return {};
    const size_t begin = at + key.size();
    const std::string line = entry.substr(begin, entry.find('\n', begin) - begin);
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '\\' && i + 1 < line.size()) {
            word += line[++i];
        } else if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (c == ' ' && !quoted) {
            if (inWord && word.rfind('%', 0) != 0)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord && word.rfind('%', 0) != 0)
        words.push_back(word);
    return words;
}

// One of the hedgehog's quill colours in assets/player.png, never in the sky.
bool showsThePlayer(const sf::Image& shot)
{
    for (unsigned y = 90; y < 160 && y < shot.getSize().y; ++y)
        for (unsigned x = 95; x < 125 && x < shot.getSize().x; ++x)
            if (shot.getPixel(x, y) == sf::Color(150, 98, 64))
                return true;
    return false;
}

TEST_F(InstalledGame, FromAnEmptyFolderItStartsWithoutALevelAndShowsTheInstalledPlayer)
{
    ASSERT_NO_FATAL_FAILURE(start({}));
    // An installed game then says how to play.
    EXPECT_TRUE(process->waitForOutput("Could not open file 'Test.txt'\nTo play, start quillhop --user-level", patience))
        << process->output();
    // No level: the player falls through the window, so R brings it back to be seen.
    bool seen = false;
    for (int tries = 0; tries < 50 && !seen; ++tries) {
        client->tapKey(XK_r);
        std::this_thread::sleep_for(50ms);
        seen = showsThePlayer(client->capture(window));
    }
    EXPECT_TRUE(seen) << "the installed player's picture does not show";
    EXPECT_EQ(process->output().find("Could not load file: 'player.png'."), std::string::npos) << process->output();
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("empty")));
}

TEST_F(InstalledGame, OnTheBundledLevelItReadsTheLevelAndItsTileset)
{
    const std::string level = prefix + "/share/games/quillhop/Test.txt";
    ASSERT_NO_FATAL_FAILURE(start({level}));
    expectSaveTo(level);
    EXPECT_EQ(readFile(level), readFile(sourceDir() + "/assets/Test.txt")); // read whole, written back unchanged
    EXPECT_EQ(process->output().find("Could not"), std::string::npos) << process->output();
    EXPECT_EQ(process->errors().find("Failed to load image"), std::string::npos) << process->errors();
}

TEST_F(InstalledGame, TheUserLevelOptionOpensTheUsersOwnCopyOfTheLevel)
{
    const std::string data = dir.file("data");
    const std::string copy = data + "/quillhop/Test.txt";
    ASSERT_NO_FATAL_FAILURE(start({"--user-level"}, {{"XDG_DATA_HOME", data}}));
    expectSaveTo(copy);
    EXPECT_EQ(readFile(copy), readFile(sourceDir() + "/assets/Test.txt"));
    // The tileset is not beside the copy: the installed one is drawn.
    EXPECT_EQ(process->errors().find("Failed to load image"), std::string::npos) << process->errors();
    // Never overwritten after the first start.
    writeFile(copy, "1,1\nMine\ntiles.png\nEmpty,0,0,f,f:\n");
    ASSERT_NO_FATAL_FAILURE(start({"--user-level"}, {{"XDG_DATA_HOME", data}}));
    expectSaveTo(copy);
    EXPECT_EQ(readFile(copy), "1,1\nMine\ntiles.png\nEmpty,0,0,f,f:\n");
}

TEST_F(InstalledGame, TheDesktopEntrysExecLineRunAsWrittenStartsOnTheInstalledLevelsSelect)
{
    const std::vector<std::string> command = execArguments(readFile(prefix + "/share/applications/" + appId + ".desktop"));
    ASSERT_FALSE(command.empty()) << "no Exec line";
    ASSERT_EQ(command.front(), game) << "the Exec line does not start the installed game";
    const std::string data = dir.file("data");
    // start() puts the installed game first; the rest is the line's.
    ASSERT_NO_FATAL_FAILURE(start(std::vector<std::string>(command.begin() + 1, command.end()),
        {{"XDG_DATA_HOME", data}, {"XDG_STATE_HOME", dir.file("state")}, {"XDG_CONFIG_HOME", dir.file("config")}}));
    // The select covers the level until Enter plays the first bundled
    // level, the installed Test.txt, in the installed pictures.
    Level bundled;
    ASSERT_TRUE(bundled.load(prefix + "/share/games/quillhop/Test.txt"));
    sf::Image tileset;
    ASSERT_TRUE(tileset.loadFromFile(prefix + "/share/games/quillhop/tiles.png"));
    const auto levelShown = [&] { return ScreenReading::showsTheLevel(client->capture(window), bundled, tileset, 3); };
    for (int frame = 0; frame < 10; ++frame) {
        ASSERT_FALSE(levelShown()) << "a level is played before the select was left";
        std::this_thread::sleep_for(50ms);
    }
    client->tapKey(XK_Return);
    EXPECT_TRUE(waitUntil(levelShown, patience))
        << "Enter on the select does not play the installed level:\n" << process->output() << process->errors();
    EXPECT_EQ(process->output().find("Could not"), std::string::npos) << process->output();
    EXPECT_EQ(process->errors().find("Failed to load image"), std::string::npos) << process->errors();
    // The player's own levels get their folder; the user's level is not made.
    EXPECT_TRUE(std::filesystem::is_directory(data + "/quillhop/levels"));
    EXPECT_FALSE(std::filesystem::exists(data + "/quillhop/Test.txt"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("empty"))) << "the game wrote into the folder it runs in";
}

// A home as most desktops leave it, XDG_DATA_HOME unset: the install into
// ~/.local and the user's own level, ~/.local/share/quillhop/Test.txt, share
// a folder, and nothing the install writes is that level.
class InstalledIntoAHome : public InstalledGame {
protected:
    void SetUp() override
    {
        InstalledGame::SetUp();
        local = home + "/.local";
        level = local + "/share/quillhop/Test.txt";
        std::filesystem::create_directories(home);
    }

    void startOnTheUsersLevel()
    {
        game = local + "/bin/quillhop";
        start({"--user-level"}, {{"HOME", home}}, {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"});
    }

    const std::string home = dir.file("home");
    std::string local;
    std::string level;
};

TEST_F(InstalledIntoAHome, InstallingAgainLeavesTheLevelSavedThereAndItsManifestDoesNotListIt)
{
    ASSERT_NO_FATAL_FAILURE(install(local));
    ASSERT_NO_FATAL_FAILURE(startOnTheUsersLevel());
    // A block painted and saved: the level is no longer the bundled one.
    const size_t from = process->output().size();
    client->movePointer(window, 2 * 32 + 16, 2 * 32 + 16);
    // Held until the game has painted: a press may meet the cursor's old place.
    client->pressButton(1);
    EXPECT_TRUE(process->waitForOutput("Platform added at: ", patience, from)) << process->output();
    client->releaseButton(1);
    expectSaveTo(level);
    const std::string saved = readFile(level);
    ASSERT_NE(saved, readFile(sourceDir() + "/assets/Test.txt"));
    process->stop(5s);

    ASSERT_NO_FATAL_FAILURE(install(local));
    EXPECT_TRUE(readFile(level) == saved) << "the install replaced the user's level";
    const std::string manifest = readFile(std::string(QUILLHOP_BUILD_DIR) + "/install_manifest.txt");
    ASSERT_NE(manifest.find(local + "/bin/quillhop\n"), std::string::npos) << "not this install's manifest:\n"
                                                                             << manifest;
    for (const std::string& line : linesOf(manifest))
        EXPECT_NE(line.rfind(local + "/share/quillhop/", 0), 0u) << "the manifest lists " << line;

    // The game finds the level as saved, and keeps it.
    ASSERT_NO_FATAL_FAILURE(startOnTheUsersLevel());
    expectSaveTo(level);
    EXPECT_TRUE(readFile(level) == saved) << "the game did not open the user's own level";
}

// An older install into ~/.local put its tileset beside what is now the
// user's level: the installed one is drawn, not that stale copy.
TEST_F(InstalledIntoAHome, ATilesetAnOlderInstallLeftBesideTheLevelDoesNotStandInForTheInstalledOne)
{
    std::filesystem::create_directories(local + "/share/quillhop");
    writeFile(level, readFile(sourceDir() + "/assets/Test.txt"));
    sf::Image stale;
    stale.create(256, 256, sf::Color::Magenta);
    ASSERT_TRUE(stale.saveToFile(local + "/share/quillhop/tiles.png"));
    ASSERT_NO_FATAL_FAILURE(install(local));

    Level bundled;
    ASSERT_TRUE(bundled.load(sourceDir() + "/assets/Test.txt"));
    sf::Image tileset;
    ASSERT_TRUE(tileset.loadFromFile(sourceDir() + "/assets/tiles.png"));
    ASSERT_NO_FATAL_FAILURE(startOnTheUsersLevel());
    sf::Image shot;
    EXPECT_TRUE(waitUntil([&] { return ScreenReading::showsTheLevel(shot = client->capture(window), bundled, tileset, 3); },
        patience))
        << "the installed tileset is not drawn:\n" << process->output() << process->errors();
}

}
