// The game's sound, heard for real: OpenAL Soft's file writer (drivers=wave)
// stands in for the audio device and records what the real game plays, and
// the recording is read back: a jump gives the jump's sound, at its length
// and loudness; M gives silence, and so does --mute; without a device the
// game runs and says so once. And as desktops play it: through a PulseAudio
// server of the check's own, its output a null sink whose monitor parec
// records.

#include "e2e/GameFixture.h"

#include "audio/SoundEffect.h"
#include "run/ThingsLevel.h"
#include "support/WavFile.h"

#include "harness/ChildProcess.h"
#include "harness/FinishedRun.h"

#include <X11/keysym.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <dlfcn.h>

namespace e2e {
namespace {

constexpr int rate = 44100;
// Quieter than this is silence: the effects' peaks are near 15000.
constexpr int loud = 300;
// Apart by less than this, two stretches are one sound (the notes of a tune).
constexpr std::size_t gap = rate * 30 / 1000;

WavFile effect(SoundEffect which)
{
    const auto wav = WavFile::read(
        readFile(sourceDir() + "/assets/sounds/" + soundEffectFiles[static_cast<std::size_t>(which)]));
    return wav ? *wav : WavFile();
}

class SoundEndToEndTest : public GameFixture {
protected:
    // The game with the file writer as its device: 16-bit mono at the
    // effects' own rate, so a sound is recorded sample for sample.
    void startRecorded(std::vector<std::string> arguments = {})
    {
        ASSERT_NO_FATAL_FAILURE(prepareFolder());
        writeFile(folder.file("alsoft.conf"), "[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\n"
                                              "frequency = 44100\n[wave]\nfile = " + folder.file("heard.wav") + "\n");
        GameSession::Options options;
        options.arguments = std::move(arguments);
        options.environment = {{"ALSOFT_CONF", folder.file("alsoft.conf")}};
        ASSERT_NO_FATAL_FAILURE(startGame(options));
        ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
        // A second of recording: the device is open.
        ASSERT_TRUE(waitUntil([&] { return recording().seconds() > 1; }))
            << "no recording (" << recording().seconds() << " s recorded)";
    }

    // Where the recording is once its last quarter of a second is silent:
    // what played before (the landing) is wholly before it. The file lags
    // what is playing by the mixer's periods and the writer's buffer.
    std::size_t quietRecording()
    {
        std::size_t at = 0;
        EXPECT_TRUE(waitUntil([&] {
            const WavFile heard = recording();
            at = heard.samples.size();
            return heard.seconds() > 1 && burstsOf(heard.samples, loud, 1, at - rate / 4).empty();
        })) << "no silence in the recording";
        return at;
    }

    WavFile recording()
    {
        if (!rawRecording.empty())
            return rawSamples(readFile(rawRecording));
        const auto wav = WavFile::read(readFile(folder.file("heard.wav")));
        return wav ? *wav : WavFile();
    }

    // What parec writes: 16-bit little-endian mono samples at the effects' rate.
    static WavFile rawSamples(const std::string& bytes)
    {
        WavFile wav;
        wav.rate = rate;
        wav.channels = 1;
        for (std::size_t at = 0; at + 1 < bytes.size(); at += 2)
            wav.samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8));
        return wav;
    }

    // Where parec's recording is, when the sound goes through PulseAudio.
    std::string rawRecording;

    // A jump, and its sound checked against the jump's own effect: its
    // length, loudness and shape; what was heard over the jump.
    std::vector<SoundBurst> jumpHeardAsItsEffect(const std::string& heardWhere)
    {
        const WavFile jumpSound = effect(SoundEffect::Jump);
        const std::vector<SoundBurst> own = burstsOf(jumpSound.samples, loud, gap);
        EXPECT_EQ(own.size(), 1u);
        const std::vector<SoundBurst> heard = heardOverAJump();
        if (own.size() != 1 || heard.empty()) {
            ADD_FAILURE() << "the jump made no sound " << heardWhere;
            return heard;
        }
        const SoundBurst& burst = heard.front();
        const WavFile recorded = recording();
        const double seconds = static_cast<double>(burst.length()) / rate;
        const double shape = likeness(recorded.samples, burst.first - own[0].first, jumpSound.samples, 64);
        const double airJump = likeness(recorded.samples, burst.first, effect(SoundEffect::AirJump).samples, 64);
        std::cout << "the jump " << heardWhere << ": " << seconds * 1000 << " ms (its file "
                  << own[0].length() * 1000.0 / rate << " ms), peak " << burst.peak << " (" << own[0].peak << "), rms "
                  << burst.rms << " (" << own[0].rms << "), likeness to the jump " << shape << ", to the air jump "
                  << airJump << std::endl;
        EXPECT_NEAR(seconds, static_cast<double>(own[0].length()) / rate, 0.005);
        EXPECT_NEAR(burst.rms / own[0].rms, 1.0, 0.05);
        EXPECT_NEAR(static_cast<double>(burst.peak) / own[0].peak, 1.0, 0.05);
        EXPECT_GT(shape, 0.97);
        EXPECT_LT(airJump, 0.7);
        return heard;
    }

