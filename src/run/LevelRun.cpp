/*
 * Times the player's way to a goal and keeps the fastest run for each level digest. start() begins
 * a recording, played() adds one input an update, and finishIfAtGoal() closes it, so it has to
 * come after played() for the last update to count. Changes to the level reach the marks and the
 * things through BothTold; the marks' edit count, compared with the one noted at the start, tells
 * whether the level was edited during the run.
 */
#include "run/LevelRun.h"

#include "level/Level.h"
#include "objects/Player.h"

#include <cstdio>
#include <utility>

const std::string LevelRun::noBanner;

LevelRun::LevelRun(const Level& level, std::ostream& out) : out(out), marks(level), runThings(level)
{
}

void LevelRun::BothTold::cellsChanged(const CellRect& bounds, const ChangedCells& cells)
{
    first.cellsChanged(bounds, cells);
    second.cellsChanged(bounds, cells);
}

void LevelRun::BothTold::levelResized(sf::Vector2i size, sf::Vector2i shift)
{
    first.levelResized(size, shift);
    second.levelResized(size, shift);
}

void LevelRun::BothTold::levelReplaced(sf::Vector2i size)
{
    first.levelReplaced(size);
    second.levelReplaced(size);
}

void LevelRun::BothTold::levelLoaded(sf::Vector2i size)
{
    first.levelLoaded(size);
    second.levelLoaded(size);
}

void LevelRun::BothTold::prepareCells(const Level& after, const ChangedCells& cells)
{
    first.prepareCells(after, cells);
    second.prepareCells(after, cells);
}

void LevelRun::BothTold::prepareResized(const Level& after, sf::Vector2i shift)
{
    first.prepareResized(after, shift);
    second.prepareResized(after, shift);
}

void LevelRun::BothTold::prepareReplaced(const Level& after)
{
    first.prepareReplaced(after);
    second.prepareReplaced(after);
}

// Both have to drop what they prepared, or the things would use the old list of cells at the next
// change.
void LevelRun::BothTold::unprepare()
{
    first.unprepare();
    second.unprepare();
}

void LevelRun::reset()
{
    current = State::Waiting;
    heldAtFinish = RunInput();
    runGhost.stop();
}

bool LevelRun::keysStartRun(bool left, bool right, bool down)
{
    // Worked out before the held keys are narrowed below. With right held into the goal,
    // heldAtFinish.right is true and right is not fresh; one call with right let go clears it, and
    // the next press counts. A release between two calls goes unseen.
    const bool fresh = (left && !heldAtFinish.left) || (right && !heldAtFinish.right) || (down && !heldAtFinish.down);
    heldAtFinish.left = heldAtFinish.left && left;
    heldAtFinish.right = heldAtFinish.right && right;
    heldAtFinish.down = heldAtFinish.down && down;
    switch (current) {
    case State::Waiting: return left || right || down;
    case State::Finished: return fresh;
    case State::Running: return false;
    }
    return false;
}

void LevelRun::start(const Player& player, sf::Vector2f place)
{
    current = State::Running;
    recording = RunRecording{PlayerState::of(player), {}};
    jumps = 0;
    editsAtStart = marks.edits();
    startPlace = place;
    // The things go back first, as the ghost is given them to replay the best run with.
    runThings.reset(startPlace);
    if (const BestRun* fastest = best()) {
        runGhost.replay(fastest->run, runThings, startPlace);
        editsAtGhost = marks.edits();
    } else {
        runGhost.stop();
    }
}

void LevelRun::played(RunInput input, Level& level)
{
    if (current != State::Running)
        return;
    // Overwrites whatever count the caller filled in; presses reach the recording through
    // jumped().
    input.jumps = jumps;
    jumps = 0;
    recording.inputs.push_back(input);
    // The ghost's level is the one its run was played on; edited, it would go elsewhere.
    if (marks.edits() != editsAtGhost)
        runGhost.stop();
    runGhost.step(level, startPlace);
}

bool LevelRun::finishIfAtGoal(const Player& player, const Level& level)
{
    if (current != State::Running || !LevelMarks::reachesGoal(level, player.getBounds()))
        return false;
    current = State::Finished;
    runGhost.stop();
    if (!recording.inputs.empty())
        heldAtFinish = recording.inputs.back();
    const int time = recording.updates();
    // `fastest` points into the map entry that a record overwrites further down, so the old time
    // is copied and the line made before that.
    const BestRun* fastest = best();
    const std::optional<int> bestTime = fastest ? std::optional<int>(fastest->run.updates()) : std::nullopt;
    const RecordBook::Verdict verdict = RecordBook::judge(bestTime, time, marks.edits() != editsAtStart);
    bannerText = line(time, bestTime, verdict, gemsText(runThings.gemsTaken(), runThings.gems()));
    bannerLeft = bannerUpdates;
    out << bannerText << std::endl;
    if (RecordBook::isRecord(verdict)) {
        const std::uint64_t digest = marks.digest();
        std::optional<BestRun>& kept = bests[digest];
        kept = BestRun{levelFile, digest, recording};
        records.write(*kept, out);
    }
    // Done whatever the verdict, so a slower run's gems are passed on too.
    if (keepsGems && runThings.gems() > 0)
        records.keepGems(levelFile, marks.digest(), runThings.gemsTaken(), out);
    return true;
}

// A level without a record is remembered as an empty entry, so the records are read once for each
// digest until setLevelFile() clears the map. The pointer leads into that map and goes stale then.
const BestRun* LevelRun::best()
{
    const std::uint64_t digest = marks.digest();
    auto known = bests.find(digest);
    if (known == bests.end())
        known = bests.emplace(digest, records.read(levelFile, digest, out)).first;
    return known->second ? &*known->second : nullptr;
}

bool LevelRun::tick()
{
    return bannerLeft > 0 && --bannerLeft == 0;
}

std::string LevelRun::seconds(int updates)
{
    // Adding 5 rounds to the nearest hundredth: 1466 updates are 23456 ms, 23461 / 10 is 2346,
    // shown as 23.46. The wide type keeps the product from overflowing an int.
    const long long hundredths = (static_cast<long long>(updates) * millisecondsPerUpdate + 5) / 10;
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld", hundredths / 100, hundredths % 100);
    return text;
}

std::string LevelRun::gemsText(int taken, int gems)
{
    if (gems == 0)
        return "";
    return ", " + std::to_string(taken) + " of " + std::to_string(gems) + " gems";
}

// Better, Equal and Worse read `bestUpdates`, which must then hold a value; First and Edited do
// without it.
std::string LevelRun::line(
    int updates, std::optional<int> bestUpdates, RecordBook::Verdict verdict, const std::string& gems)
{
    const std::string time = "Level complete in " + seconds(updates) + " s" + gems;
    switch (verdict) {
    case RecordBook::Verdict::First: return time;
    case RecordBook::Verdict::Better: return time + ", a new best (was " + seconds(*bestUpdates) + " s)";
    case RecordBook::Verdict::Equal:
    case RecordBook::Verdict::Worse: return time + ", best " + seconds(*bestUpdates) + " s";
    case RecordBook::Verdict::Edited: return time + " (the level was edited: no record)";
    }
    return time;
}

