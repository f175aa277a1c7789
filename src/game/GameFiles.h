#pragma once

#include <string>
#include <utility>

// Where the game reads and writes its files. By default everything is in the
// current folder; a level file given on the command line
// brings its own folder for its tileset, and an installed game lends its
// pictures to a folder that lacks them.
class GameFiles {
public:
    // The default: Test.txt and its tileset in the current folder.
    explicit GameFiles(std::string installedData = "");
    // A level file of the user's choice; its tileset is looked up beside it.
    static GameFiles forLevel(const std::string& levelFile, std::string installedData);
    // The user's own level (UserLevel): a tileset the installed game has is
    // the installed one, else the one beside the level. An older install put
    // its pictures into the folder that is now the user's, and a stale copy
    // there must not stand in for the tileset installed since.
    static GameFiles forUserLevel(const std::string& levelFile, std::string installedData);

    // The same places for another level file, as forLevel (or, for one of
    // the player's own, forUserLevel) finds its tileset.
    GameFiles withLevel(const std::string& file, bool playersOwn) const;

    const std::string& level() const { return levelFile; }
    // Another level file, opened or made or saved as while the game runs:
    // from now on its tileset is looked up beside it, else the installed one.
    void openedLevel(const std::string& file);
    // Whether the level file was named (on the command line, or since).
    bool levelChosen() const { return chosenLevel; }
    // share/games/quillhop of an install, or empty.
    const std::string& installed() const { return installedData; }
    // Whether the level is the bundled one as the game opens it without
    // being told which: Test.txt of the current folder (where scripts/play
    // puts a copy of the bundled level), or the player's own copy of it
    // (--user-level). A level file named on the command line is not.
    bool isTheBundledLevel() const { return !chosenLevel || installedTilesetFirst; }
    // What Control+S prints once the level is saved.
    std::string savedMessage() const;
    // For an installed game started on the default level where there is no
    // Test.txt (plain `quillhop` from a terminal): the line that says how to
    // play. Empty otherwise.
    std::string howToPlayWithoutALevel() const;
    // The tileset a level names: beside the level file, else the installed one
    // (the other way round for the user's own level).
    std::string tileset(const std::string& name) const;
    // The name that a level saved as `otherLevel` finds this level's
    // tileset by (`name` here): `name` itself where it finds the same file
    // from there, or where there is no file to find; else the tileset's
    // path from the other level's folder, so that a Save As into another
    // folder keeps its tiles.
    std::string tilesetNameFrom(const std::string& otherLevel, const std::string& name) const;
    // One of the game's own pictures (the player, the font): in the current
    // folder, else the installed one.
    std::string picture(const std::string& name) const;
    // The file the settings are kept in; empty (the default) keeps none.
    const std::string& settings() const { return settingsFile; }
    void keepSettingsIn(std::string fileName) { settingsFile = std::move(fileName); }
    // The folder unsaved edits are kept in; empty (the default) keeps none.
    const std::string& recoveries() const { return recoveryFolder; }
    void keepRecoveriesIn(std::string folder) { recoveryFolder = std::move(folder); }
    // How the command line named the level (" LEVEL_FILE", " --user-level"
    // or nothing), for the lines that say which command opens it again.
    const std::string& levelArguments() const { return namedAs; }
    void levelNamedAs(std::string arguments) { namedAs = std::move(arguments); }

private:
    std::string levelFile = "Test.txt";
    bool chosenLevel = false;
    bool installedTilesetFirst = false;
    std::string installedData; // share/games/quillhop of an install, or empty
    std::string settingsFile;
    std::string recoveryFolder;
    std::string namedAs;
};
