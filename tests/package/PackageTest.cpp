// The Debian packages that scripts/package makes of this source with
// dpkg-buildpackage, as Debian's tools and a user see them: the control
// fields, the files, what lintian, appstreamcli, man, desktop-file-validate
// and hardening-check say, a second build from the source package alone that
// gives the same bytes, and the game: unpacked into a folder of its own and
// started there on the bundled level, and installed with dpkg (into a root of
// its own, with its own package database) over the package of the release
// before, upgraded, removed and purged, the player's level kept throughout.
//
// The CTest fixture PackageBuild makes the packages once for all of them, in
// QUILLHOP_PACKAGE_DIR (defined by the build); QUILLHOP_SOURCE_DIR (set by
// CTest) names the project.

#include "harness/FinishedRun.h"
#include "harness/GameSession.h"
#include "harness/OrdinaryUser.h"
#include "harness/ScreenReading.h"
#include "level/Level.h"
#include "support/TestHelpers.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <X11/keysym.h>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;
// lintian reads the whole package with Perl: slow on two busy cores.
constexpr auto patience = 120s;
// A build of the whole game, on two busy cores.
constexpr auto buildPatience = 900s;

const std::string appId = "org.quillhop.Quillhop";
// The last commit packaged before the package was built with debhelper: the
// release an installed game is upgraded from.
const std::string releaseBefore = "13f5136147380991c7011877d1a6f3e521578260";

FinishedRun run(const std::vector<std::string>& arguments,
    std::vector<std::pair<std::string, std::string>> environment = {}, std::chrono::milliseconds timeout = patience)
{
    ChildProcess::Options options;
    options.arguments = arguments;
    options.environment = std::move(environment);
    return FinishedRun::of(options, timeout);
}

FinishedRun shell(const std::string& command, std::chrono::milliseconds timeout = patience)
{
    return run({"sh", "-c", command}, {}, timeout);
}

std::string quoted(const std::string& text)
{
    std::string result = "'";
    for (const char c : text)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

std::string changelogVersion()
{
    const FinishedRun parsed
        = run({"dpkg-parsechangelog", "-l", sourceDir() + "/debian/changelog", "-S", "Version"});
    EXPECT_EQ(parsed.status, 0) << parsed.errors;
    return parsed.output.empty() ? "" : linesOf(parsed.output).front();
}

std::string architecture()
{
    const FinishedRun printed = run({"dpkg", "--print-architecture"});
    EXPECT_EQ(printed.status, 0) << printed.errors;
    return printed.output.empty() ? "" : linesOf(printed.output).front();
}

// The one file in `folder` whose name ends in `ending`; empty when not one.
std::string theFileEndingIn(const std::string& folder, const std::string& start, const std::string& ending)
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(start, 0) == 0 && name.size() >= ending.size()
            && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            found.push_back(entry.path().string());
    }
    return found.size() == 1 ? found.front() : std::string();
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
        deb = theFileEndingIn(QUILLHOP_PACKAGE_DIR, "quillhop_", ".deb");
        ASSERT_FALSE(deb.empty()) << "not one package in " << QUILLHOP_PACKAGE_DIR;
        changes = theFileEndingIn(QUILLHOP_PACKAGE_DIR, "quillhop_", ".changes");
        ASSERT_FALSE(changes.empty()) << "not one .changes in " << QUILLHOP_PACKAGE_DIR;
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
    std::string changes;
    std::string root;
    std::string game;
};

