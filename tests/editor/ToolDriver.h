#pragma once

// A level document and the editor's tools, driven update by update as the
// game drives them, for the region tools' tests.

#include "editor/DocumentDriver.h"
#include "editor/EditorTools.h"

#include <string>
#include <vector>

struct ToolDriver : DocumentDriver {
    // A left drag through these cells, an update at each, and the release; what it printed.
    std::string drag(const std::vector<sf::Vector2i>& path)
    {
        for (const sf::Vector2i& cell : path)
            tools.update(document, brush, cell, true, false, false);
        tools.release(document, brush);
        return printed();
    }

    EditorTools tools;
    Brush brush;
};
