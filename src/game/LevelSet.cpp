/*
 * Builds the list of levels a game offers and looks up what the player has achieved on them. A
 * read puts bundled levels first in their list's order, then the player's own sorted by name, then
 * the user level, and the positions in that one vector are the indexes that lookups return and
 * callers pass back. Progress loads a level afresh and asks the record book by full path and
 * content digest, so editing a level parts it from its earlier records.
 */
#include "game/LevelSet.h"

#include "framework/EscapedText.h"
#include "framework/GuardedFile.h"
#include "game/UserLevel.h"
#include "level/Level.h"
#include "run/LevelDigest.h"
#include "run/LevelThings.h"
#include "run/RunReplay.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

namespace {
// A list of a few levels; anything longer is no list of ours.
constexpr std::size_t largestList = 64 << 10;

// Takes the error-code overload so that an unreadable path counts as no file instead of throwing.
bool isRegularFile(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::optional<std::string> smallFile(const std::filesystem::path& path, std::uintmax_t cap)
{
    std::error_code error;
    // The size is checked before anything is read, so an oversized file never reaches memory.
    // `error` comes last because the calls before it set it.
    if (!std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) > cap || error)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that would not open leaves `in` failed without end of file. An empty file fails only
    // `text`, so it still gives an empty string.
    if (!in && !in.eof())
        return std::nullopt;
    return text.str();
}

std::string trimmed(const std::string& line)
{
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    // For two spaces, "a.txt" and a carriage return, the first kept index is 2 and the last 6, so
    // 6 - 2 + 1 = 5 characters stay.
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

std::string shownName(const std::filesystem::path& file)
{
    return EscapedText::of(file.stem().string());
}

// Accepts the same ten characters that namedBefore searches for, so a run of digits found there is
// at least one character long.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
}

std::vector<std::string> LevelSet::listedNames(const std::string& text, std::vector<std::string>& refused)
{
    std::vector<std::string> names;
    std::set<std::string> seen;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::string name = trimmed(line);
        if (name.empty() || name[0] == '#')
            continue;
        // The insert runs only for names that pass the first two tests, and it keeps the first of
        // two equal names.
        if (name.find('/') != std::string::npos || name[0] == '.' || !seen.insert(name).second) {
            refused.push_back(name);
            continue;
        }
        names.push_back(name);
    }
    return names;
}

bool LevelSet::namedBefore(const std::string& first, const std::string& second)
{
    std::size_t i = 0, j = 0;
    while (i < first.size() && j < second.size()) {
        if (isDigit(first[i]) && isDigit(second[j])) {
            const std::size_t iEnd = first.find_first_not_of("0123456789", i);
            const std::size_t jEnd = second.find_first_not_of("0123456789", j);
            std::string a = first.substr(i, iEnd == std::string::npos ? std::string::npos : iEnd - i);
            std::string b = second.substr(j, jEnd == std::string::npos ? std::string::npos : jEnd - j);
            // At least one digit stays: "007" becomes "7" and "000" becomes "0".
            a.erase(0, std::min(a.find_first_not_of('0'), a.size() - 1));
            b.erase(0, std::min(b.find_first_not_of('0'), b.size() - 1));
            // Without leading zeros the longer number is the larger, so "2" sorts before "10".
            // Comparing text also means no run is too long to fit an integer.
            if (a.size() != b.size())
                return a.size() < b.size();
            if (a != b)
                return a < b;
            // Each index skips its own run, as "01" and "1" are equal but differ in length.
            i += (iEnd == std::string::npos ? first.size() : iEnd) - i;
            j += (jEnd == std::string::npos ? second.size() : jEnd) - j;
            continue;
        }
        // The cast matters for bytes above 127: tolower is undefined for a negative char.
        const int a = std::tolower(static_cast<unsigned char>(first[i]));
        const int b = std::tolower(static_cast<unsigned char>(second[j]));
        if (a != b)
            return a < b;
        ++i;
        ++j;
    }
    // What is left is compared, not the total length, since skipped zeros may have moved the
    // indexes apart. The name that ran out comes first.
    if ((first.size() - i) != (second.size() - j))
        return first.size() - i < second.size() - j;
    // Alike but for case or leading zeros: one order all the same.
    return first < second;
}

