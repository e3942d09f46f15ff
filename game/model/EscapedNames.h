// Names of the player's files and folders as they go into a line on standard error: a control
// character in a name could otherwise end the line early or send the terminal commands.
#pragma once

#include <string>

// `text` with every control character (C0, DEL, and C1 as UTF-8 writes it) written as \xNN,
// one escape a byte; everything else as it is, bytes that are not UTF-8 included.
// The last step of a line about the player's files on its way to standard error or standard
// output, whatever the line holds. A name that is not UTF-8 at all is first spelled
// out byte by byte with printableName (game/model/Utf8Text.h), which leaves control
// characters in UTF-8 names to this.
std::string escapeControlCharacters(const std::string& text);
