#pragma once

// A level document of letters (see LetterGrid.h) and what it printed, for
// the drivers of the tools' and the session's tests.

#include "editor/LetterGrid.h"
#include "editor/LevelDocument.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

struct DocumentDriver {
    // The level of these letters in place, as if read: the history and the selection start afresh.
    void start(const std::vector<std::string>& rows)
    {
        document.replace(letters::levelOf(rows));
        out.str("");
    }
    std::vector<std::string> rows() const { return letters::rowsOf(level); }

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
};
