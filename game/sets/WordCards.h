// Word cards: a word or a few words of a picture set's pairs.txt, drawn on a plain card.
#pragma once

#include <SDL.h>

#include <string>

// The card, in the game's font at the largest size that fits it in up to three lines; null
// with the reason in `problem` when even the smallest size leaves it too long. On the game's
// own thread only: the fonts are opened once and kept.
SDL_Surface* makeWordCard(const std::string& text, std::string* problem);