// debian/changelog is where a version is written: the package, the program,
// the metadata's latest release and the manual page all carry its latest one.
TEST_F(Package, IsAGameOfTheChangelogsVersionNamedAsDebianNamesPackages)
{
    const std::map<std::string, std::string> fields = controlFields();
    EXPECT_EQ(fields.count("Package") ? fields.at("Package") : "", "quillhop");
    EXPECT_EQ(fields.count("Section") ? fields.at("Section") : "", "games");
    const std::string version = changelogVersion();
    ASSERT_FALSE(version.empty());
    EXPECT_EQ(fields.count("Version") ? fields.at("Version") : "", version);
    const FinishedRun printed = run({game, "--version"});
    ASSERT_EQ(printed.status, 0) << printed.errors;
    EXPECT_EQ(printed.output, "quillhop " + version + "\n");
    const FinishedRun changelog = run({"gzip", "-dc", root + "/usr/share/doc/quillhop/changelog.gz"});
    EXPECT_EQ(changelog.output, readFile(sourceDir() + "/debian/changelog"));
    const std::string metainfo = readFile(root + "/usr/share/metainfo/" + appId + ".metainfo.xml");
    const std::regex release("<release version=\"([^\"]+)\"");
    std::smatch first;
    ASSERT_TRUE(std::regex_search(metainfo, first, release)) << metainfo;
    EXPECT_EQ(first[1], version);
    const FinishedRun page = run({"gzip", "-dc", root + "/usr/share/man/man6/quillhop.6.gz"});
    EXPECT_NE(page.output.find("\n.TH QUILLHOP 6 \""), std::string::npos) << page.output.substr(0, 400);
    EXPECT_NE(page.output.find("\" \"Quillhop " + version + "\" \"Games Manual\"\n"), std::string::npos)
        << page.output.substr(0, 400);
    EXPECT_EQ(fields.count("Architecture") ? fields.at("Architecture") : "", architecture());
    EXPECT_EQ(std::filesystem::path(deb).filename().string(), "quillhop_" + version + "_" + architecture() + ".deb");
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

// The games policy's folders: the program in /usr/games, the data in
// /usr/share/games/quillhop; the desktop entry, the icons and the metadata by
// the game's one id.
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
    std::map<std::string, std::string> expected = {
        {"usr/games/quillhop", program},
        {"usr/share/games/quillhop/Test.txt", file},
        {"usr/share/games/quillhop/Meadow.txt", file},
        {"usr/share/games/quillhop/levels.txt", file},
        {"usr/share/games/quillhop/runs/Test.run", file},
        {"usr/share/games/quillhop/runs/Meadow.run", file},
        {"usr/share/games/quillhop/tiles.png", file},
        {"usr/share/games/quillhop/player.png", file},
        {"usr/share/games/quillhop/font.png", file},
        {"usr/share/applications/" + appId + ".desktop", file},
        {"usr/share/man/man6/quillhop.6.gz", file},
        {"usr/share/metainfo/" + appId + ".metainfo.xml", file},
        {"usr/share/doc/quillhop/copyright", file},
        {"usr/share/doc/quillhop/changelog.gz", file},
    };
    for (const char* size : {"16x16", "32x32", "48x48", "64x64", "128x128"})
        expected[std::string("usr/share/icons/hicolor/") + size + "/apps/" + appId + ".png"] = file;
    for (const auto& [path, mode] : expected) {
        EXPECT_TRUE(listed.count(path)) << path << " is not in the package:\n" << contents.output;
        if (listed.count(path)) {
            EXPECT_EQ(listed.at(path), mode) << path;
        }
    }
    // New data may join these folders; nothing goes elsewhere (no second program in usr/bin).
    for (const auto& [path, mode] : listed) {
        const bool inPlace = path == "usr/games/quillhop" || path.rfind("usr/share/games/quillhop/", 0) == 0
            || path.rfind("usr/share/doc/quillhop/", 0) == 0 || expected.count(path);
        EXPECT_TRUE(inPlace) << path << " is in no folder of the game's";
    }
}

