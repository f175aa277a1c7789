// The Debian package that scripts/package makes of this build, as Debian's
// tools and a user see it: its control fields, the files it holds, what
// lintian, appstreamcli, man and desktop-file-validate say of it, and the
// game unpacked from it into a folder of its own, started from there on an
// X server of its own on the bundled level.
//
// The CTest fixture PackageBuild makes the package once for all of them, in
// QUILLHOP_PACKAGE_DIR (defined by the build); QUILLHOP_SOURCE_DIR (set by
// CTest) names the project.

#include "harness/FinishedRun.h"
#include "harness/GameSession.h"
#include "harness/ScreenReading.h"
#include "level/Level.h"
#include "support/TestHelpers.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <X11/keysym.h>

namespace {

using namespace std::chrono_literals;
// lintian reads the whole package with Perl: slow on two busy cores.
constexpr auto patience = 120s;

FinishedRun run(const std::vector<std::string>& arguments,
    std::vector<std::pair<std::string, std::string>> environment = {})
{
    ChildProcess::Options options;
    options.arguments = arguments;
    options.environment = std::move(environment);
    return FinishedRun::of(options, patience);
}

// The lines of a tool's report that start, after any indent, with a severity ("E: ", "W: ").
std::vector<std::string> linesStartingWith(const std::string& text, const std::string& start)
{
    std::vector<std::string> found;
    for (const std::string& line : linesOf(text))
        if (line.find(start) != std::string::npos && line.find_first_not_of(' ') == line.find(start))
            found.push_back(line);
    return found;
}

// The package scripts/package made, and the same unpacked with dpkg-deb -x
// into a fresh folder, as a user's system would hold it under /.
class Package : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(QUILLHOP_PACKAGE_DIR))
            if (entry.path().extension() == ".deb")
                found.push_back(entry.path().string());
        ASSERT_EQ(found.size(), 1u) << "not one package in " << QUILLHOP_PACKAGE_DIR;
        deb = found.front();
        root = dir.file("root");
        const FinishedRun unpack = run({"dpkg-deb", "-x", deb, root});
        ASSERT_EQ(unpack.status, 0) << unpack.errors;
        game = root + "/usr/games/quillhop";
    }

    // The control fields as dpkg-deb --info shows them.
    std::map<std::string, std::string> controlFields()
    {
        const FinishedRun info = run({"dpkg-deb", "--info", deb});
        EXPECT_EQ(info.status, 0) << info.errors;
        std::map<std::string, std::string> fields;
        const std::regex field("^ ([A-Za-z-]+): (.*)$");
        for (const std::string& line : linesOf(info.output))
            if (std::smatch match; std::regex_match(line, match, field))
                fields[match[1]] = match[2];
        return fields;
    }

    TempDir dir;
    std::string deb;
    std::string root;
    std::string game;
};

TEST_F(Package, IsAGameOfTheProjectsVersionNamedAsDebianNamesPackages)
{
    const std::map<std::string, std::string> fields = controlFields();
    EXPECT_EQ(fields.count("Package") ? fields.at("Package") : "", "quillhop");
    EXPECT_EQ(fields.count("Section") ? fields.at("Section") : "", "games");
    // The version is the one the program prints: both come from the project's VERSION.
    const FinishedRun version = run({game, "--version"});
    ASSERT_EQ(version.status, 0) << version.errors;
    const std::string packageVersion = fields.count("Version") ? fields.at("Version") : "";
    EXPECT_EQ(version.output, "quillhop " + packageVersion + "\n");
    // The changelog's latest entry is this version: a new version needs its entry.
    const FinishedRun changelog = run({"gzip", "-dc", root + "/usr/share/doc/quillhop/changelog.gz"});
    EXPECT_EQ(changelog.output.rfind("quillhop (" + packageVersion + ") ", 0), 0u) << changelog.output;
    const FinishedRun architecture = run({"dpkg", "--print-architecture"});
    ASSERT_EQ(architecture.status, 0);
    EXPECT_EQ(fields.count("Architecture") ? fields.at("Architecture") + "\n" : "", architecture.output);
    EXPECT_EQ(std::filesystem::path(deb).filename().string(),
        "quillhop_" + packageVersion + "_" + linesOf(architecture.output).front() + ".deb");
}

