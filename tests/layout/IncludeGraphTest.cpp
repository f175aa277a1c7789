// The layers of src/ as their includes keep them: the app on top, the game
// below it, and under the game the subsystems, none of which includes a
// layer above it.

#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The project folders a file includes from: "game" for #include "game/MyGame.h".
std::set<std::string> foldersIncludedBy(const fs::path& file)
{
    std::set<std::string> folders;
    std::istringstream text(readFile(file.string()));
    for (std::string line; std::getline(text, line);) {
        const std::size_t include = line.find("#include \"");
        if (include == std::string::npos || line.find_first_not_of(" \t") != include)
            continue;
        const std::size_t start = include + 10;
        const std::size_t slash = line.find('/', start);
        const std::size_t end = line.find('"', start);
        if (slash != std::string::npos && slash < end)
            folders.insert(line.substr(start, slash - start));
    }
    return folders;
}

// Every source and header below a folder of the project, each with the folders it includes from.
std::vector<std::pair<fs::path, std::set<std::string>>> includesBelow(const std::string& folder)
{
    std::vector<std::pair<fs::path, std::set<std::string>>> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sourceDir() + "/" + folder))
        if (entry.is_regular_file() && (entry.path().extension() == ".h" || entry.path().extension() == ".cpp"))
            files.push_back({entry.path(), foldersIncludedBy(entry.path())});
    return files;
}

TEST(IncludeGraph, NoFolderIncludesALayerAboveIt)
{
    struct Case {
        std::string folder;
        std::set<std::string> above;
    };
    const std::set<std::string> gameAndApp = {"game", "app"};
    const std::vector<Case> cases = {
        {"src/framework", gameAndApp},
        {"src/level", gameAndApp},
        {"src/objects", gameAndApp},
        {"src/audio", gameAndApp},
        {"src/editor", gameAndApp},
        {"src/run", gameAndApp},
        {"src/recovery", gameAndApp},
        {"src/game", {"app"}},
        // The editor's fuzzer drives the editor alone.
        {"fuzz", {"game", "app"}},
    };
    for (const Case& c : cases) {
        const auto files = includesBelow(c.folder);
        EXPECT_FALSE(files.empty()) << c.folder;
        for (const auto& [file, folders] : files)
            for (const std::string& above : c.above)
                EXPECT_EQ(folders.count(above), 0u) << file.string() << " includes from " << above << "/";
    }
}

TEST(IncludeGraph, TheIncludesItReadsAreTheProjectsOwn)
{
    // A fault in the reading (a folder it misses) would pass the test above unseen.
    const std::set<std::string> folders = foldersIncludedBy(sourceDir() + "/src/game/MyGame.h");
    for (const char* folder : {"audio", "editor", "framework", "game", "level", "objects", "run"})
        EXPECT_EQ(folders.count(folder), 1u) << folder;
    EXPECT_EQ(foldersIncludedBy(sourceDir() + "/src/app/main.cpp").count("app"), 1u);
}

TEST(IncludeGraph, EachSubsystemIncludesOnlyItselfAndTheSubsystemsItBuildsOn)
{
    // The desktop's plumbing at the bottom, the grid beside it, and each
    // subsystem on the ones it names: a framework file that needed the editor
    // would make the two one layer.
    struct Case {
        std::string folder;
        std::set<std::string> allowed;
    };
    const std::vector<Case> cases = {
        {"src/framework", {"framework"}},
        {"src/level", {"framework", "level"}},
        {"src/audio", {"framework", "audio"}},
        {"src/objects", {"framework", "level", "objects"}},
        {"src/editor", {"framework", "level", "editor"}},
        {"src/recovery", {"framework", "level", "editor", "recovery"}},
        {"src/run", {"framework", "level", "objects", "editor", "audio", "run"}},
    };
    for (const Case& c : cases)
        for (const auto& [file, folders] : includesBelow(c.folder))
            for (const std::string& folder : folders)
                EXPECT_EQ(c.allowed.count(folder), 1u) << file.string() << " includes from " << folder << "/";
}

} // namespace
