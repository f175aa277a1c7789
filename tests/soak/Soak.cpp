// quillhop_soak GAME FOLDER [PRELOAD_LIBRARY]
//
// Plays GAME (a sanitized build) in FOLDER, which holds "Test.txt" and the
// pictures it names, under a private X server, with random real keyboard and
// mouse input for SOAK_SECONDS (default 60) drawn from SOAK_SEED (default 1),
// then asks it to close. First it kills a few games in the middle of a save
// (SIGKILL as the save's temporary file shows), each leaving it behind. It
// fails, with one line saying why, when the game ends early, a sanitizer
// reports, its memory keeps growing after a warm-up, a level it saved (or
// one a kill came in the middle of) does not load back, a temporary file of
// a killed save is still there once the game has saved again, or it does not
// end with status 0 on the close request. PRELOAD_LIBRARY goes into the game's LD_PRELOAD (the
// library that keeps the GL driver loaded until LeakSanitizer has looked).
// scripts/soak prepares the folder and the build.

#include "harness/GameSession.h"
#include "level/Level.h"

#include <X11/keysym.h>

#include <algorithm>
#include <iterator>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// A sanitized game starts and exits slowly (LeakSanitizer scans at exit).
constexpr auto startPatience = 60s;
constexpr auto closePatience = 120s;
// A save is confirmed within a frame or two; this only bounds a hung game.
constexpr auto savePatience = 20s;
// Games killed in the middle of a save before the play, and the saves each
// may try before one is caught with its temporary file in place.
constexpr int killedSaves = 3;
constexpr int triesPerKill = 200;

// Growth of the resident memory from the end of the warm-up to the end that
// still counts as steady: caches, the edit history and allocator pools settle
// within the warm-up, a leak per frame or per edit does not.
constexpr long allowedGrowthKilobytes = 8 * 1024;
constexpr auto longestWarmUp = 10s;
// Samples a figure is the median of: one busy second does not decide.
constexpr std::size_t samplesPerFigure = 5;

struct Settings {
    std::string game;
    std::string folder;
    std::string preload;
    long seconds = 60;
    unsigned long seed = 1;
};

long wholeNumberFrom(const char* variable, long fallback)
{
    const char* text = std::getenv(variable);
    if (!text || !*text)
        return fallback;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < 0)
        throw std::runtime_error(std::string(variable) + " must be a whole number, not \"" + text + "\"");
    return value;
}

// The keys the game knows, with the X keysym that types them.
struct Key {
    const char* name;
    unsigned long keysym;
    int weight; // how often it is picked: the player's keys most
};
const std::vector<Key> gameKeys = {
    {"Left", XK_Left, 6}, {"Right", XK_Right, 6}, {"Down", XK_Down, 3}, {"Space", XK_space, 5},
    {"U", XK_u, 2}, {"R", XK_r, 1}, {"Y", XK_y, 1}, {"F", XK_f, 1},
    {"S", XK_s, 2}, {"N", XK_n, 1}, {"Z", XK_z, 3},
    // The editor's palette and brushes; the arrows resize the grid in the palette with Control.
    {"Tab", XK_Tab, 1}, {"Escape", XK_Escape, 1}, {"1", XK_1, 1}, {"2", XK_2, 1}, {"3", XK_3, 1}, {"4", XK_4, 1},
    // The bucket (G), the grid (Control+G), and Shift held for rectangles while a button is.
    {"G", XK_g, 1}, {"Shift", XK_Shift_L, 1},
    // The selection (E), and with Control its copy, cut and paste (the stamp); Delete.
    {"E", XK_e, 1}, {"C", XK_c, 1}, {"X", XK_x, 1}, {"V", XK_v, 1}, {"Delete", XK_Delete, 1},
    // The places of a run, the sound and the ghost.
    {"5", XK_5, 1}, {"6", XK_6, 1}, {"M", XK_m, 1}, {"H", XK_h, 1},
    // The things: spikes, a gem, a checkpoint, a walker and a spring.
    {"7", XK_7, 1}, {"8", XK_8, 1}, {"9", XK_9, 1}, {"0", XK_0, 1}, {"-", XK_minus, 1},
};

struct Modifiers {
    bool control = false;
    bool shift = false;
};

