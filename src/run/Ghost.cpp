#include "run/Ghost.h"

#include "run/HeldKeys.h"

void Ghost::lookLike(const Player& look)
{
    player = look;
    player.sprite.setColor(sf::Color(255, 255, 255, alpha));
}

void Ghost::replay(const RunRecording& run)
{
    recording = run;
    recording.start.applyTo(player);
    // A ghost the user had stepping would otherwise stay so: step mode comes from the recording.
    player.stepMode = false;
    next = recording.inputs.empty() ? -1 : 0;
}

void Ghost::stop()
{
    next = -1;
}

void Ghost::step(Level& level)
{
    if (!moving())
        return;
    play(player, level, recording.inputs[static_cast<std::size_t>(next)]);
    if (++next >= recording.updates())
        stop();
}

void Ghost::play(Player& player, Level& level, const RunInput& input)
{
    for (int jump = 0; jump < input.jumps; ++jump)
        player.jump();
    // Step mode is one flag shared by every moving object (the step key's
    // last state): this update must neither read nor change the player's.
    const bool stepKeyWasDown = SolidObject::stepKeyWasDown;
    player.stepMode = !input.moves;
    const HeldKeys keys(input.left, input.right, input.down, false);
    {
        const InputInPlace replayed(keys);
        player.update(level);
    }
    SolidObject::stepKeyWasDown = stepKeyWasDown;
}

void Ghost::draw(sf::RenderTarget& target)
{
    if (moving())
        player.draw(&target);
}
