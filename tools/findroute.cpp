// findroute LEVEL_FILE RUN_FILE: searches the level for a route to the flag
// (RouteSearch, on every core, at the editor's bound) and writes it as a
// recorded run (assets/runs/). The search being deterministic, the same
// level always gives the same file.

#include "level/Level.h"
#include "run/PlaySession.h"
#include "run/RouteSearch.h"
#include "run/RunReplay.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: findroute LEVEL_FILE RUN_FILE\n";
        return 2;
    }
    Level level;
    if (!level.load(argv[1]))
        return 1;
    RouteSearch search(level, PlaySession::fallbackStart, RouteSearch::Settings());
    const RouteSearch::Result result = search.run();
    std::cout << RouteSearch::line(result) << " (" << result.states << " states)" << std::endl;
    if (!result.found)
        return 1;
    std::ofstream out(argv[2], std::ios::binary);
    out << RunReplay::text(result.route);
    return out.flush() ? 0 : 1;
}