// The manual page is the repository's, but for its title line, which carries
// the date and the version of the changelog's latest entry.
TEST_F(Package, CarriesTheRepositorysFilesUnchangedAndEachIconAtItsSize)
{
    for (const char* asset :
        {"Test.txt", "Meadow.txt", "levels.txt", "runs/Test.run", "runs/Meadow.run", "tiles.png", "player.png", "font.png"})
        EXPECT_EQ(readFile(root + "/usr/share/games/quillhop/" + asset), readFile(sourceDir() + "/assets/" + asset))
            << asset;
    for (const auto& [size, asset] : std::vector<std::pair<unsigned, std::string>>{
             {16, "icon-16.png"}, {32, "icon.png"}, {48, "icon-48.png"}, {64, "icon-64.png"}, {128, "icon-128.png"}}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const std::string icon = root + "/usr/share/icons/hicolor/" + folder + "/apps/" + appId + ".png";
        EXPECT_EQ(readFile(icon), readFile(sourceDir() + "/assets/" + asset)) << folder;
        sf::Image picture;
        ASSERT_TRUE(picture.loadFromFile(icon)) << icon;
        EXPECT_EQ(picture.getSize(), sf::Vector2u(size, size)) << folder;
    }
    const FinishedRun page = run({"gzip", "-dc", root + "/usr/share/man/man6/quillhop.6.gz"});
    EXPECT_EQ(page.status, 0) << page.errors;
    const FinishedRun date = run({"dpkg-parsechangelog", "-l", sourceDir() + "/debian/changelog", "-S", "Timestamp"});
    ASSERT_EQ(date.status, 0) << date.errors;
    const FinishedRun day = run({"date", "-u", "-d", "@" + linesOf(date.output).front(), "+%Y-%m-%d"});
    const std::string title = ".TH QUILLHOP 6 \"" + linesOf(day.output).front() + "\" \"Quillhop " + changelogVersion()
        + "\" \"Games Manual\"";
    const std::string source = readFile(sourceDir() + "/docs/quillhop.6.in");
    const std::regex titleLine("\n\\.TH [^\n]*\n");
    EXPECT_EQ(page.output, std::regex_replace(source, titleLine, "\n" + title + "\n", std::regex_constants::format_first_only));
}

// Every tag lintian has, down to the pedantic and the informational ones, on
// the source package, the game and its debugging symbols; a false positive
// would be overridden in debian/ with its reason.
TEST_F(Package, LintianFindsNothingEvenPedanticOrInformational)
{
    const FinishedRun lintian = run({"lintian", "--pedantic", "--info", changes});
    const std::string report = lintian.output + lintian.errors;
    EXPECT_EQ(lintian.status, 0) << "lintian did not finish cleanly:\n" << report;
    for (const char* severity : {"E: ", "W: ", "I: ", "P: ", "C: "})
        EXPECT_EQ(linesStartingWith(report, severity).size(), 0u) << report;
    EXPECT_NE(readFile(changes).find(" quillhop-dbgsym_"), std::string::npos) << "lintian saw no debugging symbols";
}

// What the hardening flags build in, as devscripts' hardening-check reads it
// from the program. Debian 12's toolchain marks no program for control flow
// integrity (its C start files lack the mark), so that one line is not asked.
TEST_F(Package, TheProgramIsBuiltWithDebiansHardening)
{
    const FinishedRun check = run({"hardening-check", "--nocfprotection", game});
    EXPECT_EQ(check.status, 0) << check.output << check.errors;
    for (const char* line : {" Position Independent Executable: yes", " Stack protected: yes",
             " Fortify Source functions: yes", " Read-only relocations: yes", " Immediate binding: yes"})
        EXPECT_NE(check.output.find(line), std::string::npos) << line << " missing:\n" << check.output;
}

