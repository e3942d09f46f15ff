// The checks a catalog's text passes before it stands in for the English one.
#include "game/model/TranslationChecks.h"

#include "game/model/Utf8Text.h"

#include <cstring>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The length modifier at `c`, as one name for its spellings; c is moved past it.
std::string lengthModifier(const char*& c)
{
    for (const char* modifier : {"hh", "ll", "h", "l", "q", "L", "j", "z", "Z", "t"}) {
        const std::size_t length = std::strlen(modifier);
        if (std::strncmp(c, modifier, length) == 0) {
            c += length;
            const std::string name = modifier;
            return name == "q" ? "ll" : name == "Z" ? "z" : name;
        }
    }
    return "";
}

// The kind of argument a conversion letter takes, or nothing for one printf does not know
// or that writes to memory (%n).
std::optional<std::string> conversionKind(char conversion, const std::string& length)
{
    switch (conversion) {
    case 'd':
    case 'i': return length + "signed";
    case 'o':
    case 'u':
    case 'x':
    case 'X': return length + "unsigned";
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case 'a':
    case 'A': return (length == "L" ? "long double" : "double");
    case 'c': return length == "l" ? "wide char" : "char";
    case 'C': return std::string("wide char");
    case 's': return length == "l" ? "wide string" : "string";
    case 'S': return std::string("wide string");
    case 'p': return std::string("pointer");
    case 'm': return std::string("error text"); // glibc's strerror(errno): no argument
    default: return std::nullopt;
    }
}

} // namespace

std::optional<std::vector<std::string>> formatArguments(const char* format)
{
    std::vector<std::string> arguments;
    for (const char* c = format; *c; ++c) {
        if (*c != '%')
            continue;
        ++c;
        if (*c == '%')
            continue;
        // A positional argument may reorder the others legitimately, but no catalog of ours
        // needs one: refusing it keeps the comparison a plain list.
        const char* digits = c;
        while (isDigit(*digits))
            ++digits;
        if (*digits == '$')
            return std::nullopt;
        while (*c && std::strchr("-+ #0'I", *c))
            ++c;
        for (bool precision : {false, true}) {
            if (precision) {
                if (*c != '.')
                    break;
                ++c;
            }
            if (*c == '*') {
                ++c;
                if (isDigit(*c))
                    return std::nullopt; // *m$
                arguments.emplace_back("signed");
            }
            while (isDigit(*c))
                ++c;
        }
        const std::string length = lengthModifier(c);
        const std::optional<std::string> kind = conversionKind(*c, length);
        if (!kind)
            return std::nullopt;
        arguments.push_back(*kind);
    }
    return arguments;
}

bool sameConversions(const char* english, const char* translation)
{
    const auto wanted = formatArguments(english);
    const auto given = formatArguments(translation);
    return wanted && given && *wanted == *given;
}

bool holdsControlCharacters(const char* text)
{
    // Decoded as the terminal might: an overlong sequence for ESC is ESC, and a stray byte
    // 0x9B is the one-byte CSI of an 8-bit terminal.
    for (const char32_t point : codePoints(text))
        if ((point < 0x20 && point != '\n' && point != '\t') || (point >= 0x7F && point <= 0x9F))
            return true;
    return false;
}

bool translationFits(const char* english, const char* translation)
{
    return sameConversions(english, translation) && !holdsControlCharacters(translation);
}

bool pluralTranslationFits(const char* singular, const char* plural, const char* translation)
{
    return (sameConversions(plural, translation) || sameConversions(singular, translation)) &&
           !holdsControlCharacters(translation);
}
