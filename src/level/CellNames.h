#pragma once

#include <array>
#include <optional>
#include <string_view>

// The names of the cells that mean more to a run than their flags say: a
// run ends where the player touches a goal, the player starts at the first
// start cell, and the things of a level act on the player that touches them.
// The brushes that paint them and the run that reads them both take the
// names from here; a cell is one of them by its name alone.
struct CellNames {
    static constexpr const char* goal = "Flag";
    static constexpr const char* start = "Start";

    // The things a level holds besides its ground and its places.
    enum class Thing {
        Spikes,     // hurts the player that touches it
        Gem,        // taken by the player that touches it, for the rest of the run
        Checkpoint, // where a hurt or fallen player comes back, once touched
        Walker,     // an enemy walking from its cell: stomped from above, it hurts from anywhere else
        Spring,     // throws the player that lands on it high up
    };
    struct ThingName {
        Thing thing;
        const char* name;
    };
    static constexpr std::array<ThingName, 5> things = {{
        {Thing::Spikes, "Spikes"},
        {Thing::Gem, "Gem"},
        {Thing::Checkpoint, "Checkpoint"},
        {Thing::Walker, "Walker"},
        {Thing::Spring, "Spring"},
    }};

    static constexpr const char* nameOf(Thing thing) { return things[static_cast<std::size_t>(thing)].name; }
    // The thing a cell of this name is; nothing for any other name.
    static constexpr std::optional<Thing> thingNamed(std::string_view name)
    {
        // Asked of every cell of a level as it is read: the first letter turns most names away.
        if (name.empty())
            return std::nullopt;
        for (const ThingName& known : things)
            if (name[0] == known.name[0] && name == known.name)
                return known.thing;
        return std::nullopt;
    }
};