// The program is stripped; its symbols are in quillhop-dbgsym, under its build id.
TEST_F(Package, ItsDebuggingSymbolsAreInTheDbgsymPackageUnderTheProgramsBuildId)
{
    const FinishedRun notes = run({"readelf", "--notes", game});
    ASSERT_EQ(notes.status, 0) << notes.errors;
    std::smatch id;
    ASSERT_TRUE(std::regex_search(notes.output, id, std::regex("Build ID: ([0-9a-f]{2})([0-9a-f]+)"))) << notes.output;
    const FinishedRun symbols = run({"file", game});
    EXPECT_NE(symbols.output.find(", stripped"), std::string::npos) << symbols.output;

    const std::string dbgsym = theFileEndingIn(QUILLHOP_PACKAGE_DIR, "quillhop-dbgsym_", ".deb");
    ASSERT_FALSE(dbgsym.empty()) << "no quillhop-dbgsym package in " << QUILLHOP_PACKAGE_DIR;
    const std::string debug = dir.file("debug");
    ASSERT_EQ(run({"dpkg-deb", "-x", dbgsym, debug}).status, 0);
    const std::string file = debug + "/usr/lib/debug/.build-id/" + std::string(id[1]) + "/" + std::string(id[2]) + ".debug";
    const FinishedRun sections = run({"readelf", "--sections", file});
    EXPECT_EQ(sections.status, 0) << file << " is not there:\n" << sections.errors;
    EXPECT_NE(sections.output.find(".debug_info"), std::string::npos) << sections.output;
}

// The source package unpacked and built again, as anyone who downloads it
// would: as an ordinary user (one made for it when the checks run as root),
// with no root and no sudo, in another folder. Its packages are the first
// build's, byte for byte (SOURCE_DATE_EPOCH comes from the changelog).
TEST_F(Package, ItsSourcePackageBuildsAgainAsAnOrdinaryUserToTheSameBytes)
{
    const std::string dsc = theFileEndingIn(QUILLHOP_PACKAGE_DIR, "quillhop_", ".dsc");
    ASSERT_FALSE(dsc.empty()) << "no source package in " << QUILLHOP_PACKAGE_DIR;
    EXPECT_EQ(readFile(dsc).rfind("Format: 3.0 (native)\n", 0), 0u) << readFile(dsc);
    std::vector<std::string> asUser;
    std::optional<OrdinaryUser> user;
    if (::geteuid() == 0) {
        std::string whyNot;
        user = OrdinaryUser::made(whyNot);
        if (!user)
            GTEST_SKIP() << "no ordinary user to build as: " << whyNot;
        const std::string runuser = OrdinaryUser::systemProgram("runuser");
        if (runuser.empty())
            GTEST_SKIP() << "runuser is not installed (Debian's util-linux package)";
        ASSERT_EQ(::chown(dir.path().c_str(), user->uid, user->gid), 0);
        asUser = {runuser, "-u", OrdinaryUser::name, "--"};
    }
    const std::string again = dir.file("again");
    std::filesystem::create_directory(again);
    const std::string tarball = std::filesystem::path(dsc).replace_extension(".tar.xz").string();
    for (const std::string& file : {dsc, tarball})
        std::filesystem::copy_file(file, again + "/" + std::filesystem::path(file).filename().string());
    if (user) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
            ASSERT_EQ(::lchown(entry.path().c_str(), user->uid, user->gid), 0) << entry.path();
    }
    std::vector<std::string> build = asUser;
    build.insert(build.end(), {"sh", "-c",
        "set -e; cd " + quoted(again) + "; dpkg-source -x " + quoted(std::filesystem::path(dsc).filename().string())
            + " " + quoted("quillhop-" + changelogVersion()) + "; cd " + quoted("quillhop-" + changelogVersion()) + "; HOME=" + quoted(again) + " dpkg-buildpackage -us -uc -j2 >../build.log 2>&1"
            + " || { cat ../build.log; exit 1; }"});
    const FinishedRun built = run(build, {}, buildPatience);
    ASSERT_EQ(built.status, 0) << built.output << built.errors;

    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(QUILLHOP_PACKAGE_DIR)) {
        const std::string name = entry.path().filename().string();
        const std::string ending = entry.path().extension().string();
        if (ending != ".deb" && ending != ".dsc" && ending != ".xz")
            continue;
        ++compared;
        EXPECT_TRUE(readFile(again + "/" + name) == readFile(entry.path().string())) << name << " differs";
    }
    EXPECT_EQ(compared, 4) << "the program's package, its symbols', the source's description and tarball";
}