    // Where the recording is now, in samples.
    std::size_t recorded() { return recording().samples.size(); }

    // Space, with the player standing, once everything sent before is done
    // and what sounded before is over: what is recorded from then until
    // half a second after the player is seen back on the ground.
    std::vector<SoundBurst> heardOverAJump()
    {
        syncWithGame();
        const std::size_t from = quietRecording();
        session->tapKey(XK_space);
        EXPECT_TRUE(waitForPicture([](const sf::Image& shot) {
            const auto box = findPlayer(shot);
            return box && box->top < playerOnGroundPicture.top - cellSize;
        })) << "the player did not jump";
        waitForPlayerAt(playerOnGroundPicture);
        const std::size_t landed = recorded();
        EXPECT_TRUE(waitUntil([&] { return recorded() > landed + rate / 2; })) << "the recording stopped";
        return burstsOf(recording().samples, loud, gap, from);
    }
};

TEST_F(SoundEndToEndTest, AJumpSoundsAsTheJumpsEffectAtItsLengthAndLoudnessAndMSilencesIt)
{
    ASSERT_NO_FATAL_FAILURE(startRecorded());
    std::vector<SoundBurst> heard;
    ASSERT_NO_FATAL_FAILURE(heard = jumpHeardAsItsEffect("in the recording"));
    const WavFile recorded = recording();
    // Its landing follows, apart from it.
    ASSERT_GE(heard.size(), 2u);
    EXPECT_GT(likeness(recorded.samples, heard[1].first, effect(SoundEffect::Land).samples, 64), 0.9);

    // Muted, a jump is silence; unmuted, it sounds again.
    session->tapKey(XK_m);
    EXPECT_EQ(heardOverAJump().size(), 0u) << "M did not mute";
    session->tapKey(XK_m);
    EXPECT_GE(heardOverAJump().size(), 1u) << "M again did not bring the sound back";
}

TEST_F(SoundEndToEndTest, TheThingsOfALevelSoundAsTheirEffects)
{
    // Along the ground, Right held: a checkpoint, a gem, a walker in a pit
    // level with the ground (landed on), then springs for ground that throw
    // the player up into spikes hung high, which send it back to the checkpoint.
    // Each sounds far enough from the next to be heard apart.
    for (const sf::Vector2i cell : {sf::Vector2i(15, 6), sf::Vector2i(12, 8), sf::Vector2i(17, 4)})
        level.setBlock(cell.x, cell.y, LevelBlock());
    level.setBlock(4, 9, things::brushed("checkpoint"));
    level.setBlock(8, 9, things::brushed("gem"));
    level.setBlock(11, 10, things::brushed("walker"));
    for (int x = 14; x < columns; ++x)
        level.setBlock(x, 10, things::brushed("spring"));
    for (int x = 12; x < columns; ++x)
        level.setBlock(x, 1, things::brushed("spikes"));
    ASSERT_NO_FATAL_FAILURE(startRecorded());
    syncWithGame();
    const std::size_t from = quietRecording();
    const size_t said = mark();
    session->pressKey(XK_Right);
    const bool hurt = session->waitForOutput("Hurt: back to the checkpoint\n", said);
    session->releaseKey(XK_Right);
    ASSERT_TRUE(hurt) << session->output().substr(said);
    const std::size_t afterHurt = recorded();
    EXPECT_TRUE(waitUntil([&] { return recorded() > afterHurt + rate / 2; })) << "the recording stopped";
    const WavFile heard = recording();
    const std::vector<SoundBurst> bursts = burstsOf(heard.samples, loud, gap, from);
    for (const SoundEffect which :
        {SoundEffect::Checkpoint, SoundEffect::Gem, SoundEffect::Stomp, SoundEffect::Spring, SoundEffect::Hurt}) {
        const WavFile own = effect(which);
        const std::vector<SoundBurst> ownBursts = burstsOf(own.samples, loud, gap);
        ASSERT_EQ(ownBursts.size(), 1u) << soundEffectFiles[static_cast<std::size_t>(which)];
        double best = 0;
        for (const SoundBurst& burst : bursts)
            best = std::max(best, likeness(heard.samples, burst.first - ownBursts[0].first, own.samples, 64));
        EXPECT_GT(best, 0.9) << soundEffectFiles[static_cast<std::size_t>(which)] << " not heard among "
                             << bursts.size() << " sounds";
    }
}

TEST_F(SoundEndToEndTest, StartedWithMuteTheGameIsSilentUntilM)
{
    ASSERT_NO_FATAL_FAILURE(startRecorded({"--mute"}));
    quietRecording();
    EXPECT_EQ(burstsOf(recording().samples, loud, gap).size(), 0u) << "the landing at the start sounded";
    EXPECT_EQ(heardOverAJump().size(), 0u) << "a jump sounded";
    session->tapKey(XK_m);
    EXPECT_GE(heardOverAJump().size(), 1u) << "M did not turn the sound on";
}