TEST_F(Package, DependsOnTheSfmlLibrariesItLinksAsDpkgShlibdepsFindsThem)
{
    const std::map<std::string, std::string> fields = controlFields();
    ASSERT_TRUE(fields.count("Depends")) << "no Depends field";
    std::set<std::string> names;
    std::map<std::string, std::string> versions;
    const std::regex item(" *([a-z0-9.+-]+) *(\\(.*\\))?");
    std::istringstream in(fields.at("Depends"));
    for (std::string part; std::getline(in, part, ',');)
        if (std::smatch match; std::regex_match(part, match, item)) {
            names.insert(match[1]);
            versions[match[1]] = match[2];
        }
    for (const char* library : {"libsfml-graphics2.5", "libsfml-window2.5", "libsfml-system2.5", "libx11-6"})
        EXPECT_TRUE(names.count(library)) << library << " missing from: " << fields.at("Depends");
    // Only dpkg-shlibdeps knows the oldest C library that has every symbol the program uses.
    EXPECT_NE(versions["libc6"].find(">="), std::string::npos) << fields.at("Depends");
    // apt finds every one of them (a simulation: nothing is installed).
    const FinishedRun apt = run({"apt-get", "install", "--simulate", "--no-install-recommends", deb});
    EXPECT_EQ(apt.status, 0) << apt.output << apt.errors;
    EXPECT_NE(apt.output.find("\nInst quillhop "), std::string::npos) << apt.output;
}

TEST_F(Package, HoldsTheGameItsDataAndWhatADesktopFindsItBy)
{
    const FinishedRun contents = run({"dpkg-deb", "--contents", deb});
    ASSERT_EQ(contents.status, 0) << contents.errors;
    std::map<std::string, std::string> listed; // path, then permissions and owner
    const std::regex entry("^(-[rwx-]{9}) (\\S+) +\\d+ \\S+ \\S+ \\./(\\S+)$");
    for (const std::string& line : linesOf(contents.output))
        if (std::smatch match; std::regex_match(line, match, entry))
            listed[match[3]] = std::string(match[1]) + " " + std::string(match[2]);

    const std::string program = "-rwxr-xr-x root/root", file = "-rw-r--r-- root/root";
    const std::map<std::string, std::string> expected = {
        {"usr/games/quillhop", program},
        {"usr/share/quillhop/Test.txt", file},
        {"usr/share/quillhop/Meadow.txt", file},
        {"usr/share/quillhop/tiles.png", file},
        {"usr/share/quillhop/player.png", file},
        {"usr/share/quillhop/font.png", file},
        {"usr/share/applications/quillhop.desktop", file},
        {"usr/share/icons/hicolor/16x16/apps/quillhop.png", file},
        {"usr/share/icons/hicolor/32x32/apps/quillhop.png", file},
        {"usr/share/icons/hicolor/48x48/apps/quillhop.png", file},
        {"usr/share/icons/hicolor/64x64/apps/quillhop.png", file},
        {"usr/share/icons/hicolor/128x128/apps/quillhop.png", file},
        {"usr/share/man/man6/quillhop.6.gz", file},
        {"usr/share/metainfo/org.example.quillhop.metainfo.xml", file},
        {"usr/share/doc/quillhop/copyright", file},
        {"usr/share/doc/quillhop/changelog.gz", file},
    };
    for (const auto& [path, mode] : expected) {
        EXPECT_TRUE(listed.count(path)) << path << " is not in the package:\n" << contents.output;
        if (listed.count(path)) {
            EXPECT_EQ(listed.at(path), mode) << path;
        }
    }
    // New data may join these folders; nothing goes elsewhere (no second program in usr/bin).
    for (const auto& [path, mode] : listed) {
        const bool inPlace = path == "usr/games/quillhop" || path.rfind("usr/share/quillhop/", 0) == 0
            || path.rfind("usr/share/doc/quillhop/", 0) == 0 || expected.count(path);
        EXPECT_TRUE(inPlace) << path << " is in no folder of the game's";
    }
}

