#include "run/RecordBook.h"

#include "framework/EscapedText.h"
#include "framework/PathDigest.h"
#include "level/DurableFile.h"
#include "run/LevelDigest.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>
#include <utility>

namespace {
const char* const firstLine = "quillhop best run 1";

// The value after "name " on a line of its own, or nothing.
std::optional<std::string> field(std::istream& in, const std::string& name)
{
    std::string line;
    if (!std::getline(in, line) || line.rfind(name + " ", 0) != 0)
        return std::nullopt;
    return line.substr(name.size() + 1);
}
}

RecordBook::Verdict RecordBook::judge(std::optional<int> bestUpdates, int updates, bool edited)
{
    if (edited)
        return Verdict::Edited;
    if (!bestUpdates)
        return Verdict::First;
    if (updates < *bestUpdates)
        return Verdict::Better;
    return updates == *bestUpdates ? Verdict::Equal : Verdict::Worse;
}

RecordBook::RecordBook(std::string folder) : folder(std::move(folder))
{
}

std::string RecordBook::fileFor(const std::string& level, std::uint64_t digest) const
{
    if (folder.empty())
        return "";
    return folder + "/" + PathDigest::of(level) + "-" + LevelDigest::text(digest) + ".run";
}

std::optional<BestRun> RecordBook::read(const std::string& level, std::uint64_t digest) const
{
    const std::string file = fileFor(level, digest);
    if (file.empty())
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    std::optional<BestRun> best = fromText(text.str());
    // Two paths of one digest, or the level edited since: not this level's record.
    if (!best || best->level != level || best->digest != digest)
        return std::nullopt;
    return best;
}

bool RecordBook::write(const BestRun& best, std::ostream& out) const
{
    const std::string file = fileFor(best.level, best.digest);
    if (file.empty())
        return true;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error && DurableFile(file).replace(text(best)))
        return true;
    out << "Could not save the best time to '" << EscapedText::of(file) << "'" << std::endl;
    return false;
}

std::string RecordBook::text(const BestRun& best)
{
    std::ostringstream out;
    out << firstLine << "\n"
        << "level " << best.level << "\n"
        << "digest " << LevelDigest::text(best.digest) << "\n"
        << "updates " << best.run.updates() << "\n"
        << "start " << best.run.start.text() << "\n"
        << "inputs " << best.run.inputsText() << "\n";
    return out.str();
}

std::optional<BestRun> RecordBook::fromText(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != firstLine)
        return std::nullopt;
    BestRun best;
    const auto level = field(in, "level");
    const auto digest = field(in, "digest");
    const auto updates = field(in, "updates");
    const auto start = field(in, "start");
    const auto inputs = field(in, "inputs");
    if (!level || !digest || !updates || !start || !inputs || digest->size() != 16
        || digest->find_first_not_of("0123456789abcdef") != std::string::npos)
        return std::nullopt;
    const auto state = PlayerState::fromText(*start);
    auto played = RunRecording::inputsFromText(*inputs);
    // The time is said twice, as a number to read and as the inputs' count: they agree or the file is broken.
    if (!state || !played || played->empty() || std::to_string(played->size()) != *updates)
        return std::nullopt;
    best.level = *level;
    best.digest = std::stoull(*digest, nullptr, 16);
    best.run.start = *state;
    best.run.inputs = std::move(*played);
    return best;
}
