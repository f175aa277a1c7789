#pragma once

// The names of the cells that mean more to a run than their flags say: a
// run ends where the player touches a goal, and the player starts at the
// first start cell. The brushes that paint them and the run that reads them
// both take the names from here.
struct CellNames {
    static constexpr const char* goal = "Flag";
    static constexpr const char* start = "Start";
};
