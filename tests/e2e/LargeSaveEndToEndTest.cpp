// Control+S on the largest level a file may hold (4096 x 4096 cells, a
// quarter of a gigabyte of text), in the real game: it writes the level
// beside the game, which goes on meanwhile (a cell painted at once shows at
// once) with a bar across the window; the file holds the level as it was at
// Control+S, whole, and the cell painted goes into the next save; a kill in
// the middle of the writing leaves the old file as it was.

#include "e2e/GameFixture.h"

#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <sys/wait.h>

namespace e2e {

namespace fs = std::filesystem;

namespace {

constexpr int largestSide = 4096;

// The check's level in the top-left corner of the largest grid, every other
// cell "Empty": written here rather than by the game's writer.
std::string largeLevelText(const Level& corner)
{
    const std::string empty = "Empty,0,0,f,f:";
    std::string emptyRow;
    for (int x = 0; x < largestSide; ++x)
        emptyRow += empty;
    const std::string cornerText = levelText(corner);
    std::string text = std::to_string(largestSide) + "," + std::to_string(largestSide) + "\n" + corner.infoLine + "\n"
        + corner.tilesetFileName + "\n";
    text.reserve(text.size() + static_cast<std::size_t>(largestSide) * (emptyRow.size() + 1));
    // The corner's rows, after its three header lines, each made as wide as the grid.
    std::size_t at = 0;
    for (int line = 0; line < 3; ++line)
        at = cornerText.find('\n', at) + 1;
    for (int y = 0; y < largestSide; ++y) {
        if (y < corner.height) {
            const std::size_t end = cornerText.find('\n', at);
            text.append(cornerText, at, end - at);
            at = end + 1;
            for (int x = corner.width; x < largestSide; ++x)
                text += empty;
        } else {
            text += emptyRow;
        }
        text += '\n';
    }
    return text;
}

// The dark frame of the bar over the sky, as the game blends it.
bool barShows(const sf::Image& shot)
{
    const sf::Color frame = shot.getPixel(320, 50);
    return frame.r < 70 && frame.g < 70 && frame.b < 90;
}

class LargeSaveEndToEndTest : public GameFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prepareFolder());
        original = largeLevelText(level);
        writeFile(folder.file("Test.txt"), original);
        ASSERT_NO_FATAL_FAILURE(startGame());
    }

    // The temporary file a save writes beside the level, once it holds some of the text.
    std::optional<fs::path> temporaryBeingWritten()
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
            const std::string name = entry.path().filename().string();
            std::error_code error;
            if (name.rfind("Test.txt.", 0) == 0 && fs::file_size(entry.path(), error) > 0 && !error)
                return entry.path();
        }
        return std::nullopt;
    }

    std::string original;
};

TEST_F(LargeSaveEndToEndTest, TheFileHoldsTheLevelAsItWasAtControlSWholeAndACellPaintedMeanwhileGoesIntoTheNextSave)
{
    const size_t from = mark();
    session->tapKey(XK_s, {XK_Control_L});
    // Painted at once: the game goes on while the level is written.
    ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
    expectLine("Saved level to Text.txt", from);
    const std::string output = session->output().substr(from);
    const std::string painted = "Platform added at: " + std::to_string(paintX) + "," + std::to_string(paintY) + "\n";
    EXPECT_LT(output.find(painted), output.find("Saved level to Text.txt"))
        << "the cell was painted only once the save was done:\n" << output;
    EXPECT_EQ(countOf(output, "Saved level to Text.txt"), 1) << output;
    EXPECT_TRUE(readFile(folder.file("Test.txt")) == original)
        << "the file is not the level as it was at Control+S, whole";

    const size_t second = mark();
    session->tapKey(XK_s, {XK_Control_L});
    expectLine("Saved level to Text.txt", second);
    Level withTheCell = level;
    withTheCell.setBlock(paintX, paintY, LevelBlock("Block", editorTileX, editorTileY, true, false));
    EXPECT_TRUE(readFile(folder.file("Test.txt")) == largeLevelText(withTheCell))
        << "the next save does not hold the cell painted during the first";
}

TEST_F(LargeSaveEndToEndTest, ABarShowsWhileTheLevelIsWrittenAndGoesOnceItIsSaved)
{
    ASSERT_TRUE(waitForPicture([](const sf::Image& shot) { return !barShows(shot); }));
    const size_t from = mark();
    session->tapKey(XK_s, {XK_Control_L});
    EXPECT_TRUE(waitForPicture(barShows)) << "no bar while the level is written";
    expectLine("Saved level to Text.txt", from);
    EXPECT_TRUE(waitForPicture([](const sf::Image& shot) { return !barShows(shot); })) << "the bar stays";
}

TEST_F(LargeSaveEndToEndTest, AKillInTheMiddleOfTheWritingLeavesTheOldLevelWhole)
{
    ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
    session->tapKey(XK_s, {XK_Control_L});
    std::optional<fs::path> temporary;
    ASSERT_TRUE(waitUntil([&] { return (temporary = temporaryBeingWritten()).has_value(); }, defaultPatience))
        << "no save began writing";
    std::error_code error;
    const auto written = fs::file_size(*temporary, error);
    ::kill(session->game().id(), SIGKILL);
    const std::optional<int> status = session->waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL);
    EXPECT_LT(written, original.size()) << "the save was no longer in the middle of its writing";
    EXPECT_TRUE(readFile(folder.file("Test.txt")) == original) << "the old level is not whole";
}

} // namespace

}
