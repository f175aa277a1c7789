/*
 * Checks the stream buffer that stands between an ostream and another buffer: it holds text back
 * until a line is complete, then passes it on escaped. Flushing does not release an unfinished
 * line; destroying the buffer does.
 */
#include "framework/EscapingLines.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A library's diagnostics, written as SFML writes them (in pieces, a line
// end and a flush), come out a whole line at a time, escaped.
TEST(EscapingLines, EachLineComesOutEscapedAtItsEnd)
{
    struct Case {
        const char* what;
        std::vector<std::string> pieces; // each written and flushed
        std::string shown;
    };
    // The split letter shows why a flush must not pass text on: c3 alone is malformed and would be
    // escaped, but joined with bc it is a whole letter. The '\n' stays raw while the '\r' before
    // it becomes \x0d.
    const std::vector<Case> cases = {
        {"a tileset name with a title change",
            {"Failed to load image \"", "a\x1b]0;PWNED\x07.png", "\". Reason: Unable to open file\n"},
            "Failed to load image \"a\\x1b]0;PWNED\\x07.png\". Reason: Unable to open file\n"},
        {"two lines, the line ends kept", {"one\n", "two\r\n"}, "one\ntwo\\x0d\n"},
        {"a letter of two bytes split by a flush", {"Gr\xc3", "\xbc\xc3\x9f" "e\n"}, "Gr\xc3\xbc\xc3\x9f" "e\n"},
        {"plain words", {"Failed to load image \"\". Reason: Unable to open file\n"},
            "Failed to load image \"\". Reason: Unable to open file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::stringbuf to;
        {
            EscapingLines escaping(to);
            std::ostream out(&escaping);
            for (const std::string& piece : c.pieces)
                out << piece << std::flush;
        }
        EXPECT_EQ(to.str(), c.shown);
    }
}

TEST(EscapingLines, ALastLineWithoutItsEndWaitsForItAndComesOutAtTheEnd)
{
    std::stringbuf to;
    // Held by pointer so that the test can destroy it while the target buffer lives on; after the
    // reset, out must not be written to.
    auto escaping = std::make_unique<EscapingLines>(to);
    std::ostream out(escaping.get());
    out << "done\nhalf \x1b[2J" << std::flush;
    EXPECT_EQ(to.str(), "done\n");
    escaping.reset();
    EXPECT_EQ(to.str(), "done\nhalf \\x1b[2J");
}

}