TEST_F(Package, ItsAppStreamMetadataValidatesAndNamesItsLicenceReleasesAndRating)
{
    const std::string metainfo = root + "/usr/share/metainfo/" + appId + ".metainfo.xml";
    // validate-tree also checks the metadata against the desktop entry it launches.
    for (const std::vector<std::string>& check : {std::vector<std::string>{"appstreamcli", "validate", "--no-net", metainfo},
             {"appstreamcli", "validate-tree", "--no-net", root}}) {
        const FinishedRun validation = run(check);
        const std::string report = validation.output + validation.errors;
        EXPECT_EQ(validation.status, 0) << check[1] << ":\n" << report;
        EXPECT_EQ(linesStartingWith(report, "E: ").size(), 0u) << report;
        EXPECT_EQ(linesStartingWith(report, "W: ").size(), 0u) << report;
        EXPECT_EQ(linesStartingWith(report, "I: ").size(), 0u) << report;
    }
    const std::string text = readFile(metainfo);
    EXPECT_NE(text.find("<id>" + appId + "</id>"), std::string::npos) << text;
    EXPECT_NE(text.find("<launchable type=\"desktop-id\">" + appId + ".desktop</launchable>"), std::string::npos);
    EXPECT_NE(text.find("<project_license>MIT</project_license>"), std::string::npos) << text;
    EXPECT_EQ(text.find("example"), std::string::npos) << "a placeholder:\n" << text;
    EXPECT_NE(text.find("<content_attribute id=\"violence-cartoon\">mild</content_attribute>"), std::string::npos)
        << text;
    // One release for each entry of the changelog, newest first, dated as it is.
    const FinishedRun entries = run({"dpkg-parsechangelog", "-l", sourceDir() + "/debian/changelog", "--all",
        "--format", "rfc822"});
    ASSERT_EQ(entries.status, 0) << entries.errors;
    std::vector<std::string> fromChangelog;
    const std::regex field("^(Version|Timestamp): (.*)$");
    std::string version;
    for (const std::string& line : linesOf(entries.output))
        if (std::smatch match; std::regex_match(line, match, field)) {
            if (match[1] == "Version") {
                version = match[2];
                continue;
            }
            const FinishedRun day = run({"date", "-u", "-d", "@" + std::string(match[2]), "+%Y-%m-%d"});
            fromChangelog.push_back(version + " " + linesOf(day.output).front());
        }
    std::vector<std::string> releases;
    const std::regex release("<release version=\"([^\"]+)\" date=\"([^\"]+)\">");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), release); it != std::sregex_iterator(); ++it)
        releases.push_back((*it)[1].str() + " " + (*it)[2].str());
    EXPECT_EQ(releases, fromChangelog) << text;
    EXPECT_GE(releases.size(), 2u);
}

