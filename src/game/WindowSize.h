#pragma once

// The game's window, in pixels: what the program opens and what the camera's
// view is made for.
struct WindowSize {
    static constexpr int width = 640;
    static constexpr int height = 480;
};
