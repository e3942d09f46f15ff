// Telling UTF-8 text from other bytes, and writing other bytes so that a line can show them.
#pragma once

#include <string>

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isValidUtf8(const std::string& text);
// A name as it can be printed: when it is not UTF-8, bytes outside printable ASCII are
// written as \xNN.
std::string printableName(const std::string& name);