TEST_F(Package, CarriesTheRepositorysFilesUnchangedAndEachIconAtItsSize)
{
    for (const char* asset : {"Test.txt", "Meadow.txt", "tiles.png", "player.png", "font.png"})
        EXPECT_EQ(readFile(root + "/usr/share/quillhop/" + asset), readFile(sourceDir() + "/assets/" + asset))
            << asset;
    for (const auto& [size, asset] : std::vector<std::pair<unsigned, std::string>>{
             {16, "icon-16.png"}, {32, "icon.png"}, {48, "icon-48.png"}, {64, "icon-64.png"}, {128, "icon-128.png"}}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const std::string icon = root + "/usr/share/icons/hicolor/" + folder + "/apps/quillhop.png";
        EXPECT_EQ(readFile(icon), readFile(sourceDir() + "/assets/" + asset)) << folder;
        sf::Image picture;
        ASSERT_TRUE(picture.loadFromFile(icon)) << icon;
        EXPECT_EQ(picture.getSize(), sf::Vector2u(size, size)) << folder;
    }
    const FinishedRun page = run({"gzip", "-dc", root + "/usr/share/man/man6/quillhop.6.gz"});
    EXPECT_EQ(page.status, 0) << page.errors;
    EXPECT_EQ(page.output, readFile(sourceDir() + "/docs/quillhop.6"));
}

TEST_F(Package, LintianFindsNoErrorAndNoWarning)
{
    const FinishedRun lintian = run({"lintian", deb});
    const std::string report = lintian.output + lintian.errors;
    EXPECT_NE(lintian.status, -1) << "lintian did not finish:\n" << report;
    EXPECT_EQ(linesStartingWith(report, "E: ").size(), 0u) << report;
    EXPECT_EQ(linesStartingWith(report, "W: ").size(), 0u) << report;
}

TEST_F(Package, ItsAppStreamMetadataValidatesWithoutAnErrorOrAWarning)
{
    const std::string metainfo = root + "/usr/share/metainfo/org.example.quillhop.metainfo.xml";
    // validate-tree also checks the metadata against the desktop entry it launches.
    for (const std::vector<std::string>& check : {std::vector<std::string>{"appstreamcli", "validate", "--no-net", metainfo},
             {"appstreamcli", "validate-tree", "--no-net", root}}) {
        const FinishedRun validation = run(check);
        const std::string report = validation.output + validation.errors;
        EXPECT_EQ(validation.status, 0) << check[1] << ":\n" << report;
        EXPECT_EQ(linesStartingWith(report, "E: ").size(), 0u) << report;
        EXPECT_EQ(linesStartingWith(report, "W: ").size(), 0u) << report;
    }
    // The screenshot named is the repository's, at its real size.
    const std::string text = readFile(metainfo);
    EXPECT_NE(text.find("<id>org.example.quillhop</id>"), std::string::npos) << text;
    sf::Image screenshot;
    ASSERT_TRUE(screenshot.loadFromFile(sourceDir() + "/docs/screenshot.png"));
    const std::string image = "width=\"" + std::to_string(screenshot.getSize().x) + "\" height=\""
        + std::to_string(screenshot.getSize().y) + "\">https://";
    EXPECT_NE(text.find(image), std::string::npos) << text;
    EXPECT_NE(text.find("/docs/screenshot.png</image>"), std::string::npos) << text;
}

