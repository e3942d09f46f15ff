// Telling UTF-8 text from other bytes, and writing other bytes so that a line can show them.
#pragma once

#include <string>
#include <vector>

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isValidUtf8(const std::string& text);
// A file name that is not UTF-8, as a line can name it: bytes outside printable ASCII are
// written as \xNN, so a name in an old 8-bit encoding reads as its bytes rather than as
// stray letters. A UTF-8 name comes back as it is, control characters and all.
// This is the step for a name that is skipped because it is not text; it does not make a line
// safe for a terminal: the line still goes through escapeControlCharacters
// (game/model/EscapedNames.h) as it is written.
std::string printableName(const std::string& name);

// The code points of UTF-8 text; a byte that starts no valid sequence stands for itself.
std::vector<char32_t> codePoints(const std::string& text);
