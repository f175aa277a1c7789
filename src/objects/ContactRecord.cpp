/*
 * Builds contact entries; one whose x or y is -1 counts as empty.
 */
#include "objects/ContactRecord.h"

#include <utility>

ContactRecord::ContactRecord(int x, int y, LevelBlock block, int side)
    : x(x), y(y), block(std::move(block)), side(side)
{
}

bool ContactRecord::isValid() const
{
    return x != -1 && y != -1;
}
