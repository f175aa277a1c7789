#pragma once

#include "editor/Brush.h"
#include "editor/LevelDocument.h"
#include "editor/Paint.h"

#include <SFML/System/Vector2.hpp>

// Paints one cell with the brush into the open stroke, as the stroke tool
// paints each: true when the cell printed its line.
inline bool paintCell(LevelDocument& document, const Brush& brush, sf::Vector2i cell)
{
    return document.paint(Paint::stroke(brush.clip(), brush.kindRow(), cell)).said > 0;
}
