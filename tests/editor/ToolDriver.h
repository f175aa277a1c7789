#pragma once

// A level document and the editor's tools, driven update by update as the
// game drives them, for the region tools' tests.

#include "editor/EditorTools.h"
#include "editor/LetterGrid.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

struct ToolDriver {
    // The level of these letters in place, as if read: the history and the selection start afresh.
    void start(const std::vector<std::string>& rows)
    {
        document.replace(letters::levelOf(rows));
        out.str("");
    }
    std::vector<std::string> rows() const { return letters::rowsOf(document.level()); }

    // A left drag through these cells, an update at each, and the release; what it printed.
    std::string drag(const std::vector<sf::Vector2i>& path)
    {
        for (const sf::Vector2i& cell : path)
            tools.update(document, brush, cell, true, false, false);
        tools.release(document, brush);
        return printed();
    }

    // The level is `after`, made from `before` by one step that undo and redo take exactly.
    void expectOneStep(const std::vector<std::string>& before, const std::vector<std::string>& after)
    {
        EXPECT_EQ(rows(), after);
        EXPECT_EQ(document.history().undoableSteps(), 1u);
        document.undo();
        EXPECT_EQ(rows(), before);
        document.redo();
        EXPECT_EQ(rows(), after);
        out.str("");
    }

    std::string printed()
    {
        const std::string text = out.str();
        out.str("");
        return text;
    }

    std::ostringstream out;
    Level level;
    LevelDocument document{level, out};
    EditorTools tools;
    Brush brush;
};
