// Names of the player's files and folders as they go into a line on standard error: a control
// character in a name could otherwise end the line early or send the terminal commands.
#pragma once

#include <string>

// `text` with every control character (C0, DEL, and C1 as UTF-8 writes it) written as \xNN,
// one escape a byte; everything else as it is.
std::string escapeControlCharacters(const std::string& text);
