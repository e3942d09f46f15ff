// The player's language: the locale, the text domain and where its catalogs lie.
#include "game/text/Language.h"

#include "game/model/Texts.h"

#include <libintl.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

bool isFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

CatalogCheck catalogCheck = isFile;

// The names gettext would try for one entry of LANGUAGE, most particular first, as it
// drops the codeset, the territory and the modifier (ll_TT.codeset@modifier).
std::vector<std::string> nameVariants(const std::string& name)
{
    const std::size_t at = name.find('@');
    const std::string modifier = at == std::string::npos ? "" : name.substr(at);
    const std::string base = name.substr(0, at);
    const std::size_t dot = base.find('.');
    const std::string withTerritory = base.substr(0, dot);
    const std::string language = withTerritory.substr(0, withTerritory.find('_'));
    std::string codeset;
    if (dot != std::string::npos)
        for (const char c : base.substr(dot + 1))
            if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
                codeset += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    std::vector<std::string> variants;
    for (const std::string& variant :
         {name, withTerritory + (codeset.empty() ? "" : "." + codeset) + modifier, withTerritory + modifier,
          withTerritory, language + modifier, language})
        if (!variant.empty() && (variants.empty() || variants.back() != variant))
            variants.push_back(variant);
    return variants;
}

// LANGUAGE as one name with a catalog in `folder`, or "C" for English when none has one:
// gettext is asked for that name alone, so a list of thousands is walked here once instead
// of on every text, and an entry that is a path (gettext would join it to the folder and
// open whatever it reaches) is never given to it.
void resolveLanguage(const std::string& folder)
{
    const char* list = std::getenv("LANGUAGE");
    if (!list || !*list)
        return;
    std::string chosen = "C";
    std::string entries = list;
    for (std::size_t start = 0; start <= entries.size() && chosen == "C";) {
        std::size_t end = entries.find(':', start);
        if (end == std::string::npos)
            end = entries.size();
        const std::string name = entries.substr(start, end - start);
        start = end + 1;
        if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
            continue;
        if (name == "C" || name == "POSIX")
            break;
        for (const std::string& variant : nameVariants(name))
            if (catalogCheck(folder + "/" + variant + "/LC_MESSAGES/" + TEXT_DOMAIN + ".mo")) {
                chosen = variant;
                break;
            }
    }
    setenv("LANGUAGE", chosen.c_str(), 1);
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

void setCatalogCheck(CatalogCheck check) { catalogCheck = check ? check : isFile; }

void setUpLanguage() { setUpLanguageFrom(catalogFolder(binaryFolder().c_str())); }

void setUpLanguageFrom(const char* folder)
{
    resolveLanguage(folder);
    std::setlocale(LC_ALL, "");
    // Numbers are written and read the same in every language: the records file, and the
    // decoders' and the mixer's parsing, stay in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    bindtextdomain(TEXT_DOMAIN, folder);
    // SDL_ttf draws UTF-8, whatever character set the terminal's locale names.
    bind_textdomain_codeset(TEXT_DOMAIN, "UTF-8");
    textdomain(TEXT_DOMAIN);
    setTextLookups(lookUp, lookUpPlural);
}

std::string chosenLanguage()
{
    // The catalog's header, the translation of the empty text, names its language.
    const char* header = dgettext(TEXT_DOMAIN, "");
    const char* field = header ? std::strstr(header, "Language: ") : nullptr;
    if (!field || !*header)
        return "en";
    field += std::strlen("Language: ");
    std::string language;
    for (; *field && *field != '\n' && language.size() < 16; ++field)
        if ((*field >= 'a' && *field <= 'z') || (*field >= 'A' && *field <= 'Z') || *field == '_' ||
            *field == '-')
            language += *field;
    return language.empty() ? "en" : language;
}
