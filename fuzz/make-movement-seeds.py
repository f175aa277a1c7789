#!/usr/bin/env python3
"""Writes the seed inputs of movement_fuzz into corpus/movement (layout in MovementFuzz.cpp)."""
import os
import struct

EMPTY, SOLID, PLATFORM, BOTH = 0, 1, 2, 3
LEFT, RIGHT, DOWN, U = 1, 2, 4, 8
SPACE, TOGGLE_STEP = 0x10, 0x20
ONE, FOUR, SIXTEEN, SIXTY_FOUR = 0x00, 0x40, 0x80, 0xC0
MARGIN = 64


# The things, in the order of CellNames::things.
SPIKES, GEM, CHECKPOINT, WALKER, SPRING = range(5)


def encode(width, height, cells, start, velocity, script, things=None):
    out = bytearray([width, height])
    kinds = [cells.get((i % width, i // width), EMPTY) for i in range(width * height)]
    for i in range(0, len(kinds), 4):
        group = kinds[i:i + 4]
        out.append(sum(kind << (2 * n) for n, kind in enumerate(group)))
    things = things or {}
    out.append(len(things))
    for (x, y), thing in things.items():
        out += bytes([y * width + x, thing])
    for coordinate in start:
        out += struct.pack("<H", int((coordinate + MARGIN) * 8))
    for component in velocity:
        out += struct.pack("<b", int(component * 4))
    out += bytes(script)
    return bytes(out)


def floor(width, height, kind=SOLID, row=None):
    row = height - 1 if row is None else row
    return {(x, row): kind for x in range(width)}


seeds = {
    # Run right along a floor into a wall, jump and air-jump over it.
    "run-into-wall": encode(12, 10, {**floor(12, 10), (8, 8): SOLID, (8, 7): SOLID},
                            (100, 272), (0, 0),
                            [RIGHT | SIXTEEN, RIGHT | SPACE | FOUR, RIGHT | SPACE | SIXTEEN, LEFT | SIXTY_FOUR]),
    # Stand on a row of platforms, drop through with Down onto the floor below.
    "drop-through": encode(12, 10, {**floor(12, 10), **floor(12, 10, PLATFORM, 5)},
                           (100, 144), (0, 0),
                           [SIXTEEN, DOWN | FOUR, SIXTEEN, SPACE | FOUR, SPACE | SIXTEEN]),
    # Jump up through a platform and into a ceiling, with blocks that are both.
    "ceiling": encode(8, 8, {**floor(8, 8), (3, 2): SOLID, (4, 2): BOTH, (3, 4): PLATFORM},
                      (100, 208), (1.5, 0),
                      [SPACE | FOUR, SPACE | RIGHT | SIXTEEN, SIXTY_FOUR]),
    # Step mode: a few single U presses, then back to running.
    "step-mode": encode(6, 6, floor(6, 6), (40, 40), (2.25, -3),
                        [TOGGLE_STEP | ONE, U | ONE, ONE, U | FOUR, FOUR, U | RIGHT | ONE, TOGGLE_STEP | SIXTEEN]),
    # Start outside a tiny grid, moving fast diagonally towards it.
    "outside": encode(2, 2, {(0, 0): SOLID, (1, 1): PLATFORM}, (-60, -50), (7.75, 9.5),
                      [RIGHT | SIXTEEN, LEFT | SPACE | SIXTEEN]),
    # Standing against a wall's right face with a small speed away from it:
    # friction brings the speed down through fractions that don't move the box.
    "wall-drift": encode(6, 6, {**floor(6, 6), (1, 4): SOLID, (1, 3): SOLID}, (64, 128), (0.5, 0), [SIXTEEN]),
    # Falling past a block whose edge the box overlaps by an eighth of a pixel,
    # with a horizontal speed too small to move the box at all.
    "edge-fall": encode(6, 6, {**floor(6, 6), (1, 3): SOLID}, (63.875, 40), (0.25, 0), [SIXTEEN]),
    # No grid at all: the player falls freely.
    "empty-grid": encode(0, 0, {}, (0, 0), (0, 0), []),
    # Along a floor: a checkpoint, a gem, a walker coming its way, spikes and
    # a spring (solid, on the floor), with jumps on the way and step mode.
    "things": encode(12, 8, {**floor(12, 8), (9, 6): SOLID}, (40, 208), (0, 0),
                     [RIGHT | SIXTEEN, RIGHT | SPACE | FOUR, RIGHT | SIXTEEN, TOGGLE_STEP | ONE, U | RIGHT | ONE,
                      RIGHT | FOUR, U | RIGHT | ONE, TOGGLE_STEP | RIGHT | SIXTEEN, LEFT | SPACE | SIXTY_FOUR],
                     {(2, 6): CHECKPOINT, (3, 6): GEM, (7, 6): WALKER, (5, 6): SPIKES, (9, 6): SPRING}),
}

folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "movement")
os.makedirs(folder, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(folder, name), "wb") as seed:
        seed.write(data)
