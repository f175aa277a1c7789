/*
 * Feeds SFML events to ImGuiInput and checks in which ImGui frame each press, letter or click
 * shows up. ImGui sees a key or button only as it stands at each frame, so a press and release
 * applied together would vanish; ImGuiInput therefore queues events and spreads them over frames.
 * The fixture's feed fills that queue, and frame hands ImGui its next share before looking at the
 * result. Tests run several frames after feeding, enough to empty the queue.
 */
#include "framework/ImGuiInput.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

namespace {
using Key = sf::Keyboard;

// The four false values are the modifier flags, which stay false even when the key itself is
// Shift.
sf::Event keyEvent(Key::Key code, bool down)
{
    sf::Event event;
    event.type = down ? sf::Event::KeyPressed : sf::Event::KeyReleased;
    event.key = {code, false, false, false, false};
    return event;
}

sf::Event press(Key::Key code) { return keyEvent(code, true); }
sf::Event release(Key::Key code) { return keyEvent(code, false); }

// Meant for plain ASCII, where the char's value is also its Unicode code point.
sf::Event text(char c)
{
    sf::Event event;
    event.type = sf::Event::TextEntered;
    event.text.unicode = static_cast<sf::Uint32>(c);
    return event;
}

sf::Event button(bool down, int x, int y)
{
    sf::Event event;
    event.type = down ? sf::Event::MouseButtonPressed : sf::Event::MouseButtonReleased;
    event.mouseButton = {sf::Mouse::Left, x, y};
    return event;
}

// ImGui's frames without a window: what each frame shows of the input.
class ImGuiInputTest : public ::testing::Test {
protected:
    // Sets up the least that NewFrame needs without a window or renderer: a display size, a
    // positive time step and a built font atlas. Each test gets its own context and its own
    // ImGuiInput, so nothing held or queued passes between tests.
    void SetUp() override
    {
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // Keeps ImGui from loading or writing its settings file, which would tie the tests to the
        // working directory.
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(640, 480);
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        // Called only because it builds the atlas, without which NewFrame asserts; the pixels are
        // not used.
        io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
        ImGuiInput::mapKeys(io);
    }

    void TearDown() override { ImGui::DestroyContext(context); }

    void feed(const std::vector<sf::Event>& events)
    {
        for (const sf::Event& event : events)
            input.feed(event);
    }

    // One frame; `look` reads what ImGui makes of its input in it.
    template <typename Look>
    void frame(Look look)
    {
        // Input goes in before NewFrame, which works out from it what was just pressed, clicked or
        // released. The look must come before EndFrame, which empties the typed characters.
        input.applyTo(ImGui::GetIO());
        ImGui::NewFrame();
        look();
        ImGui::EndFrame();
    }

    // The frames in which ImGui saw `key` pressed, of as many as the queue takes and some more.
    int pressesOf(Key::Key key)
    {
        // With repeat off, a held key counts only in the frame it goes down. The longest case has
        // six events, so twelve frames leave spare ones in which a surplus press would show.
        int presses = 0;
        for (int i = 0; i < 12; ++i)
            frame([&] { presses += ImGui::IsKeyPressed(key, false) ? 1 : 0; });
        return presses;
    }

