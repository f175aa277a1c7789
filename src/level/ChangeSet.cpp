#include "level/ChangeSet.h"

void ChangeSet::set(int x, int y, const LevelBlock& block)
{
    changes.push_back(Cell{x, y, table.add(block)});
    area = area.united(CellRect{{x, y}, {1, 1}});
}