TEST_F(SoundEndToEndTest, WithoutADeviceTheGameRunsSilentlyAndSaysSoOnce)
{
    ASSERT_NO_FATAL_FAILURE(prepareFolder());
    // The file writer with no file to write refuses to open: no device at all.
    writeFile(folder.file("alsoft.conf"), "[general]\ndrivers = wave\n[wave]\nfile =\n");
    GameSession::Options options;
    options.environment = {{"ALSOFT_CONF", folder.file("alsoft.conf")}};
    ASSERT_NO_FATAL_FAILURE(startGame(options));
    const std::string line = "No audio device: the game plays without sound\n";
    EXPECT_TRUE(session->waitForOutput(line)) << session->output();
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    // Every sound asked for, and the game goes on.
    session->tapKey(XK_space);
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    session->tapKey(XK_m);
    session->tapKey(XK_m);
    ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
    ASSERT_TRUE(runPlayer(XK_Right, 40)) << "the player does not run";
    syncWithGame();
    EXPECT_EQ(countOf(session->output(), line), 1) << session->output();
}

// PulseAudio's own server, run by the check: a null sink at the effects'
// format as its only output, recorded from its monitor by parec; the game
// reaches it as a desktop's game does, through OpenAL Soft's PulseAudio
// backend (libpulse0, which apt installs with OpenAL), told where by PULSE_SERVER.
class PulseAudioSoundTest : public SoundEndToEndTest {
protected:
    void SetUp() override
    {
        SoundEndToEndTest::SetUp();
        void* client = ::dlopen("libpulse.so.0", RTLD_NOW);
        if (!client)
            GTEST_SKIP() << "libpulse0 is not installed: OpenAL Soft has no PulseAudio backend to play through";
        ::dlclose(client);
        for (const char* program : {"pulseaudio", "parec"})
            if (!onPath(program))
                GTEST_SKIP() << program << " is not installed (Debian's pulseaudio and pulseaudio-utils)";
        for (const char* made : {"home", "run"})
            std::filesystem::create_directories(server.file(made));
        const std::string socket = server.file("native");
        ChildProcess::Options options;
        options.arguments = {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
            "--disable-shm=yes", "--log-target=stderr", "-L",
            "module-null-sink sink_name=quillhop rate=44100 channels=1 format=s16le", "-L",
            "module-native-protocol-unix socket=" + socket + " auth-anonymous=1"};
        options.environment = {{"HOME", server.file("home")}, {"XDG_RUNTIME_DIR", server.file("run")},
            {"XDG_CONFIG_HOME", server.file("home/.config")}};
        pulse = std::make_unique<ChildProcess>(options);
        ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(socket) || !pulse->isRunning(); })
            && pulse->isRunning())
            << "the PulseAudio server did not start:\n" << pulse->errors();
        serverAddress = "unix:" + socket;
        ChildProcess::Options record;
        rawRecording = server.file("heard.raw");
        record.arguments = {"sh", "-c",
            "exec parec -d quillhop.monitor --format=s16le --rate=44100 --channels=1 --raw > '" + rawRecording + "'"};
        record.environment = {{"PULSE_SERVER", serverAddress}};
        recorder = std::make_unique<ChildProcess>(record);
    }

    void TearDown() override
    {
        SoundEndToEndTest::TearDown();
        session.reset();
        if (recorder)
            recorder->stop(std::chrono::seconds(2));
        if (pulse)
            pulse->stop(std::chrono::seconds(2));
    }

    static bool onPath(const std::string& program)
    {
        return FinishedRun::of(ChildProcess::Options{{"sh", "-c", "command -v " + program}, "", {}, -1},
                   std::chrono::seconds(10))
                   .status
            == 0;
    }

    TempDir server;
    std::string serverAddress;
    std::unique_ptr<ChildProcess> pulse;
    std::unique_ptr<ChildProcess> recorder;
};

TEST_F(PulseAudioSoundTest, AJumpSoundsThroughTheServerAsTheJumpsEffectAndMSilencesIt)
{
    ASSERT_NO_FATAL_FAILURE(prepareFolder());
    GameSession::Options options;
    options.environment = {{"PULSE_SERVER", serverAddress}};
    ASSERT_NO_FATAL_FAILURE(startGame(options));
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    EXPECT_EQ(session->output().find("No audio device"), std::string::npos) << session->output();
    ASSERT_TRUE(waitUntil([&] { return recording().seconds() > 1; }))
        << "parec recorded nothing (" << recording().seconds() << " s)";

    ASSERT_NO_FATAL_FAILURE(jumpHeardAsItsEffect("through PulseAudio"));

    session->tapKey(XK_m);
    EXPECT_EQ(heardOverAJump().size(), 0u) << "M did not mute";
}

} // namespace
} // namespace e2e
