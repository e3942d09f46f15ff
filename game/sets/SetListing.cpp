// Listing the player's picture sets: at start-up, where nothing is decoded, and for
// --list-sets, where every picture is tried so that each problem gets its line.
#include "game/sets/PictureSets.h"

#include "engine/BrovikEngine.h"
#include "game/model/EscapedNames.h"
#include "game/model/Layout.h"
#include "game/model/Texts.h"
#include "game/pictures/FaceCache.h"
#include "game/sets/PictureSetStore.h"
#include "game/sets/SetSearchNote.h"

#include <SDL_ttf.h>

#include <cstdio>
#include <initializer_list>
#include <string>

namespace {

// A translated line with its %s filled in order; names and folders may be of any length.
std::string textWith(const char* format, std::initializer_list<std::string> values)
{
    std::string text;
    auto value = values.begin();
    for (const char* c = format; *c; ++c) {
        if (c[0] == '%' && c[1] == 's' && value != values.end()) {
            text += *value++;
            ++c;
        } else {
            text += *c;
        }
    }
    return text;
}

void reportAll(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        reportError("%s", escapeControlCharacters(line).c_str());
}

void printLine(const std::string& text)
{
    std::fputs(escapeControlCharacters(text).c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The pairs of a set whose faces can all be made; each that cannot gets its line.
int pairsThatDecode(const FoundSet& found)
{
    PictureSet set;
    set.found = found;
    const int pairs = static_cast<int>(makeAllFaces(set, nullptr).size());
    freeFaces(set, true);
    if (pairs < MIN_SET_PAIRS)
        reportTooFewPairs(set, pairs);
    return pairs;
}

void printSet(const FoundSet& found)
{
    if (!found.hiddenBy.empty()) {
        // TRANSLATORS: a set's name, its folder, and the folder of the set of that name
        // that is used instead.
        printLine(textWith(_("%s: %s, hidden by %s"), {found.name, found.folder, found.hiddenBy}));
        return;
    }
    reportAll(found.contents.problems);
    const int pairs =
        found.playable() ? pairsThatDecode(found) : static_cast<int>(found.contents.pairs.size());
    // TRANSLATORS: a set's name, its pairs and its folder.
    std::string text = textWith(P_("%s: %s pair, %s", "%s: %s pairs, %s", static_cast<unsigned long>(pairs)),
                                {found.name, std::to_string(pairs), found.folder});
    if (pairs < MIN_SET_PAIRS)
        text += _(" (not playable: a set needs at least 18 pairs)");
    printLine(text);
}

} // namespace

void listOwnSets()
{
    forgetOwnSets();
    const SetSearch search = findSets(setSearchFoldersFromEnvironment());
    reportAll(search.problems);
    for (const FoundSet& found : search.sets) {
        if (!found.hiddenBy.empty())
            continue;
        reportAll(found.contents.problems);
        if (found.playable()) {
            PictureSet set;
            set.found = found;
            pictureSets.push_back(std::move(set));
        }
    }
}

void forgetOwnSets()
{
    for (PictureSet& set : pictureSets)
        freeFaces(set, true);
    pictureSets.clear();
    if (iconSet >= BUILT_IN_SET_COUNT)
        iconSet = DEFAULT_PICTURE_SET;
}

void printOwnSets()
{
    TTF_Init();
    const std::vector<std::string> folders = setSearchFoldersFromEnvironment();
    const SetSearch search = findSets(folders);
    std::fflush(stdout);
    reportAll(search.problems);
    if (search.sets.empty())
        printSetSearchFolders(folders);
    for (const FoundSet& found : search.sets)
        printSet(found);
    const std::string cache = faceCacheFolder();
    if (!cache.empty())
        // TRANSLATORS: the folder of the face cache, which may be deleted at any time.
        printLine(textWith(_("Card faces made from pictures are kept in %s (it may be deleted at any time)"),
                           {cache}));
    TTF_Quit();
}
