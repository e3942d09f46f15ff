// The picture sets of this run, built-in and the player's, and the card faces each shows.
#include "game/sets/PictureSets.h"

#include "engine/BrovikEngine.h"
#include "game/canvas/GamePictures.h"
#include "game/model/Layout.h"
#include "game/model/SpokenTexts.h"
#include "game/model/Texts.h"
#include "game/pictures/DecodingWorkers.h"
#include "game/sets/PictureSetStore.h"

#include <cstring>

// Puts two kinds of picture set behind one run of set numbers: those below BUILT_IN_SET_COUNT pick
// ready pictures from iconSets, higher ones index pictureSets. For a player's set, dealFaceCount
// has dealSetPairs fill `dealt`, and cardPicture and cardName then follow a face number through
// that list to a pair and one of its sides. The chosen set, iconSet, is shared with the screens,
// and a deal that fails changes it here.
std::vector<PictureSet> pictureSets;

namespace {

// The names records are kept under; the player reads them translated.
const char* const BUILT_IN_NAMES[BUILT_IN_SET_COUNT] = {N_("animals"), N_("food"), N_("things")};

bool isBuiltIn(int set) { return set >= 0 && set < BUILT_IN_SET_COUNT; }

} // namespace

PictureSet* playerPictureSet(int set)
{
    const int index = set - BUILT_IN_SET_COUNT;
    return index >= 0 && index < static_cast<int>(pictureSets.size())
               ? &pictureSets[static_cast<std::size_t>(index)]
               : nullptr;
}

SDL_Surface* surfaceOf(const RgbaImage& image)
{
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, image.width, image.height, 32,
                                                0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
    if (!surface)
        return nullptr;
    SDL_LockSurface(surface);
    // Copied row by row because SDL may pad a surface's rows, so pitch can exceed width * 4.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(static_cast<Uint8*>(surface->pixels) + y * surface->pitch, image.at(0, y),
                    static_cast<std::size_t>(image.width) * 4);
    SDL_UnlockSurface(surface);
    // SDL_DisplayFormatAlpha needs a video mode to convert to; before there is one the plain RGBA
    // surface is returned.
    if (!SDL_GetVideoSurface())
        return surface;
    SDL_Surface* converted = SDL_DisplayFormatAlpha(surface);
    if (!converted)
        return surface;
    SDL_FreeSurface(surface);
    return converted;
}

void freeFaces(PictureSet& set, bool samplesToo)
{
    // The loop header doesn't advance: erase already returns the next entry, so only the branches
    // that keep one step on.
    for (auto it = set.faces.begin(); it != set.faces.end();) {
        if (it->second.sample && !samplesToo) {
            ++it;
            continue;
        }
        // A failed face may have no surface; SDL_FreeSurface ignores null.
        SDL_FreeSurface(it->second.surface);
        if (it->second.failed) {
            it->second.surface = nullptr;
            ++it;
        } else {
            it = set.faces.erase(it);
        }
    }
    if (samplesToo) {
        SDL_FreeSurface(set.cover.surface);
        set.cover = Face{};
    }
}

int pictureSetCount() { return BUILT_IN_SET_COUNT + static_cast<int>(pictureSets.size()); }

const char* pictureSetName(int set)
{
    if (isBuiltIn(set))
        return BUILT_IN_NAMES[set];
    const PictureSet* own = playerPictureSet(set);
    return own ? own->found.name.c_str() : "";
}

const char* chosenSetName() { return pictureSetName(iconSet); }

std::string shownPictureSetName(const std::string& name)
{
    for (const char* builtIn : BUILT_IN_NAMES)
        if (name == builtIn)
            return _(builtIn);
    return name;
}

int setFaceCount(int set)
{
    const PictureSet* own = playerPictureSet(set);
    if (!own)
        return FACES_PER_SET;
    // Once loaded, only the dealt pairs count: a set found with 40 pairs answers 40 before loading
    // and 18 after a deal of 18.
    return static_cast<int>(own->loaded ? own->dealt.size() : own->found.contents.pairs.size());
}

bool dealMakesFaces()
{
    const PictureSet* own = playerPictureSet(iconSet);
    return own && own->loaded;
}

int dealFaceCount(bool shown, const std::function<void(int, int)>& progress)
{
    PictureSet* own = playerPictureSet(iconSet);
    if (!own || !own->loaded)
        return FACES_PER_SET;
    bool dealt = false;
    {
        // Faces still to make keep the deal a moment, within its time.
        PictureWorkTime time;
        dealt = dealSetPairs(*own, pairsFor(boardSize), shown, progress);
    }
    if (dealt) {
        // A Stop deals with `shown` false, so its pairs remain for the next Start to use.
        own->dealtShown = shown;
        return static_cast<int>(own->dealt.size());
    }
    // Pictures that broke since the set was chosen left too few pairs: the game goes on
    // with the built-in set it starts with, and the set says why when chosen again.
    reportTooFewPairs(*own, own->draw.left());
    own->tooFew = true;
    // Must come before iconSet changes, since it needs the number of the set being given up.
    releaseSetFaces(iconSet);
    iconSet = DEFAULT_PICTURE_SET;
    return FACES_PER_SET;
}

SDL_Surface* cardPicture(int set, int face, int side)
{
    // The upper bound is inclusive because face 0 is the cover and the pairs' faces run from 1 to
    // FACES_PER_SET.
    if (isBuiltIn(set))
        return face >= 0 && face <= FACES_PER_SET ? iconSets[set][face] : nullptr;
    PictureSet* own = playerPictureSet(set);
    if (!own)
        return nullptr;
    // Answered before the `loaded` check, so a set not yet loaded still has a cover, borrowed from
    // the first built-in set if need be.
    if (face == 0)
        return own->cover.surface ? own->cover.surface : iconSets[0][0];
    if (!own->loaded || face < 1 || face > static_cast<int>(own->dealt.size()))
        return nullptr;
    // Face 3 reads dealt[2]; if that holds 7, the card comes from pairs[7].
    const SetPair& pair =
        own->found.contents.pairs[static_cast<std::size_t>(own->dealt[static_cast<std::size_t>(face - 1)])];
    // Looked up with find, as indexing the map would add an empty face for a look not made yet.
    const auto found = own->faces.find(lookOf(side == 0 ? pair.a : pair.b));
    return found == own->faces.end() ? nullptr : found->second.surface;
}

std::string cardName(int set, int face, int side)
{
    if (isBuiltIn(set))
        return builtInFaceName(set, face);
    const PictureSet* own = playerPictureSet(set);
    if (!own || !own->loaded || face < 1 || face > static_cast<int>(own->dealt.size()))
        return "";
    const SetPair& pair =
        own->found.contents.pairs[static_cast<std::size_t>(own->dealt[static_cast<std::size_t>(face - 1)])];
    const CardSide& card = side == 0 ? pair.a : pair.b;
    return card.kind == CardSide::Kind::Word ? card.text : spokenFileName(card.text);
}
