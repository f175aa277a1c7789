/*
 * Plays a recorded run again, one input an update, on a player and things of its own. replay()
 * sets both to the run's start, and step() then feeds the inputs through play(), which also serves
 * callers with a player of their own.
 */
#include "run/Ghost.h"

#include "run/HeldKeys.h"

void Ghost::lookLike(const Player& look)
{
    player = look;
    // After the copy, which would overwrite the colour.
    player.sprite.setColor(sf::Color(255, 255, 255, alpha));
}

void Ghost::replay(const RunRecording& run, const LevelThings& startThings, sf::Vector2f start)
{
    recording = run;
    things.emplace(startThings);
    things->reset(start);
    recording.start.applyTo(player);
    // A run without inputs never starts moving, so step() never indexes an empty list.
    next = recording.inputs.empty() ? -1 : 0;
}

void Ghost::stop()
{
    next = -1;
}

void Ghost::step(Level& level, sf::Vector2f start)
{
    if (!moving())
        return;
    play(player, *things, level, recording.inputs[static_cast<std::size_t>(next)], start);
    // With three updates, inputs 0, 1 and 2 are played and `next` reaching 3 stops the replay.
    if (++next >= recording.updates())
        stop();
}

void Ghost::play(Player& player, Level& level, const RunInput& input)
{
    for (int jump = 0; jump < input.jumps; ++jump)
        player.jump();
    // The recorded keys for this update only: whatever the player read before, it reads after.
    const HeldKeys recorded = HeldKeys::recorded(input);
    const Controller& own = player.controller();
    player.useController(recorded);
    player.update(level);
    // `recorded` ends with this call, so the player must not leave with it as its controller.
    player.useController(own);
}

LevelThings::Events Ghost::play(
    Player& player, LevelThings& things, Level& level, const RunInput& input, sf::Vector2f start)
{
    play(player, level, input);
    return things.update(player, level, input.moves, start);
}

void Ghost::draw(sf::RenderTarget& target)
{
    if (moving())
        player.draw(&target);
}
