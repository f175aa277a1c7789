/*
 * Steps a player and the level's things through a run one input at a time, bringing the outcome up
 * to date after each update. The constructor puts both at the start, and play repeats step; point
 * and resume save and restore the state, so several runs can go on from one place. The static
 * functions find, read and write recorded runs as text, checking a file's size and count before
 * its words are expanded.
 */
#include "run/RunReplay.h"

#include "run/Ghost.h"
#include "run/LevelMarks.h"
#include "run/RunRecording.h"

#include <filesystem>
#include <system_error>
#include <fstream>
#include <sstream>

RunReplay::RunReplay(Level& level, sf::Vector2f fallback)
    : level(level), body(fallback), runThings(level)
{
    start = LevelMarks(level).startPosition(body.getSize(), fallback);
    body.setPosition(start);
    runThings.reset(start);
    result.gems = runThings.gems();
}

bool RunReplay::step(const RunInput& input)
{
    if (result.finished || result.fellOut)
        return false;
    events = Ghost::play(body, runThings, level, input, start);
    ++result.updates;
    result.gemsTaken = runThings.gemsTaken();
    // The goal is looked at first: an update that both reaches it and leaves the level counts as
    // finished, not as fallen out.
    result.finished = LevelMarks::reachesGoal(level, body.getBounds());
    result.fellOut = !result.finished && LevelThings::fellOut(body.getBounds(), level);
    return !result.finished && !result.fellOut;
}

RunReplay::Outcome RunReplay::play(const std::vector<RunInput>& inputs)
{
    for (const RunInput& input : inputs)
        if (!step(input))
            break;
    return result;
}

RunReplay::Point RunReplay::point() const
{
    return Point{PlayerState::of(body), runThings.runState(), result};
}

void RunReplay::resume(const Point& point)
{
    point.player.applyTo(body);
    runThings.resume(point.things);
    result = point.outcome;
    // A point holds no events, so those of the last update played before the jump are dropped.
    events = LevelThings::Events();
}

std::optional<int> RunReplay::targetUpdates(const std::string& levelFile)
{
    const std::filesystem::path level(levelFile);
    std::filesystem::path run = level.parent_path() / "runs" / level.filename();
    run.replace_extension(".run");
    // Only a regular file (a pipe would never end) of a run's size at most.
    std::error_code error;
    // When file_size fails it returns the largest uintmax_t, so the size comparison refuses that
    // too.
    if (!std::filesystem::is_regular_file(run, error) || std::filesystem::file_size(run, error) > largestRunFile
        || error)
        return std::nullopt;
    std::ifstream in(run, std::ios::binary);
    std::ostringstream text;
    if (!in || !(text << in.rdbuf()))
        return std::nullopt;
    const std::optional<std::vector<RunInput>> inputs = fromText(text.str());
    if (!inputs || inputs->empty())
        return std::nullopt;
    return static_cast<int>(inputs->size());
}

std::string RunReplay::text(const std::vector<RunInput>& inputs)
{
    RunRecording recording;
    recording.inputs = inputs;
    return std::to_string(inputs.size()) + "\n" + recording.inputsText() + "\n";
}

std::optional<std::vector<RunInput>> RunReplay::fromText(const std::string& text)
{
    std::istringstream in(text);
    std::string countLine;
    std::string words;
    if (!std::getline(in, countLine) || countLine.empty() || countLine.size() > 9
        || countLine.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    // At most nine digits got this far, so std::stoul can't overflow.
    const std::size_t count = std::stoul(countLine);
    if (count > static_cast<std::size_t>(RunRecording::longestRun))
        return std::nullopt;
    // Without a second line the words stay empty, which passes only for a count of 0.
    std::getline(in, words);
    std::string rest;
    if (in >> rest)
        return std::nullopt;
    return RunRecording::inputsFromText(words, count);
}
