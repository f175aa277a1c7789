#pragma once

#include "level/Level.h"
#include "objects/ContactRecord.h"
#include "objects/Controller.h"
#include "objects/SolidObject.h"

#include <optional>

#include <string>
#include <tuple>
#include <vector>

// Blocks as the editor and a level file make them.
inline LevelBlock solidBlock()
{
    return LevelBlock("Block", 4, 4, true, false);
}

inline LevelBlock platformBlock()
{
    return LevelBlock("Platform", 1, 2, false, true);
}

using Records = std::vector<ContactRecord>;

// A record as one comparable, printable value.
inline std::tuple<int, int, int, std::string, int, int, bool, bool> fields(const ContactRecord& record)
{
    return std::make_tuple(record.x, record.y, record.side, record.block.name, record.block.tileX,
        record.block.tileY, record.block.solid, record.block.platform);
}

inline std::vector<std::tuple<int, int, int, std::string, int, int, bool, bool>> fields(
    const Records& records)
{
    std::vector<std::tuple<int, int, int, std::string, int, int, bool, bool>> result;
    for (const ContactRecord& record : records)
        result.push_back(fields(record));
    return result;
}

// The stored records up to the first empty one.
inline Records storedContacts(const SolidObject& object)
{
    Records stored;
    for (const ContactRecord& record : object.contacts) {
        if (!record.isValid())
            break;
        stored.push_back(record);
    }
    return stored;
}

// A 20 x 15 grid of empty cells with a few blocks put in.
inline Level levelWith(const std::vector<std::tuple<int, int, LevelBlock>>& blocks)
{
    Level level;
    level.newLevel(20, 15);
    for (const auto& [x, y, block] : blocks)
        level.setBlock(x, y, block);
    return level;
}

// Keys handed to an object in place of the keyboard's, set by the test.
struct HandedKeys final : Controller {
    bool left() const override { return leftHeld; }
    bool right() const override { return rightHeld; }
    bool down() const override { return downHeld; }
    bool stepKey() const override { return stepKeyHeld; }
    std::optional<bool> recordedMove() const override { return recorded; }

    bool leftHeld = false;
    bool rightHeld = false;
    bool downHeld = false;
    bool stepKeyHeld = false;
    std::optional<bool> recorded;
};
