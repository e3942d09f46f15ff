// The two screens that lie over the dimmed main screen: picture-set selection and help.
#pragma once

#include "game/model/SpokenTexts.h"

#include <SDL.h>

extern const SDL_Rect panelRect;

void dimScreen();
// Copies the panel's rectangle of the background onto the screen.
void restorePanel();
// f on every screen: the window full screen or back, said when speech is on.
void toggleFullScreen();
// Where t says the player is while a modal screen is open, for as long as this lives.
class ModalPlace {
public:
    explicit ModalPlace(SpokenPlace place);
    ~ModalPlace();
    ModalPlace(const ModalPlace&) = delete;
    ModalPlace& operator=(const ModalPlace&) = delete;

private:
    SpokenPlace outer;
};
// The events both modal screens treat alike: f toggles full screen, t switches speech, q and
// the close request quit, an uncovered window is shown again. True when the event was one of these; every
// other event, other keys included, is left to the screen.
bool handleModalCommonEvent(const SDL_Event& event);

// Turns a key that stands for one of the screen's buttons into a press on it.
using ModalKeyPress = void (*)(SDL_Event* event);

// One step of a modal screen's loop: takes one event for the screen, handling what both
// screens treat alike, and turns its keys into presses. False when there is nothing for the
// screen: the queue was empty (and the screen has slept until input), or the event was f or
// an uncovered window.
bool takeModalEvent(SDL_Event* event, ModalKeyPress keyPress);
void runIconSetScreen();
void runHelpScreen();

// While the game is busy making a picture set's pictures (a page of samples, a chosen set, a
// deal), for as long as it lives. Every key and button press and release is kept in its order
// for the loop that runs after the work (see keepEvent), so that an Escape pressed during a
// load still closes the screen, and a Start's release still brings the redraw it is owed.
// They are kept where SDL takes them in, with pointer motion dropped there, so however many
// come they never fill SDL's queue of 128 events and push a close request out of it. q, f and
// the close request are not kept: answerWhileBusy acts on them at once. Nests.
struct BusyInput {
    BusyInput();
    ~BusyInput();
    BusyInput(const BusyInput&) = delete;
    BusyInput& operator=(const BusyInput&) = delete;
};
// Called often while busy (about every 30 ms): takes every event waiting at once, from
// SDL's own queue, where the display puts them. A close request or q ends the game, f and
// an uncovered or minimised window are answered as ever; other keys and presses are kept.
void answerWhileBusy();
