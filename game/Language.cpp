// The player's language: the locale, the text domain and where its catalogs lie.
#include "game/Language.h"

#include "game/model/Texts.h"

#include <libintl.h>

#include <climits>
#include <clocale>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* TEXT_DOMAIN = "pairvane";

bool isFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string binaryFolder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return "";
    const std::string binary(path, static_cast<std::size_t>(length));
    const std::size_t slash = binary.rfind('/');
    return slash == std::string::npos ? "" : binary.substr(0, slash);
}

const char* lookUp(const char* text) { return dgettext(TEXT_DOMAIN, text); }

const char* lookUpPlural(const char* singular, const char* plural, unsigned long count)
{
    return dngettext(TEXT_DOMAIN, singular, plural, count);
}

} // namespace

const char* catalogFolder(const char* binaryFolder)
{
    static std::string folder;
    const std::string beside = std::string(binaryFolder) + "/locale";
    // A build tree compiles its catalogs next to the binary; an installed binary finds them
    // by the install's own layout, relative to itself when the layout allows.
    if (*binaryFolder && isFolder(beside))
        folder = beside;
    else if (PAIRVANE_LOCALEDIR_FROM_BINARY[0] != '/' && *binaryFolder)
        folder = std::string(binaryFolder) + "/" + PAIRVANE_LOCALEDIR_FROM_BINARY;
    else
        folder = PAIRVANE_LOCALEDIR;
    return folder.c_str();
}

void setUpLanguage()
{
    std::setlocale(LC_ALL, "");
    // Numbers are written and read the same in every language: the records file, and the
    // decoders' and the mixer's parsing, stay in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    bindtextdomain(TEXT_DOMAIN, catalogFolder(binaryFolder().c_str()));
    // SDL_ttf draws UTF-8, whatever character set the terminal's locale names.
    bind_textdomain_codeset(TEXT_DOMAIN, "UTF-8");
    textdomain(TEXT_DOMAIN);
    setTextLookups(lookUp, lookUpPlural);
}
