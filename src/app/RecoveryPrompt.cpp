#include "app/RecoveryPrompt.h"

#include "framework/EscapedText.h"
#include "game/MyGame.h"
#include "recovery/RecoveryPlace.h"

#include <iostream>
#include <utility>
#include <vector>

namespace {
// The command that opens the level again with `option`.
std::string command(const GameFiles& files, const std::string& option)
{
    return "quillhop " + option + EscapedText::of(files.levelArguments());
}
}

void RecoveryPrompt::levelRead(MyGame& game)
{
    const GameFiles& files = game.files;
    if (files.recoveries().empty())
        return;
    levelName = EscapedText::of(files.level());
    document = &game.document;
    const RecoveryPlace first = RecoveryPlace::of(files.level(), files.recoveries());
    // A place another game holds is that game's: not offered, opened or dropped here.
    std::vector<RecoveryPlace> kept;
    for (const RecoveryPlace& place : first.keptPlaces())
        if (!place.heldByAnotherGame())
            kept.push_back(place);
    if (first.heldByAnotherGame())
        std::cout << "Another game keeps the unsaved edits of " << levelName << ": this one keeps its own beside them"
                  << std::endl;
    const RecoveryPlace place = kept.empty() ? first : kept.front();
    const RecoveryPlace::State state = kept.empty() ? RecoveryPlace::State::None : place.state();
    const auto whenKept = [](const RecoveryPlace& at) { return RecoveryPlace::timeText(*at.keptAt()); };
    const std::string when = state == RecoveryPlace::State::None ? "" : whenKept(place);
    const std::string none = "No unsaved edits of " + levelName + " are kept";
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
        if (kept.empty())
            std::cout << none << std::endl;
        for (const RecoveryPlace& dropping : kept) {
            const std::string from = whenKept(dropping);
            if (dropping.remove())
                std::cout << "Dropped the unsaved edits of " << levelName << " from " << from << std::endl;
            else
                std::cout << "Could not drop the unsaved edits kept in '" << EscapedText::of(dropping.journal()) << "'"
                          << std::endl;
        }
        break;
    case RecoveryChoice::Recover: {
        if (state == RecoveryPlace::State::None) {
            std::cout << none << std::endl;
            break;
        }
        // Read on a thread: a large journal would hold the first frame for seconds.
        recovering.emplace(Recovering{first, place, kept, state, when, game});
        replay.emplace(place.base(), place.journal());
        return;
    }
    }
    keeper.emplace(first, game.document, false);
}

void RecoveryPrompt::putRecoveredInPlace()
{
    BackgroundReplay::Outcome outcome = replay->take();
    replay.reset();
    const Recovering asked = *std::move(recovering);
    recovering.reset();
    MyGame& game = asked.game;
    if (!outcome.replayed) {
        std::cout << "Could not read the unsaved edits kept in '" << EscapedText::of(asked.place.journal()) << "'"
                  << std::endl
                  << "Reason: " << outcome.refusal << std::endl;
        keeper.emplace(asked.first, game.document, false);
        return;
    }
    std::string line = "Recovered the unsaved edits of " + levelName + " from " + asked.when;
    if (asked.state == RecoveryPlace::State::Stale)
        line += ", kept before the level was last saved";
    if (!outcome.replayed->complete)
        line += ", but for the last of them, which could not be read";
    line += ": Control+Z takes them back, Control+S saves them";
    // The others wait for a later --recover, the newest first.
    for (std::size_t other = 1; other < asked.kept.size(); ++other)
        line += "\nAlso kept: the unsaved edits of " + levelName + " from "
            + RecoveryPlace::timeText(*asked.kept[other].keptAt()) + ", in '"
            + EscapedText::of(asked.kept[other].journal()) + "'";
    // A journal read to its end goes on as it is; one cut short starts
    // again, with all that could be read as its first change.
    keeper.emplace(asked.place, game.document, outcome.replayed->complete);
    game.document.replaceCells(std::move(outcome.replayed->level), line);
}

void RecoveryPrompt::waitForRecovery()
{
    if (replay)
        putRecoveredInPlace();
}

void RecoveryPrompt::update()
{
    if (replay && replay->done())
        putRecoveredInPlace();
    if (!keeper)
        return;
    if (const std::optional<std::string> why = keeper->takeFailure())
        sayNotKept(*why);
    if (const std::optional<std::string> where = keeper->takeNotice())
        std::cout << *where << std::endl;
}

void RecoveryPrompt::finish()
{
    finish(saveThem);
}

void RecoveryPrompt::finish(const char* thenIfNotKept)
{
    // A replay not done by the close is given up: what was kept stays for the next --recover.
    replay.reset();
    recovering.reset();
    if (!keeper)
        return;
    if (const std::optional<std::string> journal = keeper->finish())
        std::cout << "Unsaved edits of " << levelName << " kept in " << EscapedText::of(*journal) << std::endl;
    else if (const std::string why = keeper->failure(); !why.empty() && document->isModified())
        sayNotKept(why, thenIfNotKept);
    keeper.reset();
}

void RecoveryPrompt::levelLeft(const MyGame& game)
{
    const char* const dropped = "leaving the level drops them";
    // Without a state folder nothing keeps them at all.
    if (!keeper && !replay && game.document.isModified()) {
        levelName = EscapedText::of(game.files.level());
        sayNotKept("there is no folder to keep them in (set HOME or XDG_STATE_HOME)", dropped);
    }
    finish(dropped);
    choice = RecoveryChoice::Offer;
}

void RecoveryPrompt::sayNotKept(const std::string& why, const char* then) const
{
    std::cout << "Unsaved edits of " << levelName << " could NOT be kept: " << why << "; " << then << std::endl;
}