std::string describe(const Key& key, Modifiers modifiers)
{
    return std::string(modifiers.control ? "Control+" : "") + (modifiers.shift ? "Shift+" : "") + key.name;
}

// How many of each kind, printed in name order.
using Tally = std::map<std::string, long>;

long total(const Tally& tally)
{
    long sum = 0;
    for (const auto& [name, count] : tally)
        sum += count;
    return sum;
}

std::string listed(const Tally& tally)
{
    std::ostringstream text;
    const char* separator = "";
    for (const auto& [name, count] : tally) {
        text << separator << name << " " << count;
        separator = ", ";
    }
    return text.str();
}

// The random input of one soak. Every press it makes is remembered, so that
// everything can be let go before the close request.
class RandomPlayer {
public:
    // `window` is where the window is on the screen, with room around it to point outside it.
    RandomPlayer(XClient& client, sf::IntRect window, ScreenSize screen, unsigned long seed)
        : client(client), window(window), screen(screen), random(seed)
    {
    }

    // A key tap, possibly with modifiers; the caller handles what it starts.
    struct Tap {
        const Key* key;
        Modifiers modifiers;
    };

    // One random action. Returns the tap it made, if it made one.
    std::optional<Tap> act()
    {
        const int choice = uniform(0, 99);
        if (choice < 35)
            movePointer();
        else if (choice < 50)
            toggleButton();
        else if (choice < 70)
            toggleHeldKey(pickKey());
        else
            return tap();
        return std::nullopt;
    }

    // A random pause between two actions: now a burst, now a held moment.
    std::chrono::milliseconds pause()
    {
        return std::chrono::milliseconds(uniform(0, 3) == 0 ? uniform(20, 120) : uniform(1, 15));
    }

    void releaseEverything()
    {
        for (const Key* key : heldKeys) {
            client.releaseKey(key->keysym);
            ++events["key release"];
        }
        heldKeys.clear();
        for (const unsigned button : heldButtons) {
            client.releaseButton(button);
            ++events["button release"];
        }
        heldButtons.clear();
    }

    const Tally& eventsSent() const { return events; }
    const Tally& tapsSent() const { return taps; }

private:
    int uniform(int lowest, int highest) { return std::uniform_int_distribution<int>(lowest, highest)(random); }

    const Key& pickKey()
    {
        std::vector<int> weights;
        for (const Key& key : gameKeys)
            weights.push_back(key.weight);
        std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
        return gameKeys[pick(random)];
    }

    // Mostly inside the window, often a short drag from where the pointer is
    // (painting neighbouring cells), sometimes close to one of the window's
    // edges on either side (where cursor cells turn negative or run past the
    // grid) and anywhere on the screen.
    void movePointer()
    {
        constexpr int near = 40;
        const int kind = uniform(0, 9);
        const int windowLeft = window.left;
        const int windowTop = window.top;
        const int windowWidth = window.width;
        const int windowHeight = window.height;
        if (kind < 4) {
            x = windowLeft + uniform(0, windowWidth - 1);
            y = windowTop + uniform(0, windowHeight - 1);
        } else if (kind < 7) {
            x = x + uniform(-near, near);
            y = y + uniform(-near, near);
        } else if (kind < 9) {
            const int across = uniform(-near, near);
            x = windowLeft + uniform(-near, windowWidth + near);
            y = windowTop + uniform(-near, windowHeight + near);
            switch (uniform(0, 3)) {
            case 0: x = windowLeft + across; break;
            case 1: x = windowLeft + windowWidth + across; break;
            case 2: y = windowTop + across; break;
            default: y = windowTop + windowHeight + across; break;
            }
        } else {
            x = uniform(0, screen.width - 1);
            y = uniform(0, screen.height - 1);
        }
        x = std::clamp(x, 0, screen.width - 1);
        y = std::clamp(y, 0, screen.height - 1);
        client.movePointer(x, y);
        ++events["pointer move"];
    }

    // 1 is the left button (paint), 3 the right one (erase), 2 the middle one
    // (pan); 4 and 5 are the wheel's notches (zoom), pressed and let go at once.
    void toggleButton()
    {
        const unsigned buttons[] = {1, 3, 1, 3, 2, 4, 5};
        const unsigned button = buttons[uniform(0, static_cast<int>(std::size(buttons)) - 1)];
        if (button >= 4) {
            client.pressButton(button);
            client.releaseButton(button);
            ++events["wheel notch"];
            return;
        }
        const auto held = std::find(heldButtons.begin(), heldButtons.end(), button);
        if (held != heldButtons.end()) {
            client.releaseButton(button);
            heldButtons.erase(held);
            ++events["button release"];
        } else {
            client.pressButton(button);
            heldButtons.push_back(button);
            ++events["button press"];
        }
    }

