// Names with control characters, as a line on standard error shows them.
#include "game/model/EscapedNames.h"

#include <gtest/gtest.h>

namespace {

// Runs names through escapeControlCharacters and compares the whole result, since unchanged bytes
// matter as much as escaped ones.
TEST(EscapedNames, ControlCharactersAreEscapedAndEverythingElseKept)
{
    // C2 is escaped only together with a following control byte such as 9B; before A0 or at the
    // end it stays. The 9B literal is split because a hex escape would also swallow the digit 2
    // after it.
    const struct {
        const char* name;
        std::string text, shown;
    } cases[] = {
        // name, text, as shown
        {"plain", "holiday/IMG_0001.jpg", "holiday/IMG_0001.jpg"},
        {"a line end", "two\nlines.png", "two\\x0Alines.png"},
        {"a carriage return and a tab", "a\rb\tc", "a\\x0Db\\x09c"},
        {"a terminal's colour command", "\x1b[31mred.png", "\\x1B[31mred.png"},
        {"delete", "del\x7f.png", "del\\x7F.png"},
        {"U+009B, a command start to some terminals",
         "x\xC2\x9B"
         "2J.png",
         "x\\xC2\\x9B2J.png"},
        {"letters beyond ASCII", "caf\xC3\xA9 \xC2\xA0\xE2\x82\xAC.png",
         "caf\xC3\xA9 \xC2\xA0\xE2\x82\xAC.png"},
        {"a lone C2 at the end", "end\xC2", "end\xC2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(escapeControlCharacters(c.text), c.shown);
    }
}

} // namespace
