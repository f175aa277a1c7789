#include "framework/DataFolder.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Not share/quillhop, which under ~/.local is the user's own level's folder:
// an install never writes there.
TEST(DataFolder, IsShareGamesQuillhopBesideTheProgramsFolderWhenThere)
{
    TempDir prefix;
    std::filesystem::create_directories(prefix.file("bin"));
    const std::string program = prefix.file("bin/quillhop");
    EXPECT_EQ(DataFolder::forExecutable(program), "");

    // Where an older install kept them, now the user's: not the game's data.
    std::filesystem::create_directories(prefix.file("share/quillhop"));
    EXPECT_EQ(DataFolder::forExecutable(program), "");

    std::filesystem::create_directories(prefix.file("share/games/quillhop"));
    EXPECT_EQ(DataFolder::forExecutable(program), prefix.file("share/games/quillhop"));
    // A Debian game's program is in games/, beside share/.
    EXPECT_EQ(DataFolder::forExecutable(prefix.file("games/quillhop")), prefix.file("share/games/quillhop"));
    EXPECT_EQ(DataFolder::forExecutable(prefix.file("share/quillhop/../../bin/quillhop")),
        prefix.file("share/quillhop/../../share/games/quillhop"));
}

TEST(DataFolder, ABuiltButNotInstalledProgramHasNone)
{
    // The test program itself sits in the build tree, with no share/games/quillhop beside it.
    EXPECT_EQ(DataFolder::installed(), "");
}

}
