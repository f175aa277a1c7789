#pragma once

#include "framework/Announcer.h"
#include "recovery/BackgroundReplay.h"
#include "recovery/RecoveryChoice.h"
#include "recovery/RecoveryKeeper.h"
#include "recovery/RecoveryPlace.h"

#include <optional>
#include <string>
#include <vector>

class MyGame;

// What a start does with the unsaved edits an earlier run kept of its level,
// as the command line chose: it says that they are there (in a line and, for
// the first seconds, in the status line and a panel with buttons), opens
// them as one step (read on a thread, and put in place at the first update
// after), or drops them; then it keeps this run's edits until the run ends.
// It must go before the game it keeps the edits of, since it listens to the
// game's document.
class RecoveryPrompt {
public:
    explicit RecoveryPrompt(RecoveryChoice choice) : choice(choice) {}

    // Once the game has read its level, and again for each level it opens
    // later (which is offered its kept edits, whatever the command line
    // chose). A game that keeps no recoveries (no folder for them) gets nothing.
    void levelRead(MyGame& game);
    // At each of the game's updates: the recovered level, once read, and
    // what the keeping has come to say (a failure to keep, where the edits went).
    void update();
    // Returns once the edits --recover asked for are read and in place (or refused).
    void waitForRecovery();
    // The game leaves its level for another: its edits are kept as at the
    // end of a run, and the next level's, as an earlier run left them, are
    // offered. Edits that cannot be kept go with the level, and a line says so.
    void levelLeft(const MyGame& game);
    // Ends the run, after the loop: unsaved edits stay kept (and a line says
    // where), a level as it was read leaves nothing behind.
    void finish();

private:
    // The level's recovery places: the first, and those kept that no other game holds.
    struct Found {
        RecoveryPlace first;
        std::vector<RecoveryPlace> kept;
    };
    Found find() const;
    // What the three choices do with what was kept: offered (in a line, the
    // status line and the offer's panel), dropped, or read to be put in
    // place as one step (false when there was nothing to read).
    void offer(const Found& found);
    void discard(const Found& found);
    bool recover(const Found& found);
    // The offer's Recover, while the game runs.
    void recoverNow();
    // What Recover asked for, while its journal is read.
    struct Recovering {
        RecoveryPlace first;             // the level's first place, kept in when the read fails
        RecoveryPlace place;             // the one read
        std::vector<RecoveryPlace> kept; // every place offered, the one read first
        RecoveryPlace::State state;
        std::string when;
    };

    // What a line of edits not kept asks of a player who still has them.
    static constexpr const char* saveThem = "save them with Control+S";

    // The line of edits that could not be kept, why, and what becomes of them.
    void sayNotKept(const std::string& why, const char* then = saveThem) const;
    void finish(const char* thenIfNotKept);
    // The replay done: the level in place as one step, with its line, and its keeper.
    void putRecoveredInPlace();

    RecoveryChoice choice;
    std::string levelName; // as the command line named it, escaped for a line
    MyGame* game = nullptr;                  // once its level is read
    const LevelDocument* document = nullptr; // the game's, once its level is read
    Announcer* voice = nullptr;              // the game's, from then on
    std::optional<RecoveryKeeper> keeper;
    std::optional<Recovering> recovering;
    std::optional<BackgroundReplay> replay; // ends first, giving up a read not done
};