    ImGuiContext* context = nullptr;
    ImGuiInput input;
};

TEST_F(ImGuiInputTest, EveryPressSentIsOnePressSeenHoweverTheEventsCame)
{
    struct Case {
        const char* what;
        std::vector<sf::Event> events;
        Key::Key key;
        int presses;
    };
    // Two presses with no release between them must still count as 2. ImGui reports a second press
    // only after seeing the key up, so a frame with the key lifted has to come between.
    const Case cases[] = {
        {"a tap: press and release together", {press(Key::Enter), release(Key::Enter)}, Key::Enter, 1},
        {"a press held", {press(Key::Enter)}, Key::Enter, 1},
        {"two taps together", {press(Key::Tab), release(Key::Tab), press(Key::Tab), release(Key::Tab)}, Key::Tab, 2},
        // SFML takes a release followed at once by a press of the same key
        // for the keyboard's repeat, and drops the release.
        {"two taps whose release between was dropped", {press(Key::Tab), press(Key::Tab), release(Key::Tab)},
            Key::Tab, 2},
        {"three taps, no release but the last", {press(Key::T), press(Key::T), press(Key::T), release(Key::T)},
            Key::T, 3},
        {"taps of two keys in turn", {press(Key::Tab), release(Key::Tab), press(Key::Enter), release(Key::Enter),
                                         press(Key::Tab), release(Key::Tab)},
            Key::Tab, 2},
        {"one key held through another's tap", {press(Key::LShift), press(Key::T), release(Key::T),
                                                   release(Key::LShift)},
            Key::LShift, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one context, and the held press leaves Enter down. Lifting it and
        // running an empty frame lets ImGui see the key up, so that a later press counts as new.
        ImGuiInput::release(ImGui::GetIO());
        frame([] {});
        feed(c.events);
        EXPECT_EQ(pressesOf(c.key), c.presses);
        EXPECT_FALSE(input.pending());
    }
}

TEST_F(ImGuiInputTest, TextTypedAfterAKeyComesInALaterFrameThanTheKeysPress)
{
    // Tab moves the keys to the next field in the frame of its press; the
    // letters after it are that field's, even typed before Tab is let go.
    feed({press(Key::Tab), press(Key::A), text('a'), release(Key::A), release(Key::Tab)});
    std::vector<std::string> frames;
    for (int i = 0; i < 4; ++i)
        frame([&] {
            std::string typed;
            for (const ImWchar c : ImGui::GetIO().InputQueueCharacters)
                typed += static_cast<char>(c);
            frames.push_back((ImGui::IsKeyPressed(Key::Tab, false) ? "Tab " : "") + typed);
        });
    ASSERT_EQ(frames.size(), 4u);
    // An exact match, so the letter may not arrive in the same frame as Tab.
    EXPECT_EQ(frames[0], "Tab ");
    // Joining the later frames leaves open which of them brings the letter, but a lost or doubled
    // letter, or a second Tab press, would fail.
    EXPECT_EQ(frames[1] + frames[2] + frames[3], "a");
}

TEST_F(ImGuiInputTest, AClickTappedIsDownForAFrameAtItsPlaceThenUp)
{
    // No mouse movement is fed, so the position has to come from the button event itself.
    feed({button(true, 30, 40), button(false, 30, 40)});
    int clicks = 0;
    int releases = 0;
    ImVec2 clickedAt;
    for (int i = 0; i < 4; ++i)
        frame([&] {
            if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
                ++clicks;
                clickedAt = ImGui::GetMousePos();
            }
            releases += ImGui::IsMouseReleased(ImGuiMouseButton_Left) ? 1 : 0;
        });
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(clickedAt.x, 30);
    EXPECT_EQ(clickedAt.y, 40);
}

TEST_F(ImGuiInputTest, LettingGoLiftsTheKeysAndButtonsWhoseReleaseGoesElsewhere)
{
    feed({press(Key::Backspace), button(true, 5, 5)});
    // No release is ever fed. Three frames are enough for the queue's two events, so both are held
    // by the time of the check below.
    for (int i = 0; i < 3; ++i)
        frame([] {});
    ASSERT_TRUE(ImGui::IsKeyDown(Key::Backspace));
    ImGuiInput::release(ImGui::GetIO());
    // Starts as true so that the test passes only if the frame really looked and found both the
    // key and the button up.
    bool down = true;
    frame([&] { down = ImGui::IsKeyDown(Key::Backspace) || ImGui::IsMouseDown(ImGuiMouseButton_Left); });
    EXPECT_FALSE(down);
}
}
