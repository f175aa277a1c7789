/*
 * Checks that EscapedText::of writes control characters and malformed UTF-8 as \x and two hex
 * digits for each byte, and leaves valid printable text, backslashes included, unchanged.
 */
#include "framework/EscapedText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EscapedText, TerminalCommandsAreShownAndEveryOtherTextStaysAsItIs)
{
    struct Case {
        const char* what;
        std::string text;
        std::string shown;
    };
    // Some literals are split, as in "\x9b" "2J", because a hex escape would otherwise swallow the
    // digits after it. The NUL case passes its length, 4, since the text would end at the NUL
    // without it. The bytes c2 9b are valid UTF-8 but encode a control, U+009B, so both are
    // escaped.
    const Case cases[] = {
        {"plain words", "Could not parse Block,4,4,t,f", "Could not parse Block,4,4,t,f"},
        {"a backslash of its own", "a\\x1b", "a\\x1b"},
        {"a title change and a screen clear", "\x1b]0;PWNED\x07\x1b[2J", "\\x1b]0;PWNED\\x07\\x1b[2J"},
        {"line ends and a tab", "a\r\nb\tc", "a\\x0d\\x0ab\\x09c"},
        {"a NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
        {"letters of other languages", "Gr\xc3\xbc\xc3\x9f\x65 \xe6\x97\xa5 \xf0\x9f\x98\x80",
            "Gr\xc3\xbc\xc3\x9f\x65 \xe6\x97\xa5 \xf0\x9f\x98\x80"},
        {"the C1 control CSI in UTF-8", "a\xc2\x9b" "2Jb", "a\\xc2\\x9b2Jb"},
        {"the first letter past the C1 controls", "\xc2\xa0", "\xc2\xa0"},
        {"CSI as a byte of its own", "a\x9b" "2J", "a\\x9b2J"},
        {"a sequence cut short at the end", "a\xe6\x97", "a\\xe6\\x97"},
        {"a lead byte before a plain letter", "\xc2" "A", "\\xc2" "A"},
        {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"past the last code point", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EscapedText::of(c.text), c.shown);
    }
}

} // namespace
