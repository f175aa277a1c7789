#include "run/PlaySession.h"

#include "audio/SoundEffects.h"
#include "editor/CellText.h"
#include "level/Level.h"
#include "objects/Player.h"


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
    timedRun.things().reset(startPosition());
    if (putAtStartAction)
        putAtStartAction();
}

void PlaySession::showRoute(const RunRecording& found)
{
    route.lookLike(player);
    shownRoute = found;
    editsAtRoute = timedRun.places().edits();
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
    // The route's level is the one it was found on; edited, it would go elsewhere.
    if (shownRoute && timedRun.places().edits() != editsAtRoute) {
        shownRoute.reset();
        route.stop();
    }
    if (shownRoute && !route.moving())
        route.replay(*shownRoute, timedRun.things(), startPosition());
    route.step(level, startPosition());
    movePlayer();
    if (player.isOnGround())
        fallOutSaid.reset();
    if (!playerFellOut())
        return;
    putPlayerAtStart();
    if (!fallOutToBeSaid())
        return;
    out << "Fell out of the level: back to the start" << std::endl;
    sounds.play(SoundEffect::FallOut);
}

bool PlaySession::fallOutToBeSaid()
{
    // A level with nothing to stand on (an empty one, or a checkpoint over a
    // pit) would say it every second for as long as it is played: said again
    // once the player has stood on something, or the level has changed.
    if (fallOutSaid == timedRun.places().edits())
        return false;
    fallOutSaid = timedRun.places().edits();
    return true;
}

void PlaySession::beginRunIfDue()
{
    if (timedRun.state() == LevelRun::State::Finished)
        putPlayerAtStart();
    if (timedRun.state() == LevelRun::State::Waiting)
        timedRun.start(player, startPosition());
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
    const bool landed = falling && player.isOnGround() && speed >= landingSpeed;
    // The things are the run's: before it starts they stand as the level has them.
    LevelThings::Events met;
    if (timedRun.state() == LevelRun::State::Running)
        met = timedRun.things().update(player, level, player.movedInLastUpdate(), startPosition());
    // A landing on a spring sounds as the spring.
    if (landed && !met.spring)
        sounds.play(SoundEffect::Land);
    tell(met);
    timedRun.played(RunInput{held.left(), held.right(), held.down(), 0, player.movedInLastUpdate()}, level);
    if (timedRun.finishIfAtGoal(player, level))
        sounds.play(SoundEffect::Goal);
}

void PlaySession::tell(const LevelThings::Events& events)
{
    if (!events.any())
        return;
    if (events.checkpoint) {
        out << "Checkpoint reached at: " << CellText::cell(*events.checkpoint) << std::endl;
        sounds.play(SoundEffect::Checkpoint);
    }
    if (events.gem)
        sounds.play(SoundEffect::Gem);
    const char* const backTo = timedRun.things().checkpoint() ? "checkpoint" : "start";
    if (events.hurt) {
        out << "Hurt: back to the " << backTo << std::endl;
        sounds.play(SoundEffect::Hurt);
    }
    if (events.stomp)
        sounds.play(SoundEffect::Stomp);
    if (events.spring)
        sounds.play(SoundEffect::Spring);
    if (events.fellToCheckpoint && fallOutToBeSaid()) {
        out << "Fell out of the level: back to the checkpoint" << std::endl;
        sounds.play(SoundEffect::FallOut);
    }
    // The player is somewhere else now: the camera follows it again.
    if ((events.hurt || events.fellToCheckpoint) && putAtStartAction)
        putAtStartAction();
}

bool PlaySession::playerFellOut() const
{
    return LevelThings::fellOut(player.getBounds(), level);
}
