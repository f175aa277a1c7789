#include "level/Level.h"

#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A level of about twenty kilobytes of text: small enough that hundreds of
// saves can be killed in a few seconds, bigger than the window.
Level smallLevel(const std::string& blockName)
{
    Level level;
    level.newLevel(60, 30);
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

using Clock = std::chrono::steady_clock;

// How long one save takes here, the median of a few, so that the kills can
// be spread over whole saves on a fast disk and a slow one alike.
Clock::duration typicalSave(const Level& level, const std::string& path)
{
    std::vector<Clock::duration> times;
    for (int i = 0; i < 7; ++i) {
        const auto start = Clock::now();
        level.save(path);
        times.push_back(Clock::now() - start);
    }
    std::nth_element(times.begin(), times.begin() + 3, times.end());
    return times[3];
}

// Temporary files a save leaves only when it is killed between making one and
// renaming it over the target.
int temporaryFilesIn(const std::string& folder, const std::string& targetName)
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(targetName + ".", 0) == 0)
            ++count;
    return count;
}

// A child process for one kill. It first makes one save of its own, the
// first after the previous kill, and reports whether it worked; once told to
// go on, it saves the two levels in turn until it is killed. The parent does
// no saving between kills: under AddressSanitizer every save's buffer would
// wait in the quarantine and make each fork slower than the last.
class SavingChild {
public:
    SavingChild(const Level& first, const Level& second, const std::string& target)
    {
        int toParent[2];
        int toChild[2];
        if (::pipe(toParent) != 0)
            return;
        if (::pipe(toChild) != 0) {
            closeBoth(toParent);
            return;
        }
        pid = fork();
        if (pid == 0) {
            ::close(toParent[0]);
            ::close(toChild[1]);
            std::cout.setstate(std::ios::failbit);
            const char saved = second.save(target) ? 'y' : 'n';
            char go = 0;
            if (::write(toParent[1], &saved, 1) != 1 || ::read(toChild[0], &go, 1) != 1)
                _exit(1);
            for (int round = 0;; ++round)
                (round % 2 ? second : first).save(target);
        }
        ::close(toParent[1]);
        ::close(toChild[0]);
        report = toParent[0];
        goOn = toChild[1];
    }

    SavingChild(const SavingChild&) = delete;
    SavingChild& operator=(const SavingChild&) = delete;

    ~SavingChild()
    {
        killNow();
        closeIfOpen(report);
        closeIfOpen(goOn);
    }

    // Waits for the child's first save; true when it worked.
    bool firstSaveWorked()
    {
        char saved = 0;
        return pid > 0 && ::read(report, &saved, 1) == 1 && saved == 'y';
    }

    // Lets the child save in turn until killed.
    void saveOn()
    {
        const char go = 'g';
        if (::write(goOn, &go, 1) != 1)
            ADD_FAILURE() << "the saving child is gone";
    }

    // True when the child died of the kill and of nothing else.
    bool killNow()
    {
        if (pid <= 0)
            return false;
        ::kill(pid, SIGKILL);
        int status = 0;
        const bool reaped = waitpid(pid, &status, 0) == pid;
        pid = -1;
        return reaped && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    static void closeBoth(int ends[2])
    {
        ::close(ends[0]);
        ::close(ends[1]);
    }

    static void closeIfOpen(int& descriptor)
    {
        if (descriptor >= 0)
            ::close(descriptor);
        descriptor = -1;
    }

    pid_t pid = -1;
    int report = -1;
    int goOn = -1;
};

TEST(LevelSaveKillTest, AKilledSaveLeavesTheOldOrTheNewFileWhole)
{
    TempDir dir;
    const std::string target = dir.file("Test.txt");
    const Level first = smallLevel("Stone");
    const Level second = smallLevel("Brick");
    const std::string firstText = savedText(first, dir.file("first.txt"));
    const std::string secondText = savedText(second, dir.file("second.txt"));
    ASSERT_NE(firstText, secondText);
    const auto saveTime = typicalSave(first, target);

    // Each kill comes anywhere in the child's next two saves: while it makes
    // the temporary file, writes it, syncs it, renames it or syncs the folder.
    // A kill that leaves a temporary file behind came in the middle of a save;
    // it goes on until 200 have, since only those show anything. The next
    // child's first save removes what the kill before left.
    std::mt19937 random(20261222);
    std::uniform_int_distribution<Clock::rep> delay(0, 2 * saveTime.count());
    constexpr int wantedDuringASave = 200;
    constexpr int mostKills = 1000;
    int kills = 0;
    int duringASave = 0;
    while (duringASave < wantedDuringASave && kills < mostKills) {
        SavingChild child(first, second, target);
        ASSERT_TRUE(child.firstSaveWorked()) << "the save after kill " << kills << " failed";
        ASSERT_EQ(readFile(target), secondText) << "the save after kill " << kills;
        child.saveOn();
        std::this_thread::sleep_for(Clock::duration(delay(random)));
        ASSERT_TRUE(child.killNow()) << "the saving child did not die of kill " << kills;
        ++kills;

        const std::string now = readFile(target);
        ASSERT_TRUE(now == firstText || now == secondText)
            << "after kill " << kills << " the level file holds " << now.size() << " bytes of neither save";
        duringASave += temporaryFilesIn(dir.path(), "Test.txt");
    }
    std::cout << kills << " kills, " << duringASave << " of them during a save (one save takes "
              << std::chrono::duration<double, std::micro>(saveTime).count() << " us)" << std::endl;
    RecordProperty("kills", kills);
    RecordProperty("killsDuringASave", duringASave);
    EXPECT_GE(duringASave, wantedDuringASave);

    // Whatever temporary files the kills left behind, the next save still works,
    // writes exactly its own bytes and takes them away.
    ASSERT_GT(temporaryFilesIn(dir.path(), "Test.txt"), 0) << "the last kill left nothing to remove";
    ASSERT_TRUE(second.save(target));
    EXPECT_EQ(readFile(target), secondText);
    EXPECT_EQ(temporaryFilesIn(dir.path(), "Test.txt"), 0) << "a killed save's temporary file was left";
    Level loaded;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(loaded.load(target));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(loaded.getBlock(0, 0).name, "Brick");
}

} // namespace
