// The open palette stands the game still, so only input can change its
// picture, and only once: a key or a button going down, the wheel, or the
// pointer dragging the view; closed, every frame is a new picture.

#include "game/MyGameTestSupport.h"
#include "doubles/FakeInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

// SFML keeps the key's data in the same member for a press and a release, so changing the type is
// enough.
sf::Event keyRelease(sf::Keyboard::Key code)
{
    sf::Event event = keyPress(code);
    event.type = sf::Event::KeyReleased;
    return event;
}

// sf::Event is a union, so only the member that belongs to the type may be filled. Leaving and
// entering the window carry no data and stay zeroed; whatever is not a move or the wheel is taken
// as a button event.
sf::Event mouseEvent(sf::Event::EventType type, sf::Vector2i at, sf::Mouse::Button button = sf::Mouse::Middle)
{
    sf::Event event{};
    event.type = type;
    if (type == sf::Event::MouseMoved)
        event.mouseMove = sf::Event::MouseMoveEvent{at.x, at.y};
    else if (type == sf::Event::MouseWheelScrolled)
        event.mouseWheelScroll = sf::Event::MouseWheelScrollEvent{sf::Mouse::VerticalWheel, 1, at.x, at.y};
    else if (type != sf::Event::MouseLeft && type != sf::Event::MouseEntered)
        event.mouseButton = sf::Event::MouseButtonEvent{button, at.x, at.y};
    return event;
}

// A level larger than the window, so that dragging moves the view.
class MyGameStillPictureTest : public GameInTempDir {
protected:
    // The grid of 100 x 100 cells is 3200 pixels each way. One update runs here, so that the tests
    // do not begin with the game's first frame.
    void SetUp() override
    {
        GameInTempDir::SetUp();
        CaptureStdout(); // no player picture in the test folder
        game.initialize();
        setUpLevel(game, [](Level& level) { level.newLevel(100, 100); });
        game.update();
        GetCapturedStdout();
    }

    // The update belongs to it: pictureChanged is asked about the frame that follows the event,
    // not about the event alone.
    void handle(const sf::Event& event)
    {
        CaptureStdout();
        game.handleEvent(event);
        game.update();
        GetCapturedStdout();
    }

    FakeInput input;
};

TEST_F(MyGameStillPictureTest, WithThePaletteClosedEveryFrameIsANewPicture)
{
    for (int frame = 0; frame < 3; ++frame) {
        game.update();
        EXPECT_TRUE(game.pictureChanged()) << "frame " << frame;
    }
}

TEST_F(MyGameStillPictureTest, WithThePaletteOpenOnlyInputChangesThePictureOnce)
{
    handle(keyPress(sf::Keyboard::Tab));
    ASSERT_TRUE(game.editor.paletteOpen);
    EXPECT_TRUE(game.pictureChanged()) << "the Tab that opened the palette";
    // A second update without an event shows that the change counted for one frame only.
    game.update();
    EXPECT_FALSE(game.pictureChanged()) << "nothing since";

    struct Case {
        const char* what;
        sf::Event event;
        bool changes;
    };
    // The order matters, since each case goes on from the state the last one left. The middle
    // button goes down at 300,200, so the move to 250,150 drags the view by 50 pixels each way;
    // after its release the same kind of move changes nothing.
    const std::vector<Case> cases = {
        {"a key", keyPress(sf::Keyboard::Num2), true},
        {"letting the key go", keyRelease(sf::Keyboard::Num2), false},
        {"a click", mouseEvent(sf::Event::MouseButtonPressed, {100, 100}, sf::Mouse::Left), true},
        {"letting the button go", mouseEvent(sf::Event::MouseButtonReleased, {100, 100}, sf::Mouse::Left), false},
        {"the pointer leaving the window", mouseEvent(sf::Event::MouseLeft, {}), false},
        {"the pointer coming back", mouseEvent(sf::Event::MouseEntered, {}), false},
        {"the pointer moving", mouseEvent(sf::Event::MouseMoved, {300, 200}), false},
        {"the middle button going down", mouseEvent(sf::Event::MouseButtonPressed, {300, 200}), true},
        {"the pointer dragging the view", mouseEvent(sf::Event::MouseMoved, {250, 150}), true},
        {"the middle button going up", mouseEvent(sf::Event::MouseButtonReleased, {250, 150}), false},
        {"the pointer moving after the drag", mouseEvent(sf::Event::MouseMoved, {200, 100}), false},
        {"the wheel", mouseEvent(sf::Event::MouseWheelScrolled, {200, 100}), true},
    };
    for (const Case& c : cases) {
        handle(c.event);
        EXPECT_EQ(game.pictureChanged(), c.changes) << c.what;
        // An update with no event follows each case, so a change that lasted longer than its frame
        // would show up here and not in the next case.
        game.update();
        EXPECT_FALSE(game.pictureChanged()) << "the frame after " << c.what;
    }

    handle(keyPress(sf::Keyboard::Tab));
    ASSERT_FALSE(game.editor.paletteOpen);
    for (int frame = 0; frame < 3; ++frame) {
        // No event is sent in this loop: with the palette closed, the updates alone must make each
        // picture new.
        game.update();
        EXPECT_TRUE(game.pictureChanged()) << "closed again, frame " << frame;
    }
}

}
