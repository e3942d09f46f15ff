// The player's picture sets of this run and the card faces made for them, shared by the
// files that list the sets (SetListing.cpp), make their faces (SetFaces.cpp) and hand them
// to the screens (PictureSets.cpp). Everything here lives on the game's own thread.
#pragma once

#include "game/model/FacePixels.h"
#include "game/model/PairDraw.h"
#include "game/sets/SetSearch.h"

#include <SDL.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

struct Face {
    SDL_Surface* surface = nullptr;
    bool failed = false; // reported once, never tried again
    bool sample = false; // kept when the set's other faces are freed
};

// A picture set of the player's, found at start-up. Its faces are made as deals draw its
// pairs, and kept while it is chosen, so a later deal makes only the faces it has not seen.
struct PictureSet {
    FoundSet found;
    std::map<std::string, Face> faces; // by the look of the card (lookOf)
    Face cover;
    PairDraw draw;            // the order deals take the pairs in; broken pairs refused
    std::vector<int> dealt;   // the pairs of the next or present board: its face k is dealt[k-1]
    bool dealtShown = false;  // `dealt` went to a game; the next deal draws afresh
    bool checked = false;     // every picture's file looked at, when first chosen
    bool loaded = false;      // chosen, and enough of its pairs can be made
    bool samplesMade = false; // the first three faces tried
    bool tooFew = false;      // found to have too few pairs that can be made; said once
};

// After the built-in sets, in the order of the selection screen.
extern std::vector<PictureSet> pictureSets;

// The player's picture set numbered `set` among all sets; null for a built-in set or none.
PictureSet* playerPictureSet(int set);
// Frees the faces of a set, but those shown as samples unless `samplesToo`. A face that
// failed stays known as failed, so its line is not written again.
void freeFaces(PictureSet& set, bool samplesToo);
// A surface of the RGBA picture, in the display's layout once there is a display.
SDL_Surface* surfaceOf(const RgbaImage& image);

// Makes the faces of every pair, calling `progress` (faces made, faces in all) before each
// and while waiting; returns the pairs whose two faces both exist.
std::vector<int> makeAllFaces(PictureSet& set, const std::function<void(int, int)>& progress);
// Draws the pairs of a board of `count` pairs into `set.dealt`, making their faces (and the
// cover) when `withFaces`; a pair whose face cannot be made is named and another drawn in its
// place. False when the set turns out to have fewer pairs that can be made than a set needs.
bool dealSetPairs(PictureSet& set, int count, bool withFaces, const std::function<void(int, int)>& progress);
// The line said when a set has fewer pairs left than a board needs.
void reportTooFewPairs(const PictureSet& set, int pairsLeft);
