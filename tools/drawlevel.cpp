// drawlevel SCRIPT LEVEL_FILE: draws a level with the game's own editor, as
// a maker would with the mouse and the keys, from a short script of strokes
// (tools/levels/*.strokes), and saves it. The bundled levels beyond the first
// two are drawn so, and drawn again by running it after a script changes.
//
// A script has one command a line ('#' starts a comment):
//   size W H            Control+N, then the palette's Control+arrows to W x H cells
//   info TEXT           the level's second line, which the editor has no key for
//   key K               a key the editor takes: a kind's (1 to 9, 0, -), G, E, ...
//   picture X Y         a click on the palette's tile (X, Y): the brush's picture
//   paint X Y [X Y...]  a left drag through the cells (a click for one)
//   rect X0 Y0 X1 Y1    a Shift+left drag from one corner to the other
//   erase X0 Y0 X1 Y1   a Shift+right drag

#include "doubles/FakeClipboard.h"
#include "doubles/FakePointer.h"
#include "editor/EditorSession.h"
#include "editor/LevelDocument.h"
#include "level/Level.h"

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

class Maker {
public:
    explicit Maker(std::ostream& said) : document(level, said) {}

    void press(sf::Keyboard::Key code, bool control = false, bool shift = false)
    {
        sf::Event::KeyEvent key{};
        key.code = code;
        key.control = control;
        key.shift = shift;
        editor.handleKey(key);
    }

    void size(int width, int height)
    {
        press(sf::Keyboard::N, true);
        press(sf::Keyboard::Tab);
        for (int columns = level.width; columns < width; ++columns)
            press(sf::Keyboard::Right, true);
        for (int rows = level.height; rows < height; ++rows)
            press(sf::Keyboard::Down, true);
        for (int columns = level.width; columns > width; --columns)
            press(sf::Keyboard::Left, true);
        for (int rows = level.height; rows > height; --rows)
            press(sf::Keyboard::Up, true);
        press(sf::Keyboard::Tab);
    }

    void drag(sf::Mouse::Button button, const std::vector<sf::Vector2i>& path, bool shift)
    {
        pointer.shiftHeld = shift;
        pointer.at = path.front();
        (button == sf::Mouse::Left ? pointer.left : pointer.right) = true;
        sf::Event event{};
        event.type = sf::Event::MouseButtonPressed;
        event.mouseButton.button = button;
        editor.handleEvent(event);
        for (const sf::Vector2i cell : path) {
            pointer.at = cell;
            editor.update(pointer);
        }
        pointer.left = pointer.right = false;
        editor.update(pointer);
        pointer.shiftHeld = false;
    }

    Level level;
    LevelDocument document;
    FakeClipboard clipboard; // nothing is copied or pasted by a script
    EditorSession editor{document, clipboard};
    FakePointer pointer;
};

std::optional<sf::Keyboard::Key> keyNamed(const std::string& name)
{
    static const std::map<std::string, sf::Keyboard::Key> keys = {{"1", sf::Keyboard::Num1},
        {"2", sf::Keyboard::Num2}, {"3", sf::Keyboard::Num3}, {"4", sf::Keyboard::Num4}, {"5", sf::Keyboard::Num5},
        {"6", sf::Keyboard::Num6}, {"7", sf::Keyboard::Num7}, {"8", sf::Keyboard::Num8}, {"9", sf::Keyboard::Num9},
        {"0", sf::Keyboard::Num0}, {"-", sf::Keyboard::Hyphen}, {"G", sf::Keyboard::G}, {"E", sf::Keyboard::E}};
    const auto found = keys.find(name);
    if (found == keys.end())
        return std::nullopt;
    return found->second;
}

std::vector<sf::Vector2i> cellsOf(std::istream& in)
{
    std::vector<sf::Vector2i> cells;
    for (int x = 0, y = 0; in >> x >> y;)
        cells.emplace_back(x, y);
    return cells;
}

// False, saying which line, for a line that is no command.
bool play(Maker& maker, const std::string& line, int number)
{
    std::istringstream in(line);
    std::string command;
    if (!(in >> command) || command[0] == '#')
        return true;
    const auto refuse = [&] {
        std::cerr << "drawlevel: line " << number << " is no command: " << line << "\n";
        return false;
    };
    if (command == "size") {
        int width = 0, height = 0;
        if (!(in >> width >> height) || width < 1 || height < 1)
            return refuse();
        maker.size(width, height);
    } else if (command == "info") {
        std::getline(in >> std::ws, maker.level.infoLine);
    } else if (command == "key") {
        std::string name;
        const std::optional<sf::Keyboard::Key> key = in >> name ? keyNamed(name) : std::nullopt;
        if (!key)
            return refuse();
        maker.press(*key);
    } else if (command == "picture") {
        int x = 0, y = 0;
        if (!(in >> x >> y))
            return refuse();
        maker.editor.choosePicture({x, y});
    } else if (command == "paint") {
        const std::vector<sf::Vector2i> path = cellsOf(in);
        if (path.empty())
            return refuse();
        maker.drag(sf::Mouse::Left, path, false);
    } else if (command == "rect" || command == "erase") {
        const std::vector<sf::Vector2i> corners = cellsOf(in);
        if (corners.size() != 2)
            return refuse();
        maker.drag(command == "rect" ? sf::Mouse::Left : sf::Mouse::Right, corners, true);
    } else {
        return refuse();
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: drawlevel SCRIPT LEVEL_FILE\n";
        return 2;
    }
    std::ifstream script(argv[1]);
    if (!script) {
        std::cerr << "drawlevel: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::ostringstream said; // the editor's lines, as a maker would see them scroll by
    Maker maker(said);
    maker.level.tilesetFileName = "tiles.png";
    int number = 0;
    for (std::string line; std::getline(script, line);)
        if (!play(maker, line, ++number))
            return 1;
    return maker.document.save(argv[2], "") ? 0 : 1;
}
