#pragma once

#include "level/Level.h"

#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

// Every cell of the level except (skipX, skipY) still holds the default block.
inline testing::AssertionResult restIsEmpty(const Level& level, int skipX, int skipY)
{
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x)
            if ((x != skipX || y != skipY) && !sameBlock(level.getBlock(x, y), LevelBlock()))
                return testing::AssertionFailure() << "cell " << x << "," << y << " was changed";
    return testing::AssertionSuccess();
}

// The exact bytes a save of the level writes.
inline std::string textOf(const Level& level)
{
    std::ostringstream out;
    level.write(out);
    return out.str();
}

// A level that a failed load must leave exactly as it is.
inline Level previousLevel()
{
    Level level;
    level.newLevel(2, 2);
    // One cell, the last of the four, differs from the empty block, so a grid that was rebuilt
    // shows.
    level.setBlock(1, 1, LevelBlock("Old", 1, 2, true, false));
    level.infoLine = "old info";
    level.tilesetFileName = "old.png";
    level.fileName = "old.txt";
    return level;
}

// Sizes, texts and every stored block equal; names the first difference.
inline testing::AssertionResult sameLevel(const Level& actual, const Level& expected)
{
    if (actual.width != expected.width || actual.height != expected.height)
        return testing::AssertionFailure() << "size " << actual.width << "," << actual.height << " instead of "
                                           << expected.width << "," << expected.height;
    if (actual.infoLine != expected.infoLine)
        return testing::AssertionFailure() << "info line \"" << actual.infoLine << "\"";
    if (actual.tilesetFileName != expected.tilesetFileName)
        return testing::AssertionFailure() << "tileset \"" << actual.tilesetFileName << "\"";
    if (actual.fileName != expected.fileName)
        return testing::AssertionFailure() << "file name \"" << actual.fileName << "\"";
    // The counts must match before the loop, which uses actual's size to index both vectors.
    if (actual.blocks.size() != expected.blocks.size())
        return testing::AssertionFailure() << actual.blocks.size() << " blocks";
    for (std::size_t i = 0; i < actual.blocks.size(); ++i)
        if (!sameBlock(actual.blocks[i], expected.blocks[i]))
            return testing::AssertionFailure() << "block " << i << " is " << testing::PrintToString(actual.blocks[i])
                                               << ", expected " << testing::PrintToString(expected.blocks[i]);
    return testing::AssertionSuccess();
}
