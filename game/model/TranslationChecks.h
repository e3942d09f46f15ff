// Whether a catalog's text may stand in for the English one: the same printf conversions,
// and no control characters a terminal would obey.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The arguments a printf format takes, one entry an argument in order (a `*` width or
// precision is an int of its own), each named by its length modifier and kind. Nothing for
// a format that cannot be trusted at all: a %n, a positional argument (%1$s), an unknown
// conversion or a % at the end.
std::optional<std::vector<std::string>> formatArguments(const char* format);

// True when both take the same arguments in the same order; %% and the flags, widths and
// precisions that take no argument may differ.
bool sameConversions(const char* english, const char* translation);

// A C0 control other than newline and tab, DEL, or a C1 control (a lone byte or UTF-8).
bool holdsControlCharacters(const char* text);

// Whether a translation may be shown, or printed, in place of the English text; for a
// plural, it may take the arguments of either English form.
bool translationFits(const char* english, const char* translation);
bool pluralTranslationFits(const char* singular, const char* plural, const char* translation);
