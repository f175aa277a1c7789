#pragma once

#include "run/Ghost.h"
#include "run/LevelMarks.h"
#include "run/LevelThings.h"
#include "run/RecordBook.h"
#include "run/RunRecording.h"

#include <cstdint>
#include <iostream>
#include <map>
#include <optional>
#include <string>

class Level;
class Player;

// A run through the level against the clock, as the game plays it. It
// starts at the first movement key after the player was put at the start
// and ends when the player reaches a goal; its time is its count of updates.
// Then it says the time (and the best), keeps a better run as the level's
// best, and holds the player until the next run. During a run the best
// run's ghost goes beside the player, and the level's things are the run's:
// each run starts with them as the level has them.
class LevelRun {
public:
    enum class State { Waiting, Running, Finished };
    static constexpr int millisecondsPerUpdate = 16; // the game loop's pace
    // About four seconds of the banner at the top of the window.
    static constexpr int bannerUpdates = 250;

    // Reads the level's places from `level`, the document's, which outlives it.
    explicit LevelRun(const Level& level, std::ostream& out = std::cout);

    // What the level document tells, for this run to know the level's places, things and edits.
    LevelListener& listener() { return told; }
    const LevelMarks& places() const { return marks; }
    LevelThings& things() { return runThings; }
    const LevelThings& things() const { return runThings; }
    // The level file's full path, which its records are kept by.
    // Another level file has other records: those read so far are forgotten.
    void setLevelFile(std::string path)
    {
        levelFile = std::move(path);
        bests.clear();
    }
    // Keeps the most gems of a finished run too (a game of levels shows them).
    void keepBestGems(bool keep) { keepsGems = keep; }
    void keepRecordsIn(RecordBook book) { records = std::move(book); }
    // The ghost's picture: the player's.
    void lookLike(const Player& player) { runGhost.lookLike(player); }

    State state() const { return current; }
    // Whether the movement keys held in this update start a run: any while
    // waiting; after a finish only one pressed since, so that a key held
    // into the goal does not start the next run at once.
    bool keysStartRun(bool left, bool right, bool down);
    // R, a fall out of the level: no run until the next movement key.
    void reset();
    // A movement key while there is no run: one starts with the player as
    // it is and the things as the level has them (`startPlace`: the player's place at the start).
    void start(const Player& player, sf::Vector2f startPlace);
    // A Space press handed to the player during the run.
    void jumped() { ++jumps; }
    // One update of the run: what the player's movement took (the jumps
    // since the last update are added here); then the ghost's update.
    void played(RunInput input, Level& level);
    // The part of the finish line that counts the gems, ", 4 of 5 gems"; empty on a level without gems.
    static std::string gemsText(int taken, int gems);
    // After an update: a player that has reached a goal ends the run, which
    // prints its line and keeps a record. True when it ended now.
    bool finishIfAtGoal(const Player& player, const Level& level);

    int updates() const { return recording.updates(); }
    const RunRecording& lastRun() const { return recording; }

    Ghost& ghost() { return runGhost; }
    const Ghost& ghost() const { return runGhost; }
    bool ghostShown() const { return showGhost; }
    void toggleGhost() { showGhost = !showGhost; }

    // The last run's line while its banner lasts; empty otherwise.
    const std::string& banner() const { return bannerLeft > 0 ? bannerText : noBanner; }
    // One update of the game: the banner's time runs out. True when it has just gone.
    bool tick();

    // "23.46": updates as seconds, to the hundredth.
    static std::string seconds(int updates);
    static std::string line(
        int updates, std::optional<int> bestUpdates, RecordBook::Verdict verdict, const std::string& gems = "");

private:
    // The best run of the level as it is, if there is one.
    const BestRun* best();

    // Hands each change the document tells to the places and the things.
    class BothTold final : public LevelListener {
    public:
        BothTold(LevelListener& first, LevelListener& second) : first(first), second(second) {}
        void cellsChanged(const CellRect& bounds, const ChangedCells& cells) override;
        void levelResized(sf::Vector2i size, sf::Vector2i shift) override;
        void levelReplaced(sf::Vector2i size) override;
        void levelLoaded(sf::Vector2i size) override;
        void prepareCells(const Level& after, const ChangedCells& cells) override;
        void prepareResized(const Level& after, sf::Vector2i shift) override;
        void prepareReplaced(const Level& after) override;
        void unprepare() override;

    private:
        LevelListener& first;
        LevelListener& second;
    };

    std::ostream& out;
    LevelMarks marks;
    LevelThings runThings;
    BothTold told{marks, runThings};
    RecordBook records;
    std::string levelFile;
    State current = State::Waiting;
    RunRecording recording;
    int jumps = 0;
    RunInput heldAtFinish; // the movement keys of the last update, until each is let go
    std::uint64_t editsAtStart = 0;
    std::uint64_t editsAtGhost = 0;
    Ghost runGhost;
    sf::Vector2f startPlace; // the player's at the run's start, where a hurt ghost goes back
    bool showGhost = true;
    bool keepsGems = false;
    // The best runs of this game's levels, by digest, read when first needed.
    std::map<std::uint64_t, std::optional<BestRun>> bests;
    std::string bannerText;
    int bannerLeft = 0;
    static const std::string noBanner;
};
