/*
 * Turns each call of the listener interface into one line of text and keeps the lines in the order
 * of the calls. A test makes the recorder a listener, acts on the document, then takes the lines
 * and compares them with those it expects, so a missing, extra or misplaced call shows up as a
 * difference.
 */
#pragma once

// A listener of the level document that writes down what it is told, one
// line a call, for the document's tests.

#include "editor/LevelListener.h"

#include <optional>
#include <string>
#include <vector>

// Writes down what the document tells its listeners, one line a call.
class Recorder : public LevelListener {
public:
    void cellsChanged(const CellRect& bounds, const ChangedCells& cells) override
    {
        std::string line = "cells " + rect(bounds) + ":";
        // The cells come through a visitor, not a list: cells calls the lambda for each one, and
        // the lambda adds to line. Bounds at 1,2 of 2 x 1 cells, both changed, give "cells 1,2
        // 2x1: 1,2 2,2" if visited from left to right.
        cells([&line](sf::Vector2i cell) { line += " " + std::to_string(cell.x) + "," + std::to_string(cell.y); });
        heard.push_back(line);
    }
    void levelResized(sf::Vector2i size, sf::Vector2i shift) override
    {
        heard.push_back("resized " + std::to_string(size.x) + "x" + std::to_string(size.y) + " by "
            + std::to_string(shift.x) + "," + std::to_string(shift.y));
    }
    void levelReplaced(sf::Vector2i size) override
    {
        heard.push_back("replaced " + std::to_string(size.x) + "x" + std::to_string(size.y));
    }
    void levelLoaded(sf::Vector2i size) override
    {
        heard.push_back("loaded " + std::to_string(size.x) + "x" + std::to_string(size.y));
    }
    void levelSaved() override { heard.push_back("saved"); }
    void wordsChanged() override { heard.push_back("words"); }
    void selectionChanged(const std::optional<CellRect>& selection) override
    {
        heard.push_back(selection ? "selected " + rect(*selection) : "selection gone");
    }

    // The swap leaves heard empty, so the next call returns just what was heard after this one.
    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        taken.swap(heard);
        return taken;
    }

private:
    static std::string rect(const CellRect& r)
    {
        return std::to_string(r.origin.x) + "," + std::to_string(r.origin.y) + " " + std::to_string(r.size.x) + "x"
            + std::to_string(r.size.y);
    }
    std::vector<std::string> heard;
};
