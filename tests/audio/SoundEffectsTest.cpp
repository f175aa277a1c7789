#include "audio/SoundData.h"
#include "audio/SoundEffects.h"
#include "support/TestHelpers.h"
#include "support/WavFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

std::string soundFile(std::size_t effect)
{
    return sourceDir() + "/assets/sounds/" + soundEffectFiles[effect];
}

TEST(SoundEffects, MakesoundMakesEveryEffectAgainByteForByte)
{
    TempDir made;
    const std::string command = std::string("'") + QUILLHOP_MAKESOUND + "' '" + made.path() + "'";
    // The single quotes keep a path with spaces as one argument. A nonzero status ends the test
    // here, before the folder is read.
    ASSERT_EQ(0, std::system(command.c_str())) << command;
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(made.path()))
        names.insert(entry.path().filename().string());
    // Comparing whole sets catches a missing file as well as an extra one; the loop below then
    // compares contents.
    EXPECT_EQ(names, std::set<std::string>(soundEffectFiles.begin(), soundEffectFiles.end()));
    for (const std::string& name : names)
        EXPECT_TRUE(readFile(made.file(name)) == readFile(sourceDir() + "/assets/sounds/" + name)) << name;
}

TEST(SoundEffects, TheProgramCarriesEveryEffectUnchanged)
{
    for (std::size_t effect = 0; effect < soundEffectCount; ++effect) {
        SCOPED_TRACE(soundEffectFiles[effect]);
        const SoundData carried = SoundData::of(static_cast<SoundEffect>(effect));
        const std::string file = readFile(soundFile(effect));
        // Sizes must agree before the bytes are compared, so a mismatch is reported as two
        // numbers.
        ASSERT_EQ(carried.size, file.size());
        EXPECT_TRUE(std::string(reinterpret_cast<const char*>(carried.bytes), carried.size) == file);
    }
}

TEST(SoundEffects, EachIsShortLoudUnclippedAndUnlikeTheOthers)
{
    struct Case {
        SoundEffect effect;
        double shortest; // seconds
        double longest;
    };
    // A jump's sound ends before the jump's top; a paint's before the next cell of a quick stroke.
    const std::vector<Case> cases = {{SoundEffect::Jump, 0.1, 0.2}, {SoundEffect::AirJump, 0.15, 0.3},
        {SoundEffect::Land, 0.05, 0.15}, {SoundEffect::Paint, 0.02, 0.06}, {SoundEffect::Erase, 0.02, 0.08},
        {SoundEffect::Save, 0.2, 0.4}, {SoundEffect::Goal, 0.5, 1.0}, {SoundEffect::FallOut, 0.4, 0.7}};
    std::vector<WavFile> sounds;
    for (const Case& c : cases) {
        const std::size_t index = static_cast<std::size_t>(c.effect);
        SCOPED_TRACE(soundEffectFiles[index]);
        const auto wav = WavFile::read(readFile(soundFile(index)));
        ASSERT_TRUE(wav);
        EXPECT_EQ(wav->rate, 44100);
        EXPECT_EQ(wav->channels, 1);
        EXPECT_GE(wav->seconds(), c.shortest);
        EXPECT_LE(wav->seconds(), c.longest);
        // One sound: the notes of a tune are apart by less than 30 ms.
        const auto bursts = burstsOf(wav->samples, 100, 1323);
        // 1323 samples at 44100 a second are 0.03 s, the 30 ms above. This has to be an ASSERT,
        // since bursts[0] is read next.
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_GT(bursts[0].peak, 8000);
        EXPECT_LT(bursts[0].peak, 32000);
        // It starts and ends in silence: no click.
        EXPECT_LT(std::abs(wav->samples.front()), 200);
        EXPECT_LT(std::abs(wav->samples.back()), 200);
        // A failed ASSERT leaves the whole test, so the comparison below runs only with a sound
        // for each case.
        sounds.push_back(*wav);
    }
    // Each pair is compared both ways round, as likeness takes its two sounds with different
    // arguments. The message looks names up by position, so `cases` must keep the order of
    // soundEffectFiles.
    for (std::size_t a = 0; a < sounds.size(); ++a) {
        for (std::size_t b = 0; b < sounds.size(); ++b) {
            if (a == b)
                continue;
            EXPECT_LT(likeness(sounds[a].samples, 0, sounds[b].samples, 200), 0.8)
                << soundEffectFiles[a] << " sounds like " << soundEffectFiles[b];
        }
    }
}

TEST(SoundEffects, NotOpenedItPlaysNothingAndSaysNothingButCountsWhatWasAsked)
{
    SoundEffects sounds;
    sounds.play(SoundEffect::Jump);
    sounds.playUnlessPlaying(SoundEffect::Paint);
    sounds.setMuted(true);
    sounds.play(SoundEffect::Jump);
    // Jump was asked for once before muting and once after: muting does not stop the count.
    EXPECT_EQ(sounds.asked(SoundEffect::Jump), 2);
    EXPECT_EQ(sounds.asked(SoundEffect::Paint), 1);
    EXPECT_EQ(sounds.asked(SoundEffect::Goal), 0);
    EXPECT_EQ(sounds.takeNotice(), "");
}

// A process with no room for another thread's stack (under a limit of its
// address space) plays without sound, says so once, and goes on.
TEST(SoundEffects, WhenTheirThreadCannotStartTheGameIsSilentAndSaysSoOnce)
{
    if (!addressSpaceCanBeLimited)
        GTEST_SKIP() << "AddressSanitizer cannot run under a limit of the address space";
    // In a process of its own from the start: one that has made threads
    // before keeps their stacks for the next ones, needing no more room.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SoundEffects sounds;
            // Less than a thread's stack of 8 MB.
            limitAddressSpaceTo(std::size_t{1} << 20);
            sounds.open();
            const bool told = sounds.takeNotice() == SoundEffects::noDeviceLine && sounds.takeNotice().empty();
            sounds.play(SoundEffect::Jump);
            std::_Exit(told && !sounds.isOpen() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
