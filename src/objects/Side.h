#pragma once

// Sides of a moving object, passed as plain ints to the contact callbacks.
enum Side { Left = 0, Right = 1, Down = 2, Up = 3 };
