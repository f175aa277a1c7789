#include "app/RecoveryPrompt.h"

#include "framework/EscapedText.h"
#include "game/MyGame.h"
#include "recovery/RecoveryJournal.h"
#include "recovery/RecoveryPlace.h"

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
    voice = &game.announcer;
    const RecoveryPlace first = RecoveryPlace::of(files.level(), files.recoveries());
    // A place another game holds is that game's: not offered, opened or dropped here.
    std::vector<RecoveryPlace> kept;
    for (const RecoveryPlace& place : first.keptPlaces())
        if (!place.heldByAnotherGame())
            kept.push_back(place);
    if (first.heldByAnotherGame())
        voice->say("Another game keeps the unsaved edits of " + levelName + ": this one keeps its own beside them");
    const RecoveryPlace place = kept.empty() ? first : kept.front();
    const RecoveryPlace::State state = kept.empty() ? RecoveryPlace::State::None : place.state();
    const auto whenKept = [](const RecoveryPlace& at) { return RecoveryPlace::timeText(*at.keptAt()); };
    const std::string when = state == RecoveryPlace::State::None ? "" : whenKept(place);
    const std::string none = "No unsaved edits of " + levelName + " are kept";
    switch (choice) {
    case RecoveryChoice::Offer:
        if (state == RecoveryPlace::State::Fresh) {
            voice->say("Unsaved edits of " + levelName + " from " + when + " are kept: \"" + command(files, "--recover")
                + "\" opens them, \"" + command(files, "--discard-recovery") + "\" drops them, new edits replace them");
            game.showStartNote("unsaved edits kept: --recover");
        }
        break;
    case RecoveryChoice::Discard:
        if (kept.empty())
            voice->say(none);
        for (const RecoveryPlace& dropping : kept) {
            const std::string from = whenKept(dropping);
            if (dropping.remove())
                voice->say("Dropped the unsaved edits of " + levelName + " from " + from);
            else
                voice->say("Could not drop the unsaved edits kept in '" + EscapedText::of(dropping.journal()) + "'");
        }
        break;
    case RecoveryChoice::Recover: {
        if (state == RecoveryPlace::State::None) {
            voice->say(none);
            break;
        }
        std::string refusal;
        std::optional<RecoveryJournal::Replayed> replayed
            = RecoveryJournal::replay(place.base(), place.journal(), refusal);
        if (!replayed) {
            voice->say("Could not read the unsaved edits kept in '" + EscapedText::of(place.journal()) + "'\nReason: "
                + refusal);
            break;
        }
        std::string line = "Recovered the unsaved edits of " + levelName + " from " + when;
        if (state == RecoveryPlace::State::Stale)
            line += ", kept before the level was last saved,";
        if (!replayed->complete)
            line += " but for the last of them, which could not be read,";
        line += ": Control+Z takes them back, Control+S saves them";
        // The others wait for a later --recover, the newest first.
        for (std::size_t other = 1; other < kept.size(); ++other)
            line += "\nAlso kept: the unsaved edits of " + levelName + " from " + whenKept(kept[other]) + ", in '"
                + EscapedText::of(kept[other].journal()) + "'";
        // A journal read to its end goes on as it is; one cut short starts
        // again, with all that could be read as its first change.
        keeper.emplace(place, game.document, replayed->complete);
        game.document.replaceCells(std::move(replayed->level), line);
        return;
    }
    }
    keeper.emplace(first, game.document, false);
}

void RecoveryPrompt::update()
{
    if (!keeper)
        return;
    if (const std::optional<std::string> why = keeper->takeFailure())
        sayNotKept(*why);
    if (const std::optional<std::string> where = keeper->takeNotice())
        voice->say(*where);
}

void RecoveryPrompt::finish()
{
    if (!keeper)
        return;
    if (const std::optional<std::string> journal = keeper->finish())
        voice->say("Unsaved edits of " + levelName + " kept in " + EscapedText::of(*journal));
    else if (const std::string why = keeper->failure(); !why.empty() && document->isModified())
        sayNotKept(why);
    keeper.reset();
}

void RecoveryPrompt::sayNotKept(const std::string& why) const
{
    voice->say("Unsaved edits of " + levelName + " could NOT be kept: " + why + "; save them with Control+S");
}
