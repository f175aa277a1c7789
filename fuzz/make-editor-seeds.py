#!/usr/bin/env python3
"""Writes the seed inputs of editor_fuzz into corpus/editor (layout in EditorFuzz.cpp)."""
import os

# Operations, in the order of EditorFuzz.cpp's enum Operation.
(PAINT, END_STROKE, BURST, NEW_LEVEL, UNDO, REDO, SAVE_AND_LOAD, WRITE_OUTSIDE, BRUSH, RESIZE, SAVE,
 RESIZE_AT_TOP_LEFT, LEFT_BRUSH, FILL_TOOL, MOUSE, PICK, SELECT_TOOL, COPY, CUT, DELETE, PASTE, ESCAPE) = range(22)
# Block kinds (bits 0-1 of a block byte); the tile goes in bits 2-7.
EMPTY, BLOCK, PLATFORM, DECORATION = range(4)
# Stroke flags, above the cell count.
LEAVE_OPEN = 0x10
BAD_SIZE = 0x80
# Brush kinds: their places in the kinds table (src/editor/BrushKind.cpp).
# Places past the last row wrap around, so ROWS_AND_MORE reaches every row
# of a longer table too.
(BLOCK_BRUSH, PLATFORM_BRUSH, DECORATION_BRUSH, ERASER, GOAL, START, SPIKES, GEM, CHECKPOINT, WALKER, SPRING,
 CLEAR) = range(12)
ROWS_AND_MORE = range(16)
# Resizes: a column or a row more or fewer, or (with COUNT) an entry of the table of counts.
MORE_COLUMNS, FEWER_COLUMNS, MORE_ROWS, FEWER_ROWS = range(4)
COUNT = 0x80
TO_CAP_COLUMNS, PAST_CAP_COLUMNS, TO_CAP_ROWS, PAST_CAP_ROWS, NO_COLUMN, NO_ROW, TO_ONE_CELL, INT_MAX_COLUMNS = range(8)
# A mouse update's byte: the buttons held, Shift, the cursor off the window,
# a zoom before it. No button at all lets them go. HOLD, with the count of
# updates, keeps them held after the operation.
LEFT, RIGHT, SHIFT, OFF_WINDOW, ZOOM = 0x01, 0x02, 0x04, 0x08, 0x10
UP = 0
HOLD = 0x10


def block(kind, tile_x=0, tile_y=0):
    return kind | tile_x << 2 | tile_y << 5


def picture(tile_x, tile_y):
    return tile_x | tile_y << 3


def coordinate(value):
    """The byte of a coordinate from -2 on (EditorFuzz.cpp's coordinateFrom)."""
    return value + 2


def paint(cells, flags=0):
    """A stroke whose cells each have a brush of their own: (x, y, kind, tile x, tile y)."""
    out = [PAINT, (len(cells) - 1) | flags]
    for x, y, kind, tile_x, tile_y in cells:
        out += [coordinate(x), coordinate(y), kind, picture(tile_x, tile_y)]
    return out


def brush(kind, cells, flags=0, tile_x=0, tile_y=0):
    out = [BRUSH, (len(cells) - 1) | flags, kind, picture(tile_x, tile_y)]
    for x, y in cells:
        out += [coordinate(x), coordinate(y)]
    return out


def left_brush(kind, tile_x=0, tile_y=0):
    return [LEFT_BRUSH, kind, picture(tile_x, tile_y)]


class Away:
    """A cursor cell far off the grid, a multiple of 8 from -256 to 248 (EditorFuzz.cpp's cursorFrom)."""

    def __init__(self, value):
        assert value % 8 == 0 and -256 <= value <= 248
        self.byte = 0xe0 + value // 8


def cursor(value):
    return value.byte if isinstance(value, Away) else coordinate(value)


def mouse(updates, hold=False):
    """Updates of (buttons, x, y), each coordinate near the grid or Away."""
    out = [MOUSE, (len(updates) - 1) | (HOLD if hold else 0)]
    for held, x, y in updates:
        out += [held, cursor(x), cursor(y)]
    return out


def start(width, height, fill):
    return [width, height, fill]


