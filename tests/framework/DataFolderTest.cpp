/*
 * Checks where the program looks for its installed data, share/quillhop next to the folder holding
 * the executable, and that the answer is an empty string when that folder is missing.
 */
#include "framework/DataFolder.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(DataFolder, IsShareQuillhopBesideTheProgramsBinFolderWhenThere)
{
    TempDir prefix;
    std::filesystem::create_directories(prefix.file("bin"));
    const std::string program = prefix.file("bin/quillhop");
    EXPECT_EQ(DataFolder::forExecutable(program), "");

    std::filesystem::create_directories(prefix.file("share/quillhop"));
    EXPECT_EQ(DataFolder::forExecutable(program), prefix.file("share/quillhop"));
    // The answer is built on the path as given, with its .. steps left in.
    EXPECT_EQ(DataFolder::forExecutable(prefix.file("share/quillhop/../../bin/quillhop")),
        prefix.file("share/quillhop/../../share/quillhop"));
}

TEST(DataFolder, ABuiltButNotInstalledProgramHasNone)
{
    // The test program itself sits in the build tree, with no share/quillhop beside it.
    EXPECT_EQ(DataFolder::installed(), "");
}

}
