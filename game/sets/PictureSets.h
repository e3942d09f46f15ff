// The picture sets of this run: the three built-in ones and the player's own, listed at
// start-up (SetListing.cpp); a player's set's samples are made when the selection screen
// first shows them, and the faces of the pairs a deal draws when it is chosen and at each
// deal (SetFaces.cpp); the screens take names and faces from PictureSets.cpp.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>

// Looks for the player's picture sets where the environment says, reporting each bad input
// in one line, and makes them the sets after the built-in ones. Nothing is decoded.
void listOwnSets();
// Drops the player's sets and their pictures; the chosen set goes back to the default if it was one.
void forgetOwnSets();

// --list-sets: every set found, its folder, its pairs and its problems, decoding each
// picture to find those it cannot use. Needs no display.
void printOwnSets();

int pictureSetCount(); // built-in and own
// The chosen set's name: the built-in set's ("animals", "food", "things") or the player's set's
// folder name. What a record of best times keys a set by.
const char* chosenSetName();
const char* pictureSetName(int set);
// A picture set's name (a records key) as the player reads it: a built-in set's translated.
std::string shownPictureSetName(const std::string& name);
// The faces a board may show: a built-in set's 30, or a player's set's pairs of the present
// deal once it is chosen.
int setFaceCount(int set);
// Before a deal of the chosen set: a player's set draws the board's pairs afresh and, for a
// board that is to be `shown` (a game, not the covered board after Stop), makes the faces it
// has not made yet, calling `progress` (faces made, faces to make) before each and while
// waiting for a picture. Returns the faces to deal from. When too few pairs are left, says so
// and falls back to the built-in set the game starts with.
int dealFaceCount(bool shown, const std::function<void(int, int)>& progress = nullptr);
// Whether dealFaceCount may have faces to make: a player's set is chosen and playable. Its
// caller then answers the window and keeps the input while the deal lasts.
bool dealMakesFaces();
// The picture of a card: face 0 is the cover; side 0 or 1 of a pair. Null when there is none.
SDL_Surface* cardPicture(int set, int face, int side);
// What a card says aloud: a built-in picture's name, a player's picture's file name, a word
// card's word. Empty when there is none.
std::string cardName(int set, int face, int side);
// The first three faces of a set (fewer when the set has not that many usable), made once,
// calling `progress` (samples made, three) before each and while waiting for a picture.
int setSamples(int set, SDL_Surface* samples[3], const std::function<void(int, int)>& progress = nullptr);
// Whether setSamples has nothing left to make for the set: drawing shows samples only then,
// so no picture is decoded inside a drawing.
bool samplesMade(int set);
// When a player's set is chosen: looks at every picture's file and makes the faces of the
// first deal for the board chosen, calling `progress` (faces made, faces to make) before
// each; true when it is playable. When too few pairs are left, false with the number that
// may still be made in `pairsLeft`, said once; nothing else changes.
bool loadSetFaces(int set, const std::function<void(int, int)>& progress, int* pairsLeft);
// Frees the faces of a player's set that is no longer chosen, but its samples.
void releaseSetFaces(int set);
