#include "app/RecoveryPrompt.h"

#include "game/MyGame.h"
#include "recovery/RecoveryJournal.h"
#include "recovery/RecoveryPlace.h"

#include <iostream>
#include <utility>

namespace {
// The command that opens the level again with `option`.
std::string command(const GameFiles& files, const std::string& option)
{
    return "quillhop " + option + files.levelArguments();
}
}

void RecoveryPrompt::levelRead(MyGame& game)
{
    const GameFiles& files = game.files;
    if (files.recoveries().empty())
        return;
    levelName = files.level();
    LevelDocument& document = game.document;
    const RecoveryPlace place = RecoveryPlace::of(files.level(), files.recoveries());
    const RecoveryPlace::State state = place.state();
    const std::string when = state == RecoveryPlace::State::None ? "" : RecoveryPlace::timeText(*place.keptAt());
    const std::string none = "No unsaved edits of " + levelName + " are kept";
    bool continuing = false;
    switch (choice) {
    case RecoveryChoice::Offer:
        if (state == RecoveryPlace::State::Fresh) {
            std::cout << "Unsaved edits of " << levelName << " from " << when << " are kept: \""
                      << command(files, "--recover") << "\" opens them, \"" << command(files, "--discard-recovery")
                      << "\" drops them, new edits replace them" << std::endl;
            game.showStartNote("unsaved edits kept: --recover");
        }
        break;
    case RecoveryChoice::Discard:
        if (state == RecoveryPlace::State::None) {
            std::cout << none << std::endl;
        } else if (place.remove()) {
            std::cout << "Dropped the unsaved edits of " << levelName << " from " << when << std::endl;
        } else {
            std::cout << "Could not drop the unsaved edits kept in '" << place.journal() << "'" << std::endl;
        }
        break;
    case RecoveryChoice::Recover: {
        if (state == RecoveryPlace::State::None) {
            std::cout << none << std::endl;
            break;
        }
        std::optional<RecoveryJournal::Replayed> replayed = RecoveryJournal::replay(place.base(), place.journal());
        if (!replayed) {
            std::cout << "Could not read the unsaved edits kept in '" << place.journal() << "'" << std::endl;
            break;
        }
        std::string line = "Recovered the unsaved edits of " + levelName + " from " + when;
        if (state == RecoveryPlace::State::Stale)
            line += ", kept before the level was last saved,";
        if (!replayed->complete)
            line += " but for the last of them, which could not be read,";
        line += ": Control+Z takes them back, Control+S saves them";
        // A journal read to its end goes on as it is; one cut short starts
        // again, with all that could be read as its first change.
        continuing = replayed->complete;
        if (continuing) {
            document.replaceCells(std::move(replayed->level), line);
        } else {
            keeper.emplace(place, document, false);
            document.replaceCells(std::move(replayed->level), line);
            return;
        }
        break;
    }
    }
    keeper.emplace(place, document, continuing);
}

void RecoveryPrompt::finish()
{
    if (!keeper)
        return;
    if (const std::optional<std::string> journal = keeper->finish())
        std::cout << "Unsaved edits of " << levelName << " kept in " << *journal << std::endl;
    keeper.reset();
}
