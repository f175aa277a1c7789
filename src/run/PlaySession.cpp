#include "run/PlaySession.h"

#include "audio/SoundEffects.h"
#include "level/Level.h"
#include "objects/Player.h"

#include <cstdint>

namespace {
// A landing after a fall this fast (pixels per update) sounds; a step down does not.
constexpr float landingSpeed = 2;

bool isJumpPress(const sf::Event& event)
{
    return event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Space;
}
}

const sf::Vector2f PlaySession::fallbackStart(100, 100);

PlaySession::PlaySession(Player& player, Level& level, SoundEffects& sounds, std::ostream& out)
    : player(player), level(level), sounds(sounds), out(out), timedRun(level, out)
{
}

sf::Vector2f PlaySession::startPosition() const
{
    return timedRun.places().startPosition(player.getSize(), fallbackStart);
}

void PlaySession::putPlayerAtStart()
{
    player.setPosition(startPosition());
    player.setVelocity(sf::Vector2f(0, 0));
    timedRun.reset();
    if (putAtStartAction)
        putAtStartAction();
}

void PlaySession::handleEvent(const sf::Event& event)
{
    const bool jumps = isJumpPress(event);
    if (jumps)
        beginRunIfDue();
    const bool onGround = player.isOnGround();
    const bool airJumpLeft = !player.doubleJumpUsed;
    player.handleEvent(event);
    if (!jumps)
        return;
    timedRun.jumped();
    if (onGround)
        sounds.play(SoundEffect::Jump);
    else if (airJumpLeft && player.doubleJumpUsed)
        sounds.play(SoundEffect::AirJump);
}

void PlaySession::update()
{
    movePlayer();
    if (player.isOnGround())
        fallOutSaid.reset();
    if (!playerFellOut())
        return;
    putPlayerAtStart();
    // A level with nothing to stand on (an empty one) would say it every
    // second for as long as it is played: said again once the player has
    // stood on something, or the level has changed.
    if (fallOutSaid == timedRun.places().edits())
        return;
    fallOutSaid = timedRun.places().edits();
    out << "Fell out of the level: back to the start" << std::endl;
    sounds.play(SoundEffect::FallOut);
}

void PlaySession::beginRunIfDue()
{
    if (timedRun.state() == LevelRun::State::Finished)
        putPlayerAtStart();
    if (timedRun.state() == LevelRun::State::Waiting)
        timedRun.start(player);
}

void PlaySession::movePlayer()
{
    // Read once and handed to the player as they are: what it moved by is what the run keeps.
    held = HeldKeys::now();
    if (timedRun.keysStartRun(held.left(), held.right(), held.down()))
        beginRunIfDue();
    // A finished run holds the player at the goal until the next one starts.
    if (timedRun.state() == LevelRun::State::Finished)
        return;
    const bool falling = !player.isOnGround();
    const float speed = player.getVelocity().y;
    player.useController(held);
    player.update(level);
    if (falling && player.isOnGround() && speed >= landingSpeed)
        sounds.play(SoundEffect::Land);
    timedRun.played(RunInput{held.left(), held.right(), held.down(), 0, player.movedInLastUpdate()}, level);
    if (timedRun.finishIfAtGoal(player, level))
        sounds.play(SoundEffect::Goal);
}

bool PlaySession::playerFellOut() const
{
    const float levelBottom = static_cast<float>(static_cast<std::int64_t>(level.height) * Level::tileSize);
    return player.getBounds().top - levelBottom > fallOutDistance;
}
