/*
 * Keeps each level's best run and its most gems as short text files, and judges whether a new time
 * is a record. Both kinds share one path: keptFile names the file, readText fetches it within a
 * size limit, and replace prepares the folder and swaps the new text in. The files are read line
 * by line in the order they are written, so writer and reader must change together. What is read
 * back counts only if the level path and digest inside it match those asked for.
 */
#include "run/RecordBook.h"

#include "framework/EscapedText.h"
#include "framework/GuardedFile.h"
#include "framework/PathDigest.h"
#include "level/DurableFile.h"
#include "run/LevelDigest.h"

#include <charconv>
#include <iostream>
#include <sstream>
#include <system_error>
#include <utility>

namespace {
// Compared whole when a file is read: change this text and the files already kept read as no
// record.
const char* const firstLine = "quillhop best run 1";
const char* const gemsFirstLine = "quillhop best gems 1";
// A gems file holds a path and a few numbers.
constexpr std::size_t largestGemsFile = 64 << 10;

// The value after "name " on a line of its own, or nothing.
std::optional<std::string> field(std::istream& in, const std::string& name)
{
    // The line is used up even when its name is wrong, so callers must ask for fields in the order
    // they were written. Only the first space after the name is cut: "level /a/my map" gives
    // "/a/my map".
    std::string line;
    if (!std::getline(in, line) || line.rfind(name + " ", 0) != 0)
        return std::nullopt;
    return line.substr(name.size() + 1);
}
}

RecordBook::Verdict RecordBook::judge(std::optional<int> bestUpdates, int updates, bool edited)
{
    // Asked before the rest, so an edited level's run is no record even where no best time exists.
    // Against a best of 600 updates, 599 is Better, 600 Equal and 601 Worse.
    if (edited)
        return Verdict::Edited;
    if (!bestUpdates)
        return Verdict::First;
    if (updates < *bestUpdates)
        return Verdict::Better;
    return updates == *bestUpdates ? Verdict::Equal : Verdict::Worse;
}

RecordBook::RecordBook(std::string folder, int ownParts) : folder(std::move(folder)), ownParts(ownParts)
{
}

std::string RecordBook::keptFile(const std::string& level, std::uint64_t digest, const char* extension) const
{
    if (folder.empty())
        return "";
    // The path's digest can't be turned back into the path, which is why the path is also written
    // inside the file and checked on reading.
    return folder + "/" + PathDigest::of(level) + "-" + LevelDigest::text(digest) + extension;
}

std::optional<std::string> RecordBook::readText(
    const std::string& file, std::uintmax_t largest, const std::string& notRead, std::ostream& out) const
{
    if (file.empty())
        return std::nullopt;
    std::string refusal;
    std::optional<std::string> text = GuardedFile::readKept(file, largest, refusal);
    // No text and no refusal is passed over in silence; only a refusal is worth a line. `notRead`
    // must hold a %, since the text is split around it.
    if (!text && !refusal.empty()) {
        const std::size_t at = notRead.find('%');
        out << notRead.substr(0, at) << EscapedText::of(file) << notRead.substr(at + 1) << refusal << std::endl;
    }
    return text;
}

std::string RecordBook::fileFor(const std::string& level, std::uint64_t digest) const
{
    return keptFile(level, digest, ".run");
}

std::optional<BestRun> RecordBook::read(const std::string& level, std::uint64_t digest, std::ostream& out) const
{
    const std::string file = fileFor(level, digest);
    const std::optional<std::string> text = readText(file, largestFile, "The best time in '%' is not read: ", out);
    if (!text)
        return std::nullopt;
    std::optional<BestRun> best = fromText(*text);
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
    // fromText turns down a count above the same limit, so a longer run would be written but never
    // read back. A run of exactly longestRun is kept.
    if (best.run.updates() > RunRecording::longestRun) {
        out << "Could not save the best time to '" << EscapedText::of(file) << "'" << std::endl
            << "Reason: a run of more than " << RunRecording::longestRun / RunRecording::updatesPerHour
            << " hours is not kept" << std::endl;
        return false;
    }
    return replace(file, text(best), "the best time", out);
}