    // Held keys repeat (the server repeats them), so a held Y or F acts again and again.
    void toggleHeldKey(const Key& key)
    {
        const auto held = std::find(heldKeys.begin(), heldKeys.end(), &key);
        if (held != heldKeys.end()) {
            client.releaseKey(key.keysym);
            heldKeys.erase(held);
            ++events["key release"];
        } else {
            client.pressKey(key.keysym);
            heldKeys.push_back(&key);
            ++events["key press (held)"];
        }
    }

    std::optional<Tap> tap()
    {
        const Key& key = pickKey();
        // Tapping a key that is held down would only release it early.
        if (std::find(heldKeys.begin(), heldKeys.end(), &key) != heldKeys.end()) {
            toggleHeldKey(key);
            return std::nullopt;
        }
        // Half plain, then Control, Shift and both.
        const int kind = uniform(0, 9);
        const Modifiers modifiers{kind >= 5 && kind != 8, kind >= 8};
        tapKey(key, modifiers);
        // Any stroke between an undo and a redo would drop what can be redone,
        // and the buttons are often held: redo at once now and then.
        if (key.keysym == XK_z && modifiers.control && !modifiers.shift && uniform(0, 2) == 0)
            tapKey(key, Modifiers{true, true});
        return Tap{&key, modifiers};
    }

    void tapKey(const Key& key, Modifiers modifiers)
    {
        // Either Control key: the game takes both.
        const unsigned long control = uniform(0, 1) ? XK_Control_L : XK_Control_R;
        if (modifiers.control && modifiers.shift)
            client.tapKey(key.keysym, {control, XK_Shift_L});
        else if (modifiers.control)
            client.tapKey(key.keysym, {control});
        else if (modifiers.shift)
            client.tapKey(key.keysym, {XK_Shift_L});
        else
            client.tapKey(key.keysym);
        ++events["key tap"];
        ++taps[describe(key, modifiers)];
    }

    XClient& client;
    const sf::IntRect window;
    const ScreenSize screen;
    std::mt19937_64 random;
    std::vector<const Key*> heldKeys;
    std::vector<unsigned> heldButtons;
    int x = window.left + window.width / 2;
    int y = window.top + window.height / 2;
    Tally events;
    Tally taps;
};

std::optional<long> residentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return std::nullopt;
}

struct MemorySample {
    double seconds = 0;
    long kilobytes = 0;
};

long medianOf(std::vector<long> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median of up to samplesPerFigure samples from `first` on.
long figureFrom(const std::vector<MemorySample>& samples, std::size_t first)
{
    std::vector<long> values;
    for (std::size_t at = first; at < samples.size() && values.size() < samplesPerFigure; ++at)
        values.push_back(samples[at].kilobytes);
    return medianOf(values);
}

std::string megabytes(long kilobytes)
{
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(1);
    text << static_cast<double>(kilobytes) / 1024.0 << " MB";
    return text.str();
}

// The first line of a sanitizer's report in the game's error stream.
std::optional<std::string> sanitizerReport(const std::string& errors)
{
    static const char* const markers[] = {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
        "SUMMARY: AddressSanitizer", "SUMMARY: UndefinedBehaviorSanitizer", "WARNING: AddressSanitizer"};
    for (const char* marker : markers) {
        const std::size_t at = errors.find(marker);
        if (at == std::string::npos)
            continue;
        const std::size_t start = errors.rfind('\n', at);
        const std::size_t from = start == std::string::npos ? 0 : start + 1;
        return errors.substr(from, errors.find('\n', at) - from);
    }
    return std::nullopt;
}

// Loads a saved copy the way the game would at its next start. Empty when it
// loads back quietly and writes back the very same bytes; else what went wrong.
std::string checkSavedLevel(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream saved;
    saved << in.rdbuf();

    std::ostringstream messages;
    Level level;
    std::streambuf* const console = std::cout.rdbuf(messages.rdbuf());
    const bool loaded = level.load(file.string());
    std::cout.rdbuf(console);

    if (!loaded)
        return "it does not load (" + messages.str() + ")";
    if (!messages.str().empty())
        return "loading it printed: " + messages.str();
    std::ostringstream again;
    level.write(again);
    if (again.str() != saved.str())
        return "it loads, but writing it again gives other text";
    return "";
}

// The temporary files of a save of "Test.txt" in the folder, as the game
// names them ("Test.txt.4242.a1B2c3").
std::vector<std::string> temporaryFilesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> found;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const std::string start = "Test.txt.";
        if (name.rfind(start, 0) != 0 || name.size() < start.size() + 8)
            continue;
        const std::size_t dot = name.size() - 7;
        const std::string digits = name.substr(start.size(), dot - start.size());
        if (name[dot] == '.' && !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos)
            found.push_back(name);
    }
    return found;
}

