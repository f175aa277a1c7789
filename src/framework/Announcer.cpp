/*
 * Prints each message at once and queues its pieces until takeShown hands them over and empties
 * the queue.
 */
#include "framework/Announcer.h"

#include <utility>

void Announcer::say(const std::string& line)
{
    out << line << std::endl;
    std::size_t start = 0;
    // With `<=` an empty message still shows one blank line, and a final line end adds one.
    while (start <= line.size()) {
        std::size_t end = line.find('\n', start);
        if (end == std::string::npos)
            end = line.size();
        shown.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    if (shown.size() > keptLines)
        shown.erase(shown.begin(), shown.end() - static_cast<std::ptrdiff_t>(keptLines));
}

std::vector<std::string> Announcer::takeShown()
{
    return std::exchange(shown, {});
}