crate = block(BLOCK, 4, 4)
plank = block(PLATFORM, 1, 2)

seeds = {
    # Strokes whose brush changes from cell to cell, an erase, undo both,
    # redo one, then a new edit after the undo that discards what could
    # have been redone.
    "paint-erase-undo-redo": start(6, 4, 0)
    + paint([(0, 3, BLOCK_BRUSH, 4, 4), (1, 3, BLOCK_BRUSH, 4, 4), (2, 3, PLATFORM_BRUSH, 1, 2)])
    + paint([(1, 3, ERASER, 0, 0), (2, 3, ERASER, 0, 0)])
    + [UNDO, UNDO, REDO]
    + paint([(5, 0, DECORATION_BRUSH, 6, 3)]) + [REDO, UNDO, UNDO, UNDO],
    # A stroke that passes a cell twice and goes outside the grid on every side.
    "stroke-outside": start(4, 3, 0x25)
    + paint([(-1, 0, BLOCK_BRUSH, 4, 4), (0, 0, BLOCK_BRUSH, 4, 4), (4, 1, PLATFORM_BRUSH, 1, 2),
             (0, 0, ERASER, 0, 0), (1, -2, DECORATION_BRUSH, 6, 3), (1, 3, BLOCK_BRUSH, 4, 4),
             (3, 2, PLATFORM_BRUSH, 1, 2)])
    + [WRITE_OUTSIDE, 0x01, 0, crate, WRITE_OUTSIDE, 0x0e, 1, plank, UNDO, REDO],
    # A stroke held open across a save, closed by an undo.
    "open-stroke": start(5, 5, 0x91)
    + brush(BLOCK_BRUSH, [(2, 2), (3, 2)], LEAVE_OPEN, 4, 4)
    + [SAVE]
    + brush(PLATFORM_BRUSH, [(4, 4)], LEAVE_OPEN, 1, 2)
    + [UNDO, REDO, END_STROKE],
    # New levels: a small one, sizes that must fail (past the cap, negative),
    # sizes with no row to write, and undo across them.
    "new-levels": start(3, 2, 0x4b)
    + [NEW_LEVEL, 7, 5]
    + brush(BLOCK_BRUSH, [(6, 4)], tile_x=4, tile_y=4)
    + [NEW_LEVEL, BAD_SIZE | 0, 0, NEW_LEVEL, BAD_SIZE | 3, 0, NEW_LEVEL, BAD_SIZE | 5, 0]
    + [NEW_LEVEL, BAD_SIZE | 8, 0, NEW_LEVEL, 0, 0, UNDO, UNDO, UNDO, REDO, SAVE_AND_LOAD],
    # More strokes than the history keeps, then undo past its end.
    "past-max-steps": start(8, 6, 0)
    + [BURST, 63, 0, 1, BURST, 63, 5, 3]
    + [UNDO] * 10 + brush(DECORATION_BRUSH, [(0, 0)], tile_x=6, tile_y=3) + [BURST, 20, 1, 2] + [UNDO] * 30,
    # Every kind of brush: a crate, a plank the next brushes leave alone until
    # the eraser clears it, a flower, the right button's clearing, and undo
    # and redo across them.
    "brushes": start(5, 4, 0)
    + brush(BLOCK_BRUSH, [(0, 3), (1, 3)], tile_x=4, tile_y=4)
    + brush(PLATFORM_BRUSH, [(2, 2), (3, 2)], tile_x=1, tile_y=2)
    + brush(BLOCK_BRUSH, [(2, 2), (4, 2)], tile_x=2, tile_y=1)
    + brush(DECORATION_BRUSH, [(3, 2), (3, 1), (5, 1)], tile_x=6, tile_y=3)
    + brush(ERASER, [(2, 2), (0, 0), (0, 3)])
    + brush(CLEAR, [(1, 3), (3, 1), (4, 2)])
    + [UNDO, UNDO, REDO, SAVE_AND_LOAD],
    # Every place of the table and past it, as strokes and as the left
    # button's brush in a drag.
    "every-kind": start(8, 6, 0x5a)
    + sum((brush(kind, [(kind % 8, kind % 6), (7 - kind % 8, kind % 6)], tile_x=kind % 8, tile_y=kind % 3)
           for kind in ROWS_AND_MORE), [])
    + sum((left_brush(kind, kind % 8, 1) + mouse([(LEFT, 0, kind % 6), (LEFT, 7, kind % 6)])
           for kind in ROWS_AND_MORE), [])
    + [UNDO] * 5,
    # The things: each painted, a walker and a gem erased and brought back,
    # a column and a row added at the top left moving them, one fewer taking
    # a walker out, a block painted over a checkpoint, and undo and redo of it all.
    "things": start(6, 4, 0)
    + brush(SPIKES, [(0, 2)]) + brush(GEM, [(1, 2), (5, 0)]) + brush(CHECKPOINT, [(2, 2)])
    + brush(WALKER, [(3, 2), (0, 0)]) + brush(SPRING, [(4, 3)])
    + brush(ERASER, [(3, 2), (1, 2)]) + [UNDO]
    + [RESIZE_AT_TOP_LEFT, MORE_COLUMNS, RESIZE_AT_TOP_LEFT, MORE_ROWS, RESIZE_AT_TOP_LEFT, FEWER_COLUMNS]
    + brush(BLOCK_BRUSH, [(2, 3)], tile_x=4, tile_y=4)
    + [UNDO, UNDO, UNDO, REDO, SAVE_AND_LOAD, UNDO, UNDO, UNDO, UNDO],
    # Resizes: a column and a row more, a column fewer taking painted cells,
    # undo and redo of them, and counts past every limit.
    "resizes": start(4, 3, 0x37)
    + [RESIZE, MORE_COLUMNS, RESIZE, MORE_ROWS]
    + brush(BLOCK_BRUSH, [(4, 3)], tile_x=4, tile_y=4) + brush(PLATFORM_BRUSH, [(4, 0)], tile_x=1, tile_y=2)
    + [RESIZE, FEWER_COLUMNS, UNDO, UNDO, REDO, REDO]
    + [RESIZE, COUNT | TO_CAP_COLUMNS, UNDO, RESIZE, COUNT | PAST_CAP_COLUMNS, RESIZE, COUNT | PAST_CAP_ROWS]
    + [RESIZE, COUNT | NO_COLUMN, RESIZE, COUNT | NO_ROW, RESIZE, COUNT | TO_ONE_CELL, UNDO, RESIZE, COUNT | INT_MAX_COLUMNS]
    + brush(DECORATION_BRUSH, [(1, 1)], LEAVE_OPEN, 6, 3) + [RESIZE, FEWER_ROWS, UNDO, UNDO],
    # The same at the left and top: painted cells move with the edge, a
    # column fewer at the left takes the painted ones, and the limits hold.
    "resizes-at-top-left": start(4, 3, 0x37)
    + brush(BLOCK_BRUSH, [(0, 0), (3, 2)], tile_x=4, tile_y=4)
    + [RESIZE_AT_TOP_LEFT, MORE_COLUMNS, RESIZE_AT_TOP_LEFT, MORE_ROWS]
    + brush(PLATFORM_BRUSH, [(1, 1)], tile_x=1, tile_y=2)
    + [RESIZE_AT_TOP_LEFT, FEWER_COLUMNS, RESIZE_AT_TOP_LEFT, FEWER_ROWS, UNDO, UNDO, REDO]
    + [RESIZE_AT_TOP_LEFT, COUNT | TO_CAP_COLUMNS, UNDO, RESIZE_AT_TOP_LEFT, COUNT | PAST_CAP_ROWS]
    + [RESIZE_AT_TOP_LEFT, COUNT | TO_ONE_CELL, UNDO, RESIZE_AT_TOP_LEFT, COUNT | NO_COLUMN]
    + [RESIZE, MORE_COLUMNS, RESIZE_AT_TOP_LEFT, FEWER_COLUMNS, UNDO, UNDO, REDO, REDO],
    # Drags through the tools: a quick one that jumps across the level, one
    # from far off the grid to far off on the other side, the right button
    # clearing, both buttons, the cursor leaving the window and a zoom
    # breaking the line, and a drag held across an undo and a resize.
    "drags": start(8, 6, 0x6c)
    + left_brush(BLOCK_BRUSH, 4, 4)
    + mouse([(LEFT, 0, 5), (LEFT, 7, 5), (LEFT, 7, 0), (LEFT, 0, 3), (UP, 0, 0)])
    + mouse([(LEFT, Away(-64), 2), (LEFT, Away(64), 4), (LEFT, 3, Away(-256)), (LEFT, 4, Away(248))])
    + mouse([(RIGHT, 0, 0), (RIGHT, 7, 5), (LEFT | RIGHT, 0, 5), (LEFT | RIGHT, 7, 0)])
    + mouse([(LEFT, 1, 1), (LEFT | OFF_WINDOW, 0, 0), (LEFT, 6, 1), (LEFT | ZOOM, 6, 4), (LEFT, 1, 4)])
    + left_brush(ERASER) + mouse([(LEFT, 2, 0), (LEFT, 2, 5)], hold=True)
    + [UNDO] + mouse([(LEFT, 5, 5)], hold=True) + [RESIZE_AT_TOP_LEFT, MORE_COLUMNS]
    + mouse([(LEFT, 5, 0), (UP, 0, 0)]) + [UNDO, UNDO, REDO],
    # Rectangles from every corner and past the edges, with either button,
    # a plank the brush leaves alone, and one dragged across an undo.
    "rectangles": start(8, 6, 0)
    + left_brush(BLOCK_BRUSH, 4, 4)
    + mouse([(LEFT | SHIFT, 1, 1), (LEFT, 4, 3)])
    + mouse([(LEFT | SHIFT, 6, 5), (LEFT, 2, 0)])
    + left_brush(PLATFORM_BRUSH, 1, 2) + mouse([(LEFT | SHIFT, -2, 7), (LEFT, 3, -1)])
    + left_brush(DECORATION_BRUSH, 6, 3) + mouse([(LEFT | SHIFT, 9, -2), (LEFT, Away(-64), Away(64))])
    + mouse([(RIGHT | SHIFT, 0, 0), (RIGHT, 3, 2)])
    + mouse([(RIGHT | SHIFT, 7, 5), (RIGHT | LEFT, 5, 4)], hold=True) + [UNDO]
    + mouse([(RIGHT, 6, 3), (UP, 0, 0)]) + [UNDO, UNDO, REDO],
    # Fills: a room walled by rectangles filled from inside, an erase of the
    # whole level, a plank the brush leaves alone, the right button in fill
    # mode (a stroke), and the fill chosen again for the brush.
    "fills": start(8, 6, 0)
    + [NEW_LEVEL, 8, 6]
    + left_brush(BLOCK_BRUSH, 4, 4) + mouse([(LEFT | SHIFT, 1, 1), (LEFT, 6, 4)])
    + left_brush(ERASER) + mouse([(LEFT | SHIFT, 2, 2), (LEFT, 5, 3)])
    + [FILL_TOOL] + left_brush(DECORATION_BRUSH, 6, 3) + mouse([(LEFT, 3, 2), (LEFT, 0, 0)])
    + mouse([(LEFT, 0, 0)]) + [UNDO, REDO]
    + left_brush(PLATFORM_BRUSH, 1, 2) + mouse([(LEFT, 7, 5)])
    + left_brush(BLOCK_BRUSH, 2, 1) + mouse([(LEFT, 7, 5), (LEFT, -1, 0)])
    + mouse([(RIGHT, 1, 1), (RIGHT, 6, 1)])
    + left_brush(ERASER) + mouse([(LEFT, 3, 3)]) + [UNDO, UNDO, REDO]
    + [FILL_TOOL] + mouse([(LEFT, 0, 0), (LEFT, 7, 5)]),
    # Saves: clean after each, modified after a stroke, clean again once the
    # stroke is undone, modified for good once a new edit replaces the
    # saved step, and a load that starts the history afresh.
    "saves": start(5, 4, 0x33)
    + [SAVE] + brush(BLOCK_BRUSH, [(0, 0)], tile_x=4, tile_y=4) + [UNDO, REDO, UNDO]
    + brush(PLATFORM_BRUSH, [(1, 1)], tile_x=1, tile_y=2) + [UNDO, REDO, SAVE, UNDO, REDO]
    + brush(DECORATION_BRUSH, [(2, 2)], LEAVE_OPEN, 6, 3) + [SAVE, UNDO, SAVE_AND_LOAD, UNDO, REDO],
    # Picks of every kind of cell, each followed by a drag painting with the picked brush.
    "picks": start(8, 6, 0x2d)
    + sum(([PICK, coordinate(x), coordinate(y)] + mouse([(LEFT, x, 5 - y), (LEFT, 7 - x, 5 - y)])
           for x, y in [(0, 0), (1, 0), (2, 0), (3, 0), (4, 1), (5, 2)]), [])
    + brush(ERASER, [(6, 5)]) + [PICK, coordinate(6), coordinate(5)] + mouse([(LEFT, 0, 0)]) + [UNDO],
    # The empty grid: every write is outside.
    "empty-grid": start(0, 0, 0)
    + brush(BLOCK_BRUSH, [(0, 0), (-1, 1)], tile_x=4, tile_y=4) + [BURST, 5, 0, 1, UNDO, NEW_LEVEL, 1, 1, UNDO, REDO]
    + mouse([(LEFT | SHIFT, 0, 0), (LEFT, 3, 3)]) + [FILL_TOOL] + mouse([(LEFT, 0, 0)])
    + [RESIZE_AT_TOP_LEFT, MORE_COLUMNS],
    # The selection: a rectangle dragged up and to the left, a copy, a move
    # by a cell inside it, undo and redo of the move, a cut and a delete
    # with their undo, then the copy pasted as a stamp: a click, a drag that
    # puts it down at each step of its size, one past the edge, and Escape.
    "regions": start(8, 6, 0x6c)
    + [SELECT_TOOL] + mouse([(LEFT, 4, 3), (LEFT, 1, 1)]) + [COPY]
    + mouse([(LEFT, 2, 2), (LEFT, 5, 2)]) + [UNDO, REDO]
    + [CUT, UNDO, DELETE, UNDO, REDO]
    + [PASTE] + mouse([(LEFT, 0, 0)])
    + mouse([(LEFT, 0, 3), (LEFT, 7, 3), (LEFT, 7, 5)])
    + mouse([(LEFT, 6, 4)]) + [UNDO, REDO, ESCAPE]
    + mouse([(LEFT, 3, 3)]) + [UNDO],
    # Where the selection meets the level's edges and other edits: a
    # selection past two edges, a move out of the level, keys with nothing
    # selected, a paste with nothing copied, a resize and a new level while
    # selected, Escape during a held move, and a paste during a held stamp.
    "regions-edges": start(6, 4, 0x37)
    + [COPY, CUT, DELETE, PASTE, SELECT_TOOL]
    + mouse([(LEFT, -2, -1), (LEFT, 2, 1)]) + [COPY]
    + mouse([(LEFT, 1, 1), (LEFT, 5, 3)]) + mouse([(LEFT, 4, 3), (LEFT, Away(64), 3)])
    + mouse([(LEFT, 3, 2), (LEFT, 5, 3)]) + [RESIZE_AT_TOP_LEFT, MORE_COLUMNS, UNDO, DELETE]
    + mouse([(LEFT, 0, 0), (LEFT, 1, 1)]) + mouse([(LEFT, 0, 0), (LEFT, 2, 2)], hold=True) + [ESCAPE]
    + mouse([(UP, 0, 0)]) + [SELECT_TOOL] + mouse([(LEFT, 1, 0), (LEFT, 3, 1)]) + [COPY, PASTE]
    + mouse([(LEFT, 2, 2), (LEFT, 4, 2)], hold=True) + [PASTE, FILL_TOOL]
    + mouse([(LEFT, 5, 2), (UP, 0, 0)]) + [NEW_LEVEL, 4, 3, PASTE] + mouse([(LEFT, 3, 2)]) + [UNDO, UNDO],
}

folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "editor")
os.makedirs(folder, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(folder, name), "wb") as seed:
        seed.write(bytes(data))