TEST_F(Package, ItsManualPageFormatsWithoutWarningsAndNamesEveryOption)
{
    const FinishedRun page
        = run({"man", "--warnings", "-l", root + "/usr/share/man/man6/quillhop.6.gz"}, {{"MANWIDTH", "80"}});
    EXPECT_EQ(page.status, 0);
    EXPECT_EQ(page.errors, "");
    EXPECT_NE(page.output.find("QUILLHOP(6)"), std::string::npos) << page.output;
    EXPECT_NE(page.output.find("\nSEE ALSO\n"), std::string::npos) << page.output;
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

TEST_F(Package, ItsDesktopEntryIsValidAndStartsThePackagedGameOnTheLevelSelect)
{
    const std::string entry = root + "/usr/share/applications/" + appId + ".desktop";
    const FinishedRun validate = run({"desktop-file-validate", entry});
    EXPECT_EQ(validate.status, 0);
    EXPECT_EQ(validate.output + validate.errors, "");
    const std::string text = readFile(entry);
    EXPECT_NE(text.find("\nExec=\"/usr/games/quillhop\" --levels\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=" + appId + "\n"), std::string::npos) << text;
}

using namespace ScreenReading;

// The game unpacked from the package, started on the user's own level.
class PackagedGame : public Package {};

TEST_F(PackagedGame, RunsFromWhereItWasUnpackedAndShowsTheBundledLevel)
{
    const std::string bundled = root + "/usr/share/games/quillhop/";
    Level level;
    ASSERT_TRUE(level.load(bundled + "Test.txt"));
    sf::Image tileset;
    ASSERT_TRUE(tileset.loadFromFile(bundled + level.tilesetFileName));

    std::filesystem::create_directory(dir.file("empty"));
    GameSession::Options options;
    options.program = game;
    options.arguments = {"--user-level"};
    options.folder = dir.file("empty");
    // What the game and the libraries it loads keep for their user (PulseAudio's
    // client folder among them) goes elsewhere than the folder checked empty.
    options.environment = {{"XDG_DATA_HOME", dir.file("data")}, {"XDG_CONFIG_HOME", dir.file("config")},
        {"XDG_STATE_HOME", dir.file("state")}};
    GameSession session(options);

    // Every picture of the level where it belongs, but for the top row and
    // the column the player falls down.
    sf::Image shot;
    EXPECT_TRUE(waitUntil([&] { return showsTheLevel(shot = session.capture(), level, tileset, 3); }))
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

// dpkg with a root and a package database of its own: what it installs,
// upgrades and removes is the package's alone, and the rest of the system
// (the libraries the game runs on) is the one the checks run on.
class InstalledPackage : public Package {
protected:
    void SetUp() override
    {
        Package::SetUp();
        system = dir.file("system");
        for (const char* folder : {"var/lib/dpkg/updates", "var/lib/dpkg/info", "var/log"})
            std::filesystem::create_directories(system + "/" + folder);
        writeFile(system + "/var/lib/dpkg/status", "");
        std::filesystem::create_directories(home);
    }

    FinishedRun dpkg(std::vector<std::string> arguments)
    {
        std::vector<std::string> command = {"dpkg", "--root=" + system, "--force-depends"};
        if (::geteuid() != 0)
            command.push_back("--force-not-root");
        command.insert(command.end(), arguments.begin(), arguments.end());
        // dpkg looks for ldconfig and its helpers on the PATH, in the sbin folders.
        const char* path = std::getenv("PATH");
        return run(command, {{"PATH", std::string(path ? path : "/usr/bin:/bin") + ":/usr/sbin:/sbin"}});
    }

    // The package of the release before, built once from its commit with its
    // own scripts/package (CPack) and kept beside this build: the commit does
    // not change, so neither does its package.
    std::string packageBefore()
    {
        const std::string kept = QUILLHOP_PACKAGE_BEFORE_DIR;
        std::string found = std::filesystem::is_directory(kept) ? theFileEndingIn(kept, "quillhop_", ".deb") : "";
        if (!found.empty())
            return found;
        const FinishedRun there = run({"git", "-C", sourceDir(), "cat-file", "-e", releaseBefore + "^{commit}"});
        if (there.status != 0)
            return "";
        const std::string tree = dir.file("before");
        std::filesystem::create_directories(tree);
        const FinishedRun archive = shell("git -C " + quoted(sourceDir()) + " archive " + releaseBefore + " | tar -x -C "
            + quoted(tree));
        EXPECT_EQ(archive.status, 0) << archive.errors;
        const FinishedRun configure = run({"cmake", "-S", tree, "-B", tree + "/build", "-DCMAKE_BUILD_TYPE=Release",
            "-DQUILLHOP_TESTS=OFF"}, {}, buildPatience);
        EXPECT_EQ(configure.status, 0) << configure.output << configure.errors;
        const FinishedRun build = run({"cmake", "--build", tree + "/build", "--parallel", "2"}, {}, buildPatience);
        EXPECT_EQ(build.status, 0) << build.output << build.errors;
        const FinishedRun pack = run({tree + "/scripts/package", tree + "/build", kept}, {}, buildPatience);
        EXPECT_EQ(pack.status, 0) << pack.output << pack.errors;
        found = theFileEndingIn(kept, "quillhop_", ".deb");
        EXPECT_FALSE(found.empty()) << "no package of the release before in " << kept;
        return found;
    }

    // The installed game on the user's own level, in a home whose XDG
    // variables are unset (as on most desktops): ~/.local/share/quillhop/Test.txt.
    std::unique_ptr<GameSession> play()
    {
        std::filesystem::create_directories(dir.file("folder"));
        GameSession::Options options;
        options.program = "env";
        options.arguments = {"-u", "XDG_DATA_HOME", system + "/usr/games/quillhop", "--user-level"};
        options.folder = dir.file("folder");
        options.environment = {{"HOME", home}, {"XDG_CONFIG_HOME", home + "/.config"},
            {"XDG_STATE_HOME", home + "/.local/state"}};
        return std::make_unique<GameSession>(options);
    }

    static void save(GameSession& session, const std::string& level)
    {
        const size_t from = session.mark();
        session.tapKey(XK_s, {XK_Control_L});
        EXPECT_TRUE(session.waitForOutput("Saved level to " + level + "\n", from)) << session.output();
    }

    std::string system;
    const std::string home = dir.file("home");
    const std::string level = home + "/.local/share/quillhop/Test.txt";
};

TEST_F(InstalledPackage, UpgradesOverTheReleaseBeforeAndIsRemovedAndPurgedKeepingThePlayersLevel)
{
    const std::string before = packageBefore();
    if (before.empty())
        GTEST_SKIP() << "the commit of the release before, " << releaseBefore
                     << ", is not in this repository (a shallow clone?): no package to upgrade from";

    // The release before, installed and played: a block painted and saved.
    FinishedRun step = dpkg({"--install", before});
    ASSERT_EQ(step.status, 0) << step.output << step.errors;
    std::string saved;
    {
        const auto session = play();
        const size_t from = session->mark();
        session->movePointer(2 * 32 + 16, 2 * 32 + 16);
        // Held until the game has painted: a press may meet the cursor's old place.
        session->pressButton(1);
        EXPECT_TRUE(session->waitForOutput("added at: 2,2\n", from)) << session->output();
        session->releaseButton(1);
        save(*session, level);
        saved = readFile(level);
        ASSERT_NE(saved, readFile(sourceDir() + "/assets/Test.txt")) << "nothing was painted";
    }

    // The upgrade: the old data go, the player's level stays, and the new
    // game opens it, drawn with the tileset installed now.
    step = dpkg({"--install", deb});
    ASSERT_EQ(step.status, 0) << step.output << step.errors;
    EXPECT_NE(step.output.find("Unpacking quillhop (" + changelogVersion() + ") over (1.0.0)"), std::string::npos)
        << step.output;
    EXPECT_FALSE(std::filesystem::exists(system + "/usr/share/quillhop")) << "the release before's data stayed";
    EXPECT_TRUE(readFile(level) == saved) << "the upgrade changed the player's level";
    {
        const auto session = play();
        save(*session, level);
        EXPECT_TRUE(readFile(level) == saved) << "the upgraded game did not open the player's level";
        EXPECT_EQ(session->errors().find("Failed to load image"), std::string::npos) << session->errors();
    }

    step = dpkg({"--remove", "quillhop"});
    ASSERT_EQ(step.status, 0) << step.output << step.errors;
    EXPECT_FALSE(std::filesystem::exists(system + "/usr/games/quillhop"));
    EXPECT_FALSE(std::filesystem::exists(system + "/usr/share/games/quillhop"));
    EXPECT_TRUE(readFile(level) == saved) << "removing the package changed the player's level";

    step = dpkg({"--purge", "quillhop"});
    ASSERT_EQ(step.status, 0) << step.output << step.errors;
    EXPECT_NE(dpkg({"--status", "quillhop"}).status, 0) << "the package is still known after its purge";
    EXPECT_TRUE(readFile(level) == saved) << "purging the package changed the player's level";
}

}
