#!/usr/bin/env python3
"""Writes the seed inputs of editor_fuzz into corpus/editor (layout in EditorFuzz.cpp)."""
import os

# Operations, in the order of EditorFuzz.cpp's enum Operation.
PAINT, END_STROKE, BURST, NEW_LEVEL, UNDO, REDO, SAVE_AND_LOAD, WRITE_OUTSIDE, BRUSH, RESIZE = range(10)
# Block kinds (bits 0-1 of a block byte); the tile goes in bits 2-7.
EMPTY, BLOCK, PLATFORM, DECORATION = range(4)
# Paint flags, above the cell count.
OPEN_ON_FIRST_CHANGE, LEAVE_OPEN = 0x08, 0x10
BAD_SIZE = 0x80
# Brush kinds (bits 0-1 of a brush byte, keys 1 to 4); the picture goes in bits 2-7.
BLOCK_BRUSH, PLATFORM_BRUSH, DECORATION_BRUSH, ERASER = range(4)
# Resizes: a column or a row more or fewer, or (with COUNT) an entry of the table of counts.
MORE_COLUMNS, FEWER_COLUMNS, MORE_ROWS, FEWER_ROWS = range(4)
COUNT = 0x80
TO_CAP_COLUMNS, PAST_CAP_COLUMNS, TO_CAP_ROWS, PAST_CAP_ROWS, NO_COLUMN, NO_ROW, TO_ONE_CELL, INT_MAX_COLUMNS = range(8)


def block(kind, tile_x=0, tile_y=0):
    return kind | tile_x << 2 | tile_y << 5


def coordinate(value):
    """The byte of a coordinate from -2 on (EditorFuzz.cpp's coordinateFrom)."""
    return value + 2


def paint(cells, flags=0):
    out = [PAINT, (len(cells) - 1) | flags]
    for x, y, what in cells:
        out += [coordinate(x), coordinate(y), what]
    return out


def brush(kind, cells, flags=0, tile_x=0, tile_y=0):
    out = [BRUSH, (len(cells) - 1) | flags, kind | tile_x << 2 | tile_y << 5]
    for x, y in cells:
        out += [coordinate(x), coordinate(y)]
    return out


def start(width, height, fill):
    return [width, height, fill]


crate = block(BLOCK, 4, 4)
plank = block(PLATFORM, 1, 2)
flower = block(DECORATION, 6, 3)

seeds = {
    # Paint a row, erase part of it, undo both, redo one, then a new edit
    # after the undo that discards what could have been redone.
    "paint-erase-undo-redo": start(6, 4, 0)
    + paint([(0, 3, crate), (1, 3, crate), (2, 3, plank)])
    + paint([(1, 3, block(EMPTY)), (2, 3, block(EMPTY))])
    + [UNDO, UNDO, REDO]
    + paint([(5, 0, flower)]) + [REDO, UNDO, UNDO, UNDO],
    # A stroke that passes a cell twice and goes outside the grid on every side.
    "stroke-outside": start(4, 3, 0x25)
    + paint([(-1, 0, crate), (0, 0, crate), (4, 1, plank), (0, 0, block(EMPTY)), (1, -2, flower),
             (1, 3, crate), (3, 2, plank)])
    + [WRITE_OUTSIDE, 0x01, 0, crate, WRITE_OUTSIDE, 0x0e, 1, plank, UNDO, REDO],
    # A stroke held open across a save and load, closed by an undo.
    "open-stroke": start(5, 5, 0x91)
    + paint([(2, 2, crate), (3, 2, crate)], LEAVE_OPEN)
    + [SAVE_AND_LOAD]
    + paint([(4, 4, plank)], OPEN_ON_FIRST_CHANGE | LEAVE_OPEN)
    + [UNDO, REDO, END_STROKE],
    # New levels: a small one, sizes that must fail (past the cap, negative),
    # sizes with no row to write, and undo across them.
    "new-levels": start(3, 2, 0x4b)
    + [NEW_LEVEL, 7, 5]
    + paint([(6, 4, crate)])
    + [NEW_LEVEL, BAD_SIZE | 0, 0, NEW_LEVEL, BAD_SIZE | 3, 0, NEW_LEVEL, BAD_SIZE | 5, 0]
    + [NEW_LEVEL, BAD_SIZE | 8, 0, NEW_LEVEL, 0, 0, UNDO, UNDO, UNDO, REDO, SAVE_AND_LOAD],
    # More strokes than the history keeps, then undo past its end.
    "past-max-steps": start(8, 6, 0)
    + [BURST, 63, 0, 1, BURST, 63, 5, 3]
    + [UNDO] * 10 + paint([(0, 0, flower)]) + [BURST, 20, 1, 2] + [UNDO] * 30,
    # Every kind of brush: a crate, a plank the next brushes leave alone until
    # the eraser clears it, a flower, and undo and redo across them.
    "brushes": start(5, 4, 0)
    + brush(BLOCK_BRUSH, [(0, 3), (1, 3)], tile_x=4, tile_y=4)
    + brush(PLATFORM_BRUSH, [(2, 2), (3, 2)], tile_x=1, tile_y=2)
    + brush(BLOCK_BRUSH, [(2, 2), (4, 2)], tile_x=2, tile_y=1)
    + brush(DECORATION_BRUSH, [(3, 2), (3, 1), (5, 1)], tile_x=6, tile_y=3)
    + brush(ERASER, [(2, 2), (0, 0), (0, 3)])
    + [UNDO, UNDO, REDO, SAVE_AND_LOAD],
    # Resizes: a column and a row more, a column fewer taking painted cells,
    # undo and redo of them, and counts past every limit.
    "resizes": start(4, 3, 0x37)
    + [RESIZE, MORE_COLUMNS, RESIZE, MORE_ROWS]
    + paint([(4, 3, crate), (4, 0, plank)])
    + [RESIZE, FEWER_COLUMNS, UNDO, UNDO, REDO, REDO]
    + [RESIZE, COUNT | TO_CAP_COLUMNS, UNDO, RESIZE, COUNT | PAST_CAP_COLUMNS, RESIZE, COUNT | PAST_CAP_ROWS]
    + [RESIZE, COUNT | NO_COLUMN, RESIZE, COUNT | NO_ROW, RESIZE, COUNT | TO_ONE_CELL, UNDO, RESIZE, COUNT | INT_MAX_COLUMNS]
    + paint([(1, 1, flower)], LEAVE_OPEN) + [RESIZE, FEWER_ROWS, UNDO, UNDO],
    # The empty grid: every write is outside.
    "empty-grid": start(0, 0, 0)
    + paint([(0, 0, crate), (-1, 1, plank)]) + [BURST, 5, 0, 1, UNDO, NEW_LEVEL, 1, 1, UNDO, REDO],
}

folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "editor")
os.makedirs(folder, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(folder, name), "wb") as seed:
        seed.write(bytes(data))
