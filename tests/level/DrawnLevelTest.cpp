// The bundled levels drawn with the editor (tools/levels/*.strokes) are what
// tools/drawlevel draws from their scripts now, byte for byte, so a level is
// changed by changing its script; and a script's line that is no command is
// refused, saying which.

#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

int drawn(const std::string& script, const std::string& level)
{
    const std::string command = std::string("'") + QUILLHOP_DRAWLEVEL + "' '" + script + "' '" + level + "' 2>/dev/null";
    return std::system(command.c_str());
}

class DrawnLevel : public testing::TestWithParam<const char*> {};

TEST_P(DrawnLevel, IsWhatItsScriptDraws)
{
    TempDir folder;
    const std::string name = GetParam();
    const std::string level = folder.path() + "/" + name + ".txt";
    ASSERT_EQ(0, drawn(sourceDir() + "/tools/levels/" + name + ".strokes", level));
    EXPECT_TRUE(readFile(level) == readFile(sourceDir() + "/assets/" + name + ".txt"))
        << "assets/" << name << ".txt is not what tools/levels/" << name << ".strokes draws";
}

INSTANTIATE_TEST_SUITE_P(Assets, DrawnLevel, testing::Values("Hops", "Thorns", "Critters", "Ramble"),
    [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(DrawLevel, RefusesALineThatIsNoCommandAndWritesNothing)
{
    TempDir folder;
    for (const char* line : {"fly 3 4", "size 0 4", "key Q", "paint", "rect 1 2 3", "picture x y"}) {
        SCOPED_TRACE(line);
        writeFile(folder.path() + "/bad.strokes", std::string("size 4 4\n") + line + "\n");
        EXPECT_NE(0, drawn(folder.path() + "/bad.strokes", folder.path() + "/bad.txt"));
        EXPECT_FALSE(std::filesystem::exists(folder.path() + "/bad.txt"));
    }
}

} // namespace