LevelSet LevelSet::read(const std::string& bundledFolder, const std::string& playersFolder,
    const std::string& userLevel, std::ostream& out)
{
    LevelSet set;
    const std::filesystem::path bundled(bundledFolder);
    if (const std::optional<std::string> list = smallFile(bundled / listName, largestList)) {
        std::vector<std::string> refused;
        for (const std::string& name : listedNames(*list, refused)) {
            const std::filesystem::path file = bundled / name;
            if (!isRegularFile(file)) {
                out << "The level list names '" << EscapedText::of(name) << "', which is not in its folder" << std::endl;
                continue;
            }
            Entry entry{shownName(file), file.string(), Kind::Bundled, std::nullopt};
            entry.targetUpdates = RunReplay::targetUpdates(file.string());
            set.entries.push_back(entry);
        }
        for (const std::string& name : refused)
            out << "The level list names '" << EscapedText::of(name)
                << "' twice or outside its folder: it is left out" << std::endl;
    }
    std::vector<std::filesystem::path> own;
    std::error_code error;
    // A folder that cannot be opened gives the end iterator, so the player simply has no levels of
    // their own.
    if (!playersFolder.empty())
        for (std::filesystem::directory_iterator file(playersFolder, error), end; !error && file != end;
             file.increment(error))
            if (file->path().extension() == ".txt" && isRegularFile(file->path()))
                own.push_back(file->path());
    // Directory iteration has no set order, so without this the indexes could differ between
    // reads.
    std::sort(own.begin(), own.end(), [](const std::filesystem::path& a, const std::filesystem::path& b) {
        return namedBefore(a.filename().string(), b.filename().string());
    });
    for (const std::filesystem::path& file : own)
        set.entries.push_back({shownName(file), file.string(), Kind::Players, std::nullopt});
    if (!userLevel.empty() && isRegularFile(userLevel))
        set.entries.push_back({"Your level (--user-level)", userLevel, Kind::UserLevel, std::nullopt});
    return set;
}

std::optional<std::size_t> LevelSet::next(std::size_t index) const
{
    // Adding to the index, not subtracting from the size, keeps an empty set from wrapping around.
    if (index + 1 >= entries.size())
        return std::nullopt;
    return index + 1;
}

std::optional<std::size_t> LevelSet::find(const std::string& file) const
{
    const std::string wanted = fullPath(file);
    for (std::size_t index = 0; index < entries.size(); ++index)
        if (fullPath(entries[index].file) == wanted)
            return index;
    return std::nullopt;
}

std::string LevelSet::playersFolder()
{
    const std::string data = UserLevel::folder();
    // An empty folder stays empty; appending to it would name "/levels" at the root.
    return data.empty() ? data : data + "/levels";
}

std::string LevelSet::prepare(const std::string& playersFolder)
{
    // The folder above, quillhop, holds the --user-level level too and is left as the user has it.
    return GuardedFile::prepareFolder(playersFolder, 1);
}

std::string LevelSet::newLevelFile(const std::string& playersFolder)
{
    std::error_code error;
    for (int number = 1;; ++number) {
        const std::filesystem::path file = std::filesystem::path(playersFolder) / ("Level " + std::to_string(number) + ".txt");
        // The link itself is examined, so a dangling link also counts as taken. Gaps are filled:
        // with 1 and 3 present, the answer is 2. Nothing is created here, so the name stays free
        // until a save.
        if (!std::filesystem::exists(std::filesystem::symlink_status(file, error)))
            return file.string();
    }
}

LevelSet::Progress LevelSet::progress(const Entry& entry, const RecordBook& records)
{
    Progress progress;
    Level level;
    // Read as the game reads a level it keeps files for, saying nothing: the select says what it shows.
    if (!level.load(GuardedFile::openNamed(entry.file), entry.file))
        return progress;
    const std::string path = fullPath(entry.file);
    const std::uint64_t digest = LevelDigest::of(level);
    std::ostringstream unsaid;
    if (const std::optional<BestRun> best = records.read(path, digest, unsaid))
        progress.bestUpdates = best->run.updates();
    progress.gems = LevelThings(level).gems();
    // A level without gems leaves bestGems empty, which differs from a best of 0.
    if (progress.gems > 0)
        progress.bestGems = records.readGems(path, digest, unsaid);
    return progress;
}

std::string LevelSet::fullPath(const std::string& file)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    if (error)
        return file;
    // Resolves links in the part of the path that exists and only tidies the rest, so a level not
    // saved yet gets a name too.
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
    return (error ? absolute : canonical).string();
}
