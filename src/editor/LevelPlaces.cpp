/*
 * Finds the folders the level dialogs offer and lists the levels and tilesets in them, read from
 * the disk afresh at each listing. The three folders given at construction become candidate lists,
 * from which once drops the empty and the repeated, keeping the first of each. The listings go
 * through filesIn, which walks one folder, keeps what a predicate takes and sorts the names. A
 * folder that cannot be read gives a shorter or empty list, not an error.
 */
#include "editor/LevelPlaces.h"

#include "framework/GuardedFile.h"
#include "framework/XdgFolder.h"
#include "level/TextNumber.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {
// Pictures of the game's own that lie beside a level but picture no tiles.
bool isTheGamesOwnPicture(const std::string& name)
{
    // rfind from position 0 can match only at the start, so "icon.png" and "icons-big.png" are
    // both left out, while "my-icon.png" is not.
    return name == "player.png" || name == "font.png" || name.rfind("icon", 0) == 0;
}

bool endsWith(const std::string& text, const std::string& end)
{
    // The size test comes first: without it the subtraction would wrap around for a text shorter
    // than the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// One name for a folder however it is written, to offer it once.
std::string sameFolder(const std::string& folder)
{
    std::error_code error;
    // weakly_canonical resolves links and dots in the part of the path that exists, so a folder
    // not made yet can still be compared; on an error the spelling itself is compared.
    const fs::path canonical = fs::weakly_canonical(fs::absolute(folder, error), error);
    return error ? folder : canonical.string();
}

// Whether the file begins as a level file does: a header of two numbers.
bool looksLikeALevel(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string header(64, '\0');
    in.read(header.data(), static_cast<std::streamsize>(header.size()));
    header.resize(static_cast<std::size_t>(in.gcount()));
    const std::size_t end = header.find('\n');
    // 64 bytes without a line end are too long for a header; a shorter file without one is taken
    // whole, since substr up to npos keeps everything. "20,15" then splits at index 2 into "20"
    // and "15".
    if (end == std::string::npos && header.size() == 64)
        return false;
    header = header.substr(0, end);
    const std::size_t comma = header.find(',');
    return comma != std::string::npos && textToInt(header.substr(0, comma)) && textToInt(header.substr(comma + 1));
}

// The regular files of a folder, by name, that `keep` takes.
template <typename Keep>
std::vector<std::string> filesIn(const std::string& folder, Keep keep)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        // The type has an error of its own: it skips this entry, where one in the loop's error
        // would end the walk.
        std::error_code typeError;
        if (entry->is_regular_file(typeError) && keep(entry->path()))
            names.push_back(entry->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string pathIn(const std::string& folder, const std::string& name)
{
    return folder == "." ? name : (fs::path(folder) / name).string();
}

template <typename Places>
std::vector<LevelPlaces::Place> once(Places places)
{
    std::vector<LevelPlaces::Place> kept;
    std::set<std::string> seen;
    for (const LevelPlaces::Place& place : places)
        if (!place.folder.empty() && seen.insert(sameFolder(place.folder)).second)
            kept.push_back(place);
    return kept;
}
}

LevelPlaces::LevelPlaces(std::string levelFile, std::string userLevels, std::string bundled)
    : levelFile(std::move(levelFile)), userLevels(std::move(userLevels)), bundled(std::move(bundled))
{
}

std::vector<LevelPlaces::Place> LevelPlaces::toOpen() const
{
    return once(std::vector<Place>{{"this folder", "."}, {"your levels", userLevels}, {"bundled", bundled}});
}

std::vector<LevelPlaces::Place> LevelPlaces::toSave() const
{
    // For a level named without a folder, folderOf gives ".", so the last entry repeats the first
    // and is dropped. The list is never empty, as folderOf never returns an empty text.
    return once(std::vector<Place>{
        {"the level's folder", folderOf(levelFile)}, {"your levels", userLevels}, {"this folder", "."}});
}

std::vector<LevelPlaces::File> LevelPlaces::tilesetsFor(const std::string& folder) const
{
    const auto isTileset = [](const fs::path& file) {
        const std::string name = file.filename().string();
        return endsWith(name, ".png") && !isTheGamesOwnPicture(name);
    };
    std::vector<File> tilesets;
    std::set<std::string> names;
    for (const std::string& name : filesIn(folder, isTileset)) {
        names.insert(name);
        tilesets.push_back({name + " (beside the level)", pathIn(folder, name), name});
    }
    // The reader looks a name up beside the level first: an installed
    // picture of a name found there is not the one it would read.
    if (!bundled.empty() && sameFolder(bundled) != sameFolder(folder))
        for (const std::string& name : filesIn(bundled, isTileset))
            if (names.insert(name).second)
                tilesets.push_back({name + " (installed)", pathIn(bundled, name), name});
    return tilesets;
}

std::vector<LevelPlaces::File> LevelPlaces::levelsIn(const Place& place)
{
    const auto isLevel = [](const fs::path& file) { return endsWith(file.filename().string(), ".txt") && looksLikeALevel(file); };
    std::vector<File> levels;
    for (const std::string& name : filesIn(place.folder, isLevel))
        levels.push_back({name + " (" + place.name + ")", pathIn(place.folder, name), name});
    return levels;
}

std::string LevelPlaces::folderOf(const std::string& file)
{
    const std::string parent = fs::path(file).parent_path().string();
    return parent.empty() ? "." : parent;
}

std::string LevelPlaces::userLevelsFolder(std::string& refusal)
{
    const std::string data = XdgFolder::data();
    if (data.empty()) {
        refusal = "set HOME or XDG_DATA_HOME for a folder to keep your levels in";
        return "";
    }
    const std::string folder = (fs::path(data) / "quillhop" / "levels").string();
    // The answer is the refusal itself: an empty one means the folder may be used, and clears what
    // the caller's string held before.
    refusal = GuardedFile::prepareFolder(folder, 2);
    return refusal.empty() ? folder : "";
}
