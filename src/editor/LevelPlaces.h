#pragma once

#include <string>
#include <vector>

// The folders the level dialogs offer, and the levels and tilesets in them:
// to open, the current folder, the user's own levels folder and the
// bundled levels; to save or make a level, the level's own folder first;
// for a tileset, the pictures beside the level and the installed ones.
class LevelPlaces {
public:
    struct Place {
        std::string name;   // as a dialog names it: "this folder", "your levels", "bundled"
        std::string folder; // "." for the current folder
    };
    struct File {
        std::string label; // the file's name and where it is
        std::string path;  // as the game opens it
        std::string name;  // the file's own name
    };

    // `levelFile` is the open level's; `userLevels` and `bundled` may be
    // empty (none can be had, the game is not installed).
    LevelPlaces(std::string levelFile, std::string userLevels, std::string bundled);

    std::vector<Place> toOpen() const;
    std::vector<Place> toSave() const;
    // The tilesets a level in `folder` may name: the pictures there (but the
    // game's own), then the installed ones it lacks, each by the name the
    // level's reader looks it up by.
    std::vector<File> tilesetsFor(const std::string& folder) const;
    // The level files of a place: files ending in ".txt" that begin with a
    // level's header, by name.
    static std::vector<File> levelsIn(const Place& place);
    // The folder the level file is in; "." for a bare name.
    static std::string folderOf(const std::string& file);

    // $XDG_DATA_HOME/quillhop/levels (as the XDG rules find it), made
    // private to the user where missing as the game's other folders are;
    // empty, with `refusal` saying why, when there is none to be had.
    static std::string userLevelsFolder(std::string& refusal);

private:
    std::string levelFile;
    std::string userLevels;
    std::string bundled;
};
