// The notes of the selection screen beside its rows: a picture set's name, why it cannot be
// chosen, and the loading note while its pictures are made.
#pragma once

#include <SDL.h>

#include <string>

// A picture set's name goes this far below its row's marker.
constexpr int NAME_BELOW_MARKER = 30;
// Notes end inside the panel, left of this x.
constexpr int NOTE_RIGHT_END = 757;

void blitText(SDL_Surface* text, int x, int y);
// Draws UTF-8 text in the small font's size in the face that has its letters; a translated
// note (`shrinks`) may be drawn smaller, down to the floor. What still does not fit is cut
// with an ellipsis inside the panel, as a long set name always was.
void drawNote(std::string text, SDL_Color colour, int x, int y, bool shrinks);

// The note on a row while a picture set's pictures are made: "Loading n of N", and a dot
// more every quarter of a second, so that it moves on while one large picture takes its time.
struct LoadingNote {
    int row;
    std::string shown; // what the row shows now, drawn again only when it changes
};
// Answers the window's events (answerWhileBusy), then shows the note as it is now.
void showLoading(LoadingNote& note, int done, int total);
