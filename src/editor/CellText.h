#pragma once

#include <SFML/System/Vector2.hpp>

#include <string>

// How the editor's lines name a place and an area of cells ("3,5",
// "4 x 2 cells"), the same in every tool and command that says them.
struct CellText {
    static std::string cell(sf::Vector2i cell) { return std::to_string(cell.x) + "," + std::to_string(cell.y); }
    static std::string size(sf::Vector2i size)
    {
        return std::to_string(size.x) + " x " + std::to_string(size.y) + " cells";
    }
};
