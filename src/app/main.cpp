#include "app/CommandLine.h"
#include "app/RecoveryPrompt.h"
#include "framework/DataFolder.h"
#include "framework/EscapedText.h"
#include "framework/StandardStreams.h"
#include "framework/StopSignals.h"
#include "framework/XdgFolder.h"
#include "game/LevelSet.h"
#include "game/MyGame.h"
#include "game/UserLevel.h"

#include <filesystem>
#include <iostream>
#include <malloc.h>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // A few malloc arenas for all the threads: by default each of Mesa's
    // thirty renderer threads and each of the level reader's gets one, which
    // reserves 64 MB of address space apiece (2 GB at idle on 15 cores) and
    // ends the game at its start under a limit of the address space.
    mallopt(M_ARENA_MAX, 4);
    // Before anything is opened or printed.
    StandardStreams::prepare();
    StandardStreams::escapeLibraryErrors();
    const CommandLine command = CommandLine::parse(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    switch (command.action) {
    case CommandLine::Action::Help:
        std::cout << CommandLine::usage();
        return 0;
    case CommandLine::Action::Version:
        std::cout << CommandLine::version();
        return 0;
    case CommandLine::Action::Misuse:
        std::cerr << "quillhop: " << EscapedText::of(command.problem) << "\n\n" << CommandLine::usage();
        return 2;
    case CommandLine::Action::Play:
        break;
    }

    MyGame game;
    const std::string installed = DataFolder::installed();
    game.files = GameFiles(installed);
    if (command.levels) {
        const std::string players = LevelSet::playersFolder();
        if (players.empty()) {
            std::cerr << "quillhop: set HOME or XDG_DATA_HOME for a folder to keep your levels in" << std::endl;
            return 1;
        }
        // Beside the game's pictures: the current folder's list, else the
        // installed one; its folder lends its pictures to the levels played.
        const std::string bundled = std::filesystem::exists(LevelSet::listName) || installed.empty() ? "." : installed;
        game.files = GameFiles(bundled);
        game.playThroughLevels({bundled, players, UserLevel::folder() + "/Test.txt"});
    } else if (command.userLevel) {
        const std::string folder = UserLevel::folder();
        if (folder.empty()) {
            std::cerr << "quillhop: set HOME or XDG_DATA_HOME for a folder to keep your level in" << std::endl;
            return 1;
        }
        game.files = GameFiles::forUserLevel(UserLevel::prepare(folder, installed + "/Test.txt"), installed);
        game.files.levelNamedAs(" --user-level");
    } else if (!command.levelFile.empty()) {
        game.files = GameFiles::forLevel(command.levelFile, installed);
        game.files.levelNamedAs(" " + command.levelFile);
    }
    if (const std::string state = XdgFolder::state(); !state.empty())
        game.files.keepRecoveriesIn(state + "/quillhop");
    if (const std::string config = XdgFolder::config(); !config.empty())
        game.files.keepSettingsIn(config + "/quillhop/settings");
    // Beside other files the game keeps there, in a folder of their own.
    if (const std::string state = XdgFolder::state(); !state.empty())
        game.keepRecordsIn(state + "/quillhop/records");
    game.startSound(command.muted);
    // Made after the game, so that it stops keeping edits before the game goes.
    RecoveryPrompt recovery(command.kept);
    game.levelRead = [&game, &recovery] { recovery.levelRead(game); };
    game.updated = [&recovery] { recovery.update(); };
    game.leavingLevel = [&game, &recovery] { recovery.levelLeft(game); };
    StopSignals::install();
    game.run(game.windowMode(), game.windowTitle());
    // A save still being written is finished, and said, before the edits' keeping ends.
    game.document.finishWork();
    recovery.finish();
    StopSignals::endAsAsked();
    return 0;
}