class Soak {
public:
    explicit Soak(Settings settings) : settings(std::move(settings)) {}

    int run()
    {
        std::cout << "soak: seed " << settings.seed << " for " << settings.seconds
                  << " s (replay with SOAK_SEED=" << settings.seed << ")" << std::endl;
        if (const std::string problem = killInTheMiddleOfSaves(); !problem.empty()) {
            std::cout << "soak: FAILED (seed " << settings.seed << "): " << problem << std::endl;
            return 1;
        }
        GameSession session(sessionOptions());
        XClient& client = session.client();
        ChildProcess& game = session.game();
        const WindowId window = session.window();
        const auto launched = Clock::now();
        if (!answers(client, window, game))
            return fail(game, trouble(game, launched).value_or("the game never answered F with its frame rate"));

        saveFolder = std::filesystem::path(settings.folder) / "saves";
        std::filesystem::create_directories(saveFolder);

        const WindowGeometry size = client.geometry(window);
        const sf::Vector2i position = session.windowPosition();
        RandomPlayer player(client, sf::IntRect(position.x, position.y, size.width, size.height), session.screen(),
            settings.seed);
        const auto started = Clock::now();
        const auto end = started + std::chrono::seconds(settings.seconds);
        auto nextSample = started;
        // Stopped at once, with what was played so far.
        const auto failWhilePlaying = [&](const std::string& why) {
            game.stop(5s);
            printSummary(secondsSince(started), player, game, game.waitForExit(0ms));
            return fail(game, why);
        };
        while (Clock::now() < end) {
            if (Clock::now() >= nextSample) {
                if (const auto kilobytes = residentKilobytes(game.id()))
                    memory.push_back({secondsSince(started), *kilobytes});
                nextSample += 1s;
            }
            if (const auto problem = trouble(game, started))
                return failWhilePlaying(*problem);

            const std::size_t mark = game.output().size();
            const auto tap = player.act();
            // Control+Shift+S opens Save As, which takes every key until it
            // closes: Escape closes it, saving nothing. Control+S saves.
            if (tap && tap->key->keysym == XK_s && tap->modifiers.control && tap->modifiers.shift)
                client.tapKey(XK_Escape);
            else if (tap && tap->key->keysym == XK_s && tap->modifiers.control) {
                if (const std::string problem = keepSavedLevel(game, mark); !problem.empty())
                    return failWhilePlaying(trouble(game, started).value_or(problem));
            }
            std::this_thread::sleep_for(player.pause());
        }
        const double duration = secondsSince(started);

        player.releaseEverything();
        client.focus(window);
        // One save more, whatever the play did: it takes away what the killed saves left.
        const std::size_t lastSave = game.output().size();
        client.tapKey(XK_s, {XK_Control_L});
        if (const std::string problem = keepSavedLevel(game, lastSave); !problem.empty())
            return failWhilePlaying(trouble(game, started).value_or(problem));
        client.requestClose(window);
        const auto status = game.waitForExit(closePatience);
        printSummary(duration, player, game, status);
        std::string brokenSave;
        std::size_t sound = 0;
        for (const auto& copy : saves) {
            const std::string problem = checkSavedLevel(copy);
            if (problem.empty())
                ++sound;
            else if (brokenSave.empty())
                brokenSave = "the level saved as " + copy.filename().string() + " is broken: " + problem;
        }
        std::cout << "soak: saved levels that load back quietly and unchanged: " << sound << " of " << saves.size()
                  << std::endl;

        if (const auto report = sanitizerReport(game.errors()))
            return fail(game, "a sanitizer reported: " + *report);
        if (!status)
            return fail(game, "the game did not end within " + std::to_string(closePatience.count())
                    + " s of the close request");
        if (*status != 0)
            return fail(game, "the game ended with " + describeExit(*status) + " on the close request, not status 0");
        if (const std::string problem = memoryGrowth(); !problem.empty())
            return fail(game, problem);
        if (!brokenSave.empty())
            return fail(game, brokenSave);
        if (const std::vector<std::string> left = temporaryFilesIn(settings.folder); !left.empty())
            return fail(game, "a killed save's temporary file is still there after the game saved again: " + left.front());
        std::cout << "soak: passed" << std::endl;
        return 0;
    }

private:
    GameSession::Options sessionOptions() const
    {
        GameSession::Options options;
        options.program = settings.game;
        options.folder = settings.folder;
        options.patience = startPatience;
        // Leaks are checked at the game's exit. Freed memory waits in
        // AddressSanitizer's quarantine, 256 MB by default, and the GL driver
        // frees tens of MB a second: unbounded, the quarantine alone would read
        // as growth for the first minutes. A small one fills within the warm-up.
        const char* inherited = std::getenv("ASAN_OPTIONS");
        std::string sanitizerOptions = std::string(inherited ? inherited : "") + ":detect_leaks=1:quarantine_size_mb=16";
        if (!settings.preload.empty()) {
            options.environment.emplace_back("LD_PRELOAD", std::filesystem::absolute(settings.preload).string());
            // The preloaded library comes before the sanitizer's runtime, which it would refuse.
            sanitizerOptions += ":verify_asan_link_order=0";
        }
        options.environment.emplace_back("ASAN_OPTIONS", sanitizerOptions);
        return options;
    }

