// A stand-in for the game, to check the end-to-end harness on its own: a
// 640 x 480 window (title from the first argument, "Quillhop" by default) that
// shows a fixed picture and reports on standard output, one line each, the
// events it gets and the held keys and buttons it sees, so a check can compare
// what it sent with what an SFML program receives.

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Sleep.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include <iostream>
#include <string>
#include <utility>

namespace {

// Colours and rectangle that the harness checks look for.
const sf::Color background(10, 20, 30);
const sf::Color marker(250, 20, 200);
const sf::Vector2f markerPosition(40, 50);
const sf::Vector2f markerSize(16, 8);

void report(const std::string& line)
{
    std::cout << line << std::endl;
}

// Announces every change of one held key or button, read as SFML reads it.
class HeldState {
public:
    explicit HeldState(std::string name) : name(std::move(name)) {}

    void update(bool held, const std::string& detail)
    {
        if (held != wasHeld)
            report(name + (held ? " held" + detail : " up"));
        wasHeld = held;
    }

private:
    std::string name;
    bool wasHeld = false;
};

std::string at(sf::Vector2i position)
{
    return " at " + std::to_string(position.x) + "," + std::to_string(position.y);
}

}

int main(int argc, char** argv)
{
    const std::string title = argc > 1 ? argv[1] : "Quillhop";
    sf::RenderWindow window(sf::VideoMode(640, 480, 32), title, sf::Style::Close);

    HeldState right("Right");
    HeldState control("LControl");
    HeldState leftButton("Left button");
    HeldState rightButton("Right button");
    bool firstFrame = true;

    while (window.isOpen()) {
        sf::Event event;
        while (window.pollEvent(event)) {
            switch (event.type) {
            case sf::Event::Closed:
                report("closing");
                window.close();
                break;
            case sf::Event::KeyPressed:
                report("pressed " + std::to_string(event.key.code) + " control=" + std::to_string(event.key.control)
                    + " shift=" + std::to_string(event.key.shift));
                break;
            case sf::Event::KeyReleased:
                report("released " + std::to_string(event.key.code));
                break;
            case sf::Event::GainedFocus:
                report("focus gained");
                break;
            case sf::Event::LostFocus:
                report("focus lost");
                break;
            default:
                break;
            }
        }
        if (!window.isOpen())
            break;

        // Buttons before the cursor: a check moves the pointer and then presses,
        // so a button seen held comes with the cursor where it was pressed.
        const bool leftHeld = sf::Mouse::isButtonPressed(sf::Mouse::Left);
        const bool rightHeld = sf::Mouse::isButtonPressed(sf::Mouse::Right);
        const std::string cursor = at(sf::Mouse::getPosition(window));
        right.update(sf::Keyboard::isKeyPressed(sf::Keyboard::Right), "");
        control.update(sf::Keyboard::isKeyPressed(sf::Keyboard::LControl), "");
        leftButton.update(leftHeld, cursor);
        rightButton.update(rightHeld, cursor);

        window.clear(background);
        sf::RectangleShape rectangle(markerSize);
        rectangle.setPosition(markerPosition);
        rectangle.setFillColor(marker);
        window.draw(rectangle);
        window.display();
        if (firstFrame)
            report("drawn");
        firstFrame = false;
        sf::sleep(sf::milliseconds(10));
    }
    return 0;
}
