// Control characters in names, escaped for a line of text.
#include "game/model/EscapedNames.h"

#include <cstdio>

namespace {

void putEscaped(std::string& out, unsigned char byte)
{
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    out += escaped;
}

} // namespace

std::string escapeControlCharacters(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (byte < 0x20 || byte == 0x7F) {
            putEscaped(out, byte);
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            // U+0080..U+009F: some terminals take U+009B as the start of a command.
            putEscaped(out, byte);
            putEscaped(out, next);
            ++i;
        } else {
            out.push_back(static_cast<char>(byte));
        }
    }
    return out;
}
