/*
 * Stores the block in the table, then records its number for the cell.
 */
#include "level/ChangeSet.h"

void ChangeSet::set(int x, int y, const LevelBlock& block)
{
    set(x, y, add(block));
}