bool RecordBook::replace(const std::string& file, const std::string& text, const std::string& what, std::ostream& out) const
{
    // The folder comes first; if it can't be made ready, the file isn't touched and its reason
    // goes into the same message as a failed write.
    std::string reason = GuardedFile::prepareFolder(folder, ownParts);
    if (reason.empty()) {
        const DurableFile replacing = DurableFile::kept(file);
        if (replacing.replace(text))
            return true;
        reason = replacing.failure();
    }
    out << "Could not save " << what << " to '" << EscapedText::of(file) << "'" << std::endl
        << "Reason: " << reason << std::endl;
    return false;
}

std::string RecordBook::gemsFileFor(const std::string& level, std::uint64_t digest) const
{
    return keptFile(level, digest, ".gems");
}

std::optional<int> RecordBook::readGems(const std::string& level, std::uint64_t digest, std::ostream& out) const
{
    const std::string file = gemsFileFor(level, digest);
    const std::optional<std::string> text = readText(file, largestGemsFile, "The most gems in '%' are not read: ", out);
    if (!text)
        return std::nullopt;
    std::istringstream in(*text);
    std::string line;
    if (!std::getline(in, line) || line != gemsFirstLine)
        return std::nullopt;
    const auto path = field(in, "level");
    const auto kept = field(in, "digest");
    const auto gems = field(in, "gems");
    if (!path || *path != level || !kept || *kept != LevelDigest::text(digest) || !gems)
        return std::nullopt;
    int count = 0;
    const auto [end, problem] = std::from_chars(gems->data(), gems->data() + gems->size(), count);
    // Parsing stops at the first character that is no digit, so "12x" leaves `end` short of the
    // text's end and is refused; "-1" parses whole and falls to the last test.
    if (problem != std::errc() || end != gems->data() + gems->size() || count < 0)
        return std::nullopt;
    return count;
}

bool RecordBook::keepGems(const std::string& level, std::uint64_t digest, int gems, std::ostream& out) const
{
    const std::string file = gemsFileFor(level, digest);
    if (file.empty())
        return true;
    // A file that is broken or for another level reads as none, so even 0 gems are then written
    // over it.
    if (const std::optional<int> most = readGems(level, digest, out); most && *most >= gems)
        return true;
    std::ostringstream text;
    text << gemsFirstLine << "\n"
         << "level " << level << "\n"
         << "digest " << LevelDigest::text(digest) << "\n"
         << "gems " << gems << "\n";
    return replace(file, text.str(), "the most gems", out);
}

std::string RecordBook::text(const BestRun& best)
{
    std::ostringstream out;
    // fromText reads these lines in just this order.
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
    // Sixteen lowercase hex digits are exactly 64 bits, so the std::stoull below can neither throw
    // nor overflow.
    if (!level || !digest || !updates || !start || !inputs || digest->size() != 16
        || digest->find_first_not_of("0123456789abcdef") != std::string::npos)
        return std::nullopt;
    const auto state = PlayerState::fromText(*start);
    // The time is said twice, as a number to read and as the inputs' count:
    // they agree or the file is broken. The number comes first, so that no
    // more inputs are made than it says, and it is no longer than a run kept.
    std::size_t count = 0;
    const auto [end, problem] = std::from_chars(updates->data(), updates->data() + updates->size(), count);
    // Empty text already fails as a parse problem, so front() is reached only when there is a
    // character. A leading zero is refused: "007" would otherwise pass as 7.
    if (problem != std::errc() || end != updates->data() + updates->size() || updates->front() == '0' || count == 0
        || count > static_cast<std::size_t>(RunRecording::longestRun))
        return std::nullopt;
    auto played = RunRecording::inputsFromText(*inputs, count);
    if (!state || !played)
        return std::nullopt;
    best.level = *level;
    best.digest = std::stoull(*digest, nullptr, 16);
    best.run.start = *state;
    best.run.inputs = std::move(*played);
    return best;
}