    // Starts the game a few times and kills it (SIGKILL) in the middle of a
    // save: as soon as the save's temporary file is there, Control+S after
    // Control+S until one is caught. Each kill must leave the level whole.
    // Empty when that went as it should, else what went wrong.
    std::string killInTheMiddleOfSaves()
    {
        const std::filesystem::path level = std::filesystem::path(settings.folder) / "Test.txt";
        int caught = 0;
        for (int round = 0; round < killedSaves; ++round) {
            GameSession session(sessionOptions());
            ChildProcess& game = session.game();
            if (!answers(session.client(), session.window(), game))
                return trouble(game, Clock::now()).value_or("a game to kill never answered F with its frame rate");
            bool killed = false;
            for (int attempt = 0; attempt < triesPerKill && !killed; ++attempt) {
                const std::size_t mark = game.output().size();
                session.client().tapKey(XK_s, {XK_Control_L});
                const auto until = Clock::now() + savePatience;
                while (!killed && Clock::now() < until && game.output().find("Saved level to Text.txt\n", mark) == std::string::npos) {
                    if (!temporaryFilesIn(settings.folder).empty()) {
                        ::kill(game.id(), SIGKILL);
                        killed = true;
                    }
                }
            }
            if (!killed) {
                game.stop(5s);
                continue;
            }
            game.waitForExit(closePatience);
            ++caught;
            if (const std::string problem = checkSavedLevel(level); !problem.empty())
                return "after a kill in the middle of a save, the level is broken: " + problem;
        }
        std::cout << "soak: games killed in the middle of a save: " << caught << " of " << killedSaves
                  << ", temporary files left: " << temporaryFilesIn(settings.folder).size() << std::endl;
        if (caught == 0)
            return "no kill came in the middle of a save";
        return "";
    }

