#include "level/Level.h"

#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A level whose saved text is about a megabyte, so that a save takes long
// enough to be killed half-way through.
Level bigLevel(const std::string& blockName)
{
    Level level;
    level.newLevel(400, 100);
    level.infoLine = blockName + " level";
    level.tilesetFileName = "tiles.png";
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x)
            if ((x + y) % 3 == 0)
                level.setBlock(x, y, LevelBlock(blockName, x % 7, y % 5, true, false));
    return level;
}

std::string savedText(const Level& level, const std::string& path)
{
    EXPECT_TRUE(level.save(path));
    return readFile(path);
}

TEST(LevelSaveKillTest, AKilledSaveLeavesTheOldOrTheNewFileWhole)
{
    TempDir dir;
    const std::string target = dir.file("Test.txt");
    const Level first = bigLevel("Stone");
    const Level second = bigLevel("Brick");
    const std::string firstText = savedText(first, dir.file("first.txt"));
    const std::string secondText = savedText(second, dir.file("second.txt"));
    ASSERT_NE(firstText, secondText);
    ASSERT_TRUE(first.save(target));

    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> delayMicroseconds(0, 30000);
    constexpr int kills = 40;
    for (int kill = 0; kill < kills; ++kill) {
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // Save the two levels in turn until killed; say nothing.
            std::cout.setstate(std::ios::failbit);
            for (int round = 0;; ++round)
                (round % 2 ? first : second).save(target);
        }
        usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string now = readFile(target);
        ASSERT_TRUE(now == firstText || now == secondText)
            << "after kill " << kill << " the level file holds " << now.size() << " bytes of neither save";
    }

    // Kills that came in the middle of a save leave its temporary file behind:
    // the test has only shown something if some did.
    int leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().rfind("Test.txt.", 0) == 0)
            ++leftovers;
    std::cout << kills << " kills, " << leftovers << " of them during a save" << std::endl;
    EXPECT_GT(leftovers, 0);

    // Whatever temporary files the kills left behind, the next save still works
    // and writes exactly its own bytes.
    ASSERT_TRUE(second.save(target));
    EXPECT_EQ(readFile(target), secondText);
    Level loaded;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(loaded.load(target));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(loaded.getBlock(0, 0).name, "Brick");
}

} // namespace
