// The one UTF-8 check of the game: file names, pairs.txt lines and records all pass here.
#include "game/model/Utf8Text.h"

#include <cstdint>
#include <cstdio>

// Checks bytes strictly as UTF-8, escapes names that fail, and splits text into code points. The
// check takes each sequence's length and first bits from its lead byte; empty text passes.
// Escaping starts only once the whole name has failed, so even intact multi-byte characters in it
// come out as escapes. The splitting does not call the check and refuses nothing: after a broken
// sequence it moves on by one byte.
bool isValidUtf8(const std::string& text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        int length = 0;
        std::uint32_t value = 0;
        if (c < 0x80) {
            ++p;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            value = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            value = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            value = c & 0x07u;
        } else {
            // Stray continuation bytes end here, as do C0 and C1, which could only begin overlong
            // forms; so the test below needs no case for length 2.
            return false;
        }
        if (end - p < length)
            return false;
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0u) != 0x80u)
                return false;
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
            value = (value << 6) | (p[i] & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF)) ||
            (value >= 0xD800 && value <= 0xDFFF))
            return false;
        p += length;
    }
    return true;
}

std::string printableName(const std::string& name)
{
    if (isValidUtf8(name))
        return name;
    std::string out;
    for (unsigned char c : name) {
        if (c < 0x80 && c >= 0x20) {
            out.push_back(static_cast<char>(c));
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    return out;
}

std::vector<char32_t> codePoints(const std::string& text)
{
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        char32_t point = extra == 3   ? lead & 0x07
                         : extra == 2 ? lead & 0x0F
                         : extra == 1 ? lead & 0x1F
                                      : lead;
        // The last byte must exist before the loop reads it: E2 82 at the end of the text gives
        // 0xE2, then 0x82.
        bool whole = i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; whole && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            whole = (next & 0xC0) == 0x80;
            point = (point << 6) | (next & 0x3F);
        }
        if (!whole) {
            points.push_back(lead);
            ++i;
            continue;
        }
        points.push_back(point);
        i += 1 + static_cast<std::size_t>(extra);
    }
    return points;
}