    static double secondsSince(Clock::time_point start)
    {
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    // A sanitizer's report, or the game having ended: what makes going on pointless.
    static std::optional<std::string> trouble(ChildProcess& game, Clock::time_point since)
    {
        const bool running = game.isRunning();
        if (const auto report = sanitizerReport(game.errors()))
            return "a sanitizer reported: " + *report;
        if (running)
            return std::nullopt;
        const auto status = game.waitForExit(0ms);
        std::ostringstream why;
        why << "the game ended early, after " << static_cast<long>(secondsSince(since)) << " s ("
            << describeExit(status.value_or(0)) << ")";
        return why.str();
    }

    // The game has the focus and handles keys once F gets its frame-rate line.
    // SFML takes the focus itself when the window maps, so early taps may be lost.
    static bool answers(XClient& client, WindowId window, ChildProcess& game)
    {
        return waitUntil([&] {
            if (!game.isRunning())
                return true; // the caller says why
            const std::size_t mark = game.output().size();
            client.focus(window);
            client.tapKey(XK_f);
            return game.waitForOutput("fps\n", 2s, mark);
        }, startPatience) && game.isRunning();
    }

    // Waits for the game to confirm the save just sent, then keeps a copy of
    // the file, before a later save can replace it.
    std::string keepSavedLevel(ChildProcess& game, std::size_t mark)
    {
        const std::string confirmation = "Saved level to Text.txt\n";
        const std::string failure = "Could not save file to";
        waitUntil([&] {
            const std::string& output = game.output();
            return output.find(confirmation, mark) != std::string::npos || output.find(failure, mark) != std::string::npos
                || !game.isRunning();
        }, savePatience);
        const std::string& output = game.output();
        if (output.find(failure, mark) != std::string::npos)
            return "the game could not save: " + output.substr(output.find(failure, mark), 200);
        if (output.find(confirmation, mark) == std::string::npos)
            return "the game did not confirm Control+S within " + std::to_string(savePatience.count()) + " s";
        std::ostringstream name;
        name << "Test-" << saves.size() + 1 << ".txt";
        const std::filesystem::path copy = saveFolder / name.str();
        std::filesystem::copy_file(std::filesystem::path(settings.folder) / "Test.txt", copy);
        saves.push_back(copy);
        return "";
    }

    std::size_t warmUpSample() const
    {
        const double warmUp = std::min<double>(longestWarmUp.count(), static_cast<double>(settings.seconds) / 4);
        std::size_t at = 0;
        while (at < memory.size() && memory[at].seconds < warmUp)
            ++at;
        return at;
    }

    // Empty when the memory after the warm-up stays within the allowance.
    std::string memoryGrowth() const
    {
        const std::size_t warm = warmUpSample();
        if (memory.size() < warm + 2 * samplesPerFigure)
            return ""; // too short a soak to tell growth from settling
        const long atWarm = figureFrom(memory, warm);
        const long atEnd = figureFrom(memory, memory.size() - samplesPerFigure);
        if (atEnd - atWarm <= allowedGrowthKilobytes)
            return "";
        return "the game's memory grew by " + megabytes(atEnd - atWarm) + " after the warm-up (from "
            + megabytes(atWarm) + " to " + megabytes(atEnd) + "; allowed " + megabytes(allowedGrowthKilobytes) + ")";
    }

    void printSummary(double duration, const RandomPlayer& player, ChildProcess& game, const std::optional<int>& status)
    {
        std::cout << "soak: duration " << static_cast<long>(duration) << " s" << std::endl;
        std::cout << "soak: input events sent: " << total(player.eventsSent()) << " (" << listed(player.eventsSent())
                  << ")" << std::endl;
        std::cout << "soak: key taps: " << listed(player.tapsSent()) << std::endl;
        std::cout << "soak: game lines: " << listed(linesByKind(game.output())) << std::endl;
        for (const std::string& line : otherLines)
            std::cout << "soak: a line of no known kind: " << line << std::endl;
        if (const std::vector<double> rates = frameRates(game.output()); !rates.empty())
            std::cout << "soak: frame rates the game printed on F: lowest " << rates.front() << ", median "
                      << rates[rates.size() / 2] << " (" << rates.size() << " lines)" << std::endl;
        std::cout << "soak: saves confirmed and copied aside: " << saves.size() << std::endl;
        if (!memory.empty()) {
            const std::size_t warm = std::min(warmUpSample(), memory.size() - 1);
            const long peak = std::max_element(memory.begin(), memory.end(), [](const auto& a, const auto& b) {
                return a.kilobytes < b.kilobytes;
            })->kilobytes;
            std::cout << "soak: memory (VmRSS, " << memory.size() << " samples): start " << megabytes(memory.front().kilobytes)
                      << ", after warm-up (" << static_cast<long>(memory[warm].seconds) << " s) "
                      << megabytes(figureFrom(memory, warm)) << ", end "
                      << megabytes(figureFrom(memory, memory.size() - std::min(memory.size(), samplesPerFigure)))
                      << ", peak " << megabytes(peak) << std::endl;
            // About ten points along the run, to tell a slow creep from noise.
            std::cout << "soak: memory along the run:";
            const std::size_t stride = std::max<std::size_t>(1, memory.size() / 10);
            for (std::size_t at = 0; at < memory.size(); at += stride)
                std::cout << " " << static_cast<long>(memory[at].seconds) << " s " << megabytes(memory[at].kilobytes) << ";";
            std::cout << std::endl;
        }
        std::cout << "soak: how the game ended: " << (status ? describeExit(*status) : "not yet (still running)")
                  << std::endl;
    }

    // The figures of its "Running at 62.5fps" lines, lowest first. The first
    // one, taken before the first frame was timed, may read inf.
    static std::vector<double> frameRates(const std::string& output)
    {
        const std::string prefix = "Running at ";
        std::vector<double> rates;
        std::istringstream text(output);
        std::string line;
        while (std::getline(text, line)) {
            if (line.rfind(prefix, 0) == 0)
                rates.push_back(std::strtod(line.c_str() + prefix.size(), nullptr));
        }
        std::sort(rates.begin(), rates.end());
        return rates;
    }

    // The game's lines by what they say, so a run shows what its input did.
    Tally linesByKind(const std::string& output)
    {
        // "Erased " (a rectangle, a fill, a delete) before "Erased at: ", so the longer one wins.
        static const char* const kinds[] = {"Erased ", "Platform added at: ", "Block deleted at: ", "Saved level to Text.txt",
            "Created new level", "Undo: ", "Redo: ", "Running at ", "Fell out of the level: back to the start",
            "Level complete in ", "Goal added at: ", "Start added at: ", "No audio device: ",
            "One-way platform added at: ", "Decoration added at: ", "Erased at: ", "Resized level to ",
            "Cannot resize the level: ", "Selected ", "Moved ", "Copied ", "Cut ", "Stamp of ", "Pasted ",
            "Nothing is selected", "Nothing to paste", "Cannot paste: ", "Nothing more to undo: ", "Spikes added at: ",
            "Gem added at: ", "Checkpoint added at: ", "Walker added at: ", "Spring added at: ", "Hurt: back to the start",
            "Hurt: back to the checkpoint", "Checkpoint reached at: ", "Fell out of the level: back to the checkpoint"};
        Tally lines;
        std::istringstream text(output);
        std::string line;
        while (std::getline(text, line)) {
            std::string kind = "other";
            for (const char* known : kinds) {
                if (line.rfind(known, 0) == 0)
                    kind = known;
            }
            while (!kind.empty() && (kind.back() == ' ' || kind.back() == ':'))
                kind.pop_back();
            ++lines[kind];
            if (kind == "other" && otherLines.size() < 10)
                otherLines.push_back(line);
        }
        return lines;
    }

    int fail(ChildProcess& game, const std::string& why)
    {
        game.stop(5s);
        const std::string& errors = game.errors();
        constexpr std::size_t shown = 20000;
        if (!errors.empty())
            std::cout << "soak: the game's error stream"
                      << (errors.size() > shown ? " (its end)" : "") << ":\n"
                      << errors.substr(errors.size() > shown ? errors.size() - shown : 0) << std::endl;
        std::cout << "soak: FAILED (seed " << settings.seed << "): " << why << std::endl;
        return 1;
    }

    Settings settings;
    std::filesystem::path saveFolder;
    std::vector<std::filesystem::path> saves;
    std::vector<MemorySample> memory;
    std::vector<std::string> otherLines; // the first few lines of no known kind
};

}

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: " << argv[0] << " GAME FOLDER [PRELOAD_LIBRARY]\n";
        return 2;
    }
    try {
        Settings settings;
        settings.game = argv[1];
        settings.folder = argv[2];
        settings.preload = argc == 4 ? argv[3] : "";
        settings.seconds = wholeNumberFrom("SOAK_SECONDS", 60);
        settings.seed = static_cast<unsigned long>(wholeNumberFrom("SOAK_SEED", 1));
        return Soak(settings).run();
    } catch (const std::exception& error) {
        std::cout << "soak: FAILED: " << error.what() << std::endl;
        return 1;
    }
}
