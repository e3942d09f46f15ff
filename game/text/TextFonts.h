// The fonts that draw the player's language: Quicksand for the letters it has, Comfortaa
// for Cyrillic and Greek, each at the size a text needs to fit its place.
#pragma once

#include "game/model/Layout.h"

#include <SDL_ttf.h>

#include <string>

constexpr const char* LATIN_FONT_FILE = "fonts/bluestone.ttf";
constexpr const char* WIDE_FONT_FILE = "fonts/comfortaa.ttf";
// A text too wide for its place shrinks in these steps, and never below the floor.
constexpr int TEXT_POINTS_STEP = 2;
constexpr int TEXT_FLOOR_POINTS = 14;

enum class FontFace { Latin, Wide };

// The three fonts of the screens, the Latin face at 40, 32 and 20 points; start-up opens them.
extern TTF_Font* largeFont;
extern TTF_Font* mediumFont;
extern TTF_Font* smallFont;
TTF_Font* fontOf(FontSize size);

// The face whose file has every letter of UTF-8 `text`: Latin when it has them (always for
// ASCII), else the wide one when that has them, else the one that lacks fewer.
FontFace faceForText(const std::string& text);
// The letters of `text` that the face's file has no glyph for, as UTF-8.
std::string lettersMissing(FontFace face, const std::string& text);

// The face at a size, opened once. The three fonts of the screens stand for the Latin face
// at 40, 32 and 20 points. Null when the file cannot be opened.
TTF_Font* textFont(FontFace face, int points);

struct FittedFont {
    TTF_Font* font;
    int points;
};
// The font that draws `text` in the place of a label set in `font` (one of the three):
// its face, at the largest size in steps from `font`'s own that is at most `room` wide
// (room 0: any width), not below the floor. An English label gets `font` itself.
FittedFont fitText(const std::string& text, TTF_Font* font, int room);
int textWidth(TTF_Font* font, const std::string& text);
// `text` rendered as fitText chooses; null when rendering fails.
SDL_Surface* renderFittedText(const std::string& text, TTF_Font* font, int room, SDL_Color colour);