TEST_F(Package, ItsManualPageFormatsWithoutWarningsAndNamesEveryOption)
{
    const FinishedRun page
        = run({"man", "--warnings", "-l", root + "/usr/share/man/man6/quillhop.6.gz"}, {{"MANWIDTH", "80"}});
    EXPECT_EQ(page.status, 0);
    EXPECT_EQ(page.errors, "");
    EXPECT_NE(page.output.find("QUILLHOP(6)"), std::string::npos) << page.output;
    // Every option the usage lists ("  --user-level  ...") is a term of the
    // page's OPTIONS: a line indented by seven spaces, its terms apart by ", ".
    const FinishedRun help = run({game, "--help"});
    ASSERT_EQ(help.status, 0);
    const size_t options = page.output.find("\nOPTIONS\n");
    ASSERT_NE(options, std::string::npos) << page.output;
    const std::string section = page.output.substr(options);
    std::set<std::string> terms;
    for (const std::string& line : linesOf(section.substr(0, section.find("\nCONTROLS\n")))) {
        if (line.rfind("       ", 0) != 0 || line.size() < 8 || line[7] == ' ')
            continue;
        std::istringstream words(line);
        for (std::string word; words >> word;)
            terms.insert(word.back() == ',' ? word.substr(0, word.size() - 1) : word);
    }
    const std::regex option("^  (--[a-z-]+) ");
    int named = 0;
    for (const std::string& line : linesOf(help.output))
        if (std::smatch match; std::regex_search(line, match, option)) {
            ++named;
            EXPECT_TRUE(terms.count(match[1])) << match[1] << " is not described in OPTIONS:\n" << section;
        }
    EXPECT_GT(named, 0) << "no option found in the usage:\n" << help.output;
}

TEST_F(Package, ItsDesktopEntryIsValidAndStartsThePackagedGameOnTheUsersLevel)
{
    const std::string entry = root + "/usr/share/applications/quillhop.desktop";
    const FinishedRun validate = run({"desktop-file-validate", entry});
    EXPECT_EQ(validate.status, 0);
    EXPECT_EQ(validate.output + validate.errors, "");
    const std::string text = readFile(entry);
    EXPECT_NE(text.find("\nExec=\"/usr/games/quillhop\" --user-level\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=quillhop\n"), std::string::npos) << text;
}

using namespace ScreenReading;

// The game unpacked from the package, started as its desktop entry starts it.
class PackagedGame : public Package {};

TEST_F(PackagedGame, RunsFromWhereItWasUnpackedAndShowsTheBundledLevel)
{
    const std::string bundled = root + "/usr/share/quillhop/";
    Level level;
    ASSERT_TRUE(level.load(bundled + "Test.txt"));
    sf::Image tileset;
    ASSERT_TRUE(tileset.loadFromFile(bundled + level.tilesetFileName));

    std::filesystem::create_directory(dir.file("empty"));
    GameSession::Options options;
    options.program = game;
    options.arguments = {"--user-level"};
    options.folder = dir.file("empty");
    options.environment = {{"XDG_DATA_HOME", dir.file("data")}};
    GameSession session(options);

    // Every picture of the level where it belongs, but for the top row (the
    // sliding tile crosses it) and the column the player falls down.
    const auto showsTheLevel = [&](const sf::Image& shot) {
        for (int y = 1; y < level.height; ++y)
            for (int x = 0; x < level.width; ++x) {
                const LevelBlock& block = level.cellAt(x, y);
                const bool hasPicture = block.tileX != 0 || block.tileY != 0;
                if (hasPicture && x != 3 && tileMismatches(shot, tileset, x, y, block.tileX, block.tileY) != 0)
                    return false;
            }
        return true;
    };
    sf::Image shot;
    EXPECT_TRUE(waitUntil([&] { return showsTheLevel(shot = session.capture()); }))
        << "the bundled level is not drawn:\n" << session.output() << session.errors();
    EXPECT_TRUE(readFile(dir.file("data/quillhop/Test.txt")) == readFile(sourceDir() + "/assets/Test.txt"))
        << "the user's level is not a copy of the bundled one";
    EXPECT_EQ(session.output().find("Could not"), std::string::npos) << session.output();
    EXPECT_EQ(session.errors().find("Failed to load image"), std::string::npos) << session.errors();
    // Control+S, typed into its window, saves the user's level.
    const size_t from = session.mark();
    session.tapKey(XK_s, {XK_Control_L});
    EXPECT_TRUE(session.waitForOutput("Saved level to " + dir.file("data/quillhop/Test.txt") + "\n", from))
        << session.output();
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("empty"))) << "the game wrote into the folder it runs in";
}

}
