// The game under a limit of its address space (ulimit -v 1500000, 1.5 GB),
// with its sound on OpenAL Soft's file writer: the bundled level starts,
// plays, takes an edit and a save, and the game closes as always. Without a
// cap on its malloc arenas the game mapped 2.7 GB at idle and ended at its
// start there, its sound's thread refused.

#include "e2e/GameFixture.h"

#include <X11/keysym.h>

#include <string>

namespace e2e {
namespace {

class MemoryLimitEndToEndTest : public GameFixture {
protected:
    void SetUp() override
    {
        if (!addressSpaceCanBeLimited)
            GTEST_SKIP() << "AddressSanitizer cannot run under a limit of the address space";
        // The bundled level and pictures, but for the player's of a colour the checks find.
        ASSERT_NO_FATAL_FAILURE(prepareFolder());
        const std::string assets = sourceDir() + "/assets/";
        for (const char* name : {"Test.txt", "tiles.png", "font.png"})
            writeFile(folder.file(name), readFile(assets + name));
        ASSERT_TRUE(tileset.loadFromFile(folder.file("tiles.png")));
        slidingTile = tilePicture(tileset, slidingTileX, slidingTileY);
        writeFile(folder.file("alsoft.conf"), "[general]\ndrivers = wave\n[wave]\nfile = " + folder.file("heard.wav") + "\n");
    }
};

TEST_F(MemoryLimitEndToEndTest, TheBundledLevelPlaysUnderALimitOfOneAndAHalfGigabytes)
{
    GameSession::Options options;
    options.program = "/bin/sh";
    options.arguments = {"-c", "ulimit -v 1500000 && exec \"$0\"", gameBinary()};
    options.environment = {{"ALSOFT_CONF", folder.file("alsoft.conf")}};
    ASSERT_NO_FATAL_FAILURE(startGame(options));

    ASSERT_TRUE(runPlayer(XK_Right, 40)) << "the player does not run";
    ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
    const size_t saving = mark();
    session->tapKey(XK_s, {XK_Control_L});
    expectLine("Saved level to Text.txt", saving);
    session->requestClose();
    const auto status = session->waitForExit();
    ASSERT_TRUE(status) << "the game did not end";
    EXPECT_EQ(*status, 0) << describeExit(*status) << "; it said:\n" << session->errors();
    EXPECT_EQ(session->output().find("No audio device"), std::string::npos) << "the sound did not open";
}

} // namespace
} // namespace e2e
