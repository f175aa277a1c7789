#include "app/RecoveryPrompt.h"

#include "framework/EscapedText.h"
#include "game/MyGame.h"

#include <utility>

namespace {
// The command that opens the level again with `option`.
std::string command(const GameFiles& files, const std::string& option)
{
    return "quillhop " + option + EscapedText::of(files.levelArguments());
}

std::string whenKept(const RecoveryPlace& at)
{
    return RecoveryPlace::timeText(*at.keptAt());
}
}

RecoveryPrompt::Found RecoveryPrompt::find() const
{
    Found found{RecoveryPlace::of(game->files.level(), game->files.recoveries()), {}};
    // A place another game holds is that game's: not offered, opened or dropped here.
    for (const RecoveryPlace& place : found.first.keptPlaces())
        if (!place.heldByAnotherGame())
            found.kept.push_back(place);
    return found;
}

void RecoveryPrompt::levelRead(MyGame& started)
{
    const GameFiles& files = started.files;
    // Said through the game's announcer from the start: a game that keeps
    // no recoveries still says so of the edits its level leaves behind.
    voice = &started.announcer;
    if (files.recoveries().empty())
        return;
    game = &started;
    levelName = EscapedText::of(files.level());
    document = &started.document;
    const Found found = find();
    if (found.first.heldByAnotherGame())
        voice->say("Another game keeps the unsaved edits of " + levelName + ": this one keeps its own beside them");
    // A level opened later is offered what was kept of it, as a plain start is.
    const RecoveryChoice chosen = std::exchange(choice, RecoveryChoice::Offer);
    switch (chosen) {
    case RecoveryChoice::Offer:
        offer(found);
        break;
    case RecoveryChoice::Discard:
        discard(found);
        break;
    case RecoveryChoice::Recover:
        if (recover(found))
            return;
        break;
    }
    keeper.emplace(found.first, started.document, false);
}

void RecoveryPrompt::offer(const Found& found)
{
    if (found.kept.empty() || found.kept.front().state() != RecoveryPlace::State::Fresh)
        return;
    const GameFiles& files = game->files;
    const std::string when = whenKept(found.kept.front());
    voice->say("Unsaved edits of " + levelName + " from " + when + " are kept: \"" + command(files, "--recover")
        + "\" opens them, \"" + command(files, "--discard-recovery") + "\" drops them, new edits replace them");
    game->showStartNote("unsaved edits kept: --recover");
    game->offer("Unsaved edits of " + levelName + " from " + when + " are kept.",
        {{"Recover", [this] { recoverNow(); }}, {"Discard", [this] { discard(find()); }}, {"Not now", [] {}}});
}

void RecoveryPrompt::discard(const Found& found)
{
    if (found.kept.empty())
        voice->say("No unsaved edits of " + levelName + " are kept");
    for (const RecoveryPlace& dropping : found.kept) {
        const std::string from = whenKept(dropping);
        if (dropping.remove())
            voice->say("Dropped the unsaved edits of " + levelName + " from " + from);
        else
            voice->say("Could not drop the unsaved edits kept in '" + EscapedText::of(dropping.journal()) + "'");
    }
}

bool RecoveryPrompt::recover(const Found& found)
{
    const RecoveryPlace::State state = found.kept.empty() ? RecoveryPlace::State::None : found.kept.front().state();
    if (state == RecoveryPlace::State::None) {
        voice->say("No unsaved edits of " + levelName + " are kept");
        return false;
    }
    const RecoveryPlace& place = found.kept.front();
    // Read on a thread: a large journal would hold the game's frames for seconds.
    recovering.emplace(Recovering{found.first, place, found.kept, state, whenKept(place)});
    replay.emplace(place.base(), place.journal());
    return true;
}

void RecoveryPrompt::putRecoveredInPlace()
{
    BackgroundReplay::Outcome outcome = replay->take();
    replay.reset();
    const Recovering asked = *std::move(recovering);
    recovering.reset();
    if (!outcome.replayed) {
        voice->say("Could not read the unsaved edits kept in '" + EscapedText::of(asked.place.journal())
            + "'\nReason: " + outcome.refusal);
        keeper.emplace(asked.first, game->document, false);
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
        line += "\nAlso kept: the unsaved edits of " + levelName + " from " + whenKept(asked.kept[other]) + ", in '"
            + EscapedText::of(asked.kept[other].journal()) + "'";
    // A journal read to its end goes on as it is; one cut short starts
    // again, with all that could be read as its first change.
    keeper.emplace(asked.place, game->document, outcome.replayed->complete);
    game->document.replaceCells(std::move(outcome.replayed->level), line);
}

void RecoveryPrompt::waitForRecovery()
{
    if (replay)
        putRecoveredInPlace();
}

void RecoveryPrompt::recoverNow()
{
    // The keeper of the level as read goes: it has kept nothing yet, or the
    // offer would be gone; the recovered level comes with a keeper of its own.
    keeper.reset();
    if (!recover(find()))
        keeper.emplace(find().first, game->document, false);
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
        voice->say(*where);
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
        voice->say("Unsaved edits of " + levelName + " kept in " + EscapedText::of(*journal));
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
    voice->say("Unsaved edits of " + levelName + " could NOT be kept: " + why + "; " + then);
}
