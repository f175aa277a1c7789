#pragma once

// The level file of the undo tests: on top stone, two empty cells and a
// plank, the row below stone.
inline const char* const undoLevelFile = "4,2\n"
                                         "Info\n"
                                         "tiles.png\n"
                                         "Stone,3,0,t,f:Empty,0,0,f,f:Empty,0,0,f,f:Platform,2,1,f,t:\n"
                                         "Stone,3,0,t,f:Stone,3,0,t,f:Stone,3,0,t,f:Stone,3,0,t,f:\n";
