// The main screen's event handling: highlights, cursors, presses and hot keys.
#include "engine/BrovikEngine.h"
#include "engine/Cursor.h"
#include "engine/EventSource.h"
#include "engine/Logo.h"
#include "engine/Sound.h"
#include "game/board/KeyboardFocus.h"
#include "game/canvas/ScreenRegions.h"
#include "game/model/Turns.h"
#include "game/play/Pause.h"
#include "game/play/Play.h"
#include "game/play/SpokenPlay.h"
#include "game/screens/KeyboardKeys.h"
#include "game/screens/MainScreen.h"
#include "game/screens/ModalScreens.h"
#include "game/screens/StartStop.h"
#include "game/start/Entry.h"
#include "game/text/Labels.h"
#include "game/text/Speech.h"
#include "game/text/TextFonts.h"

namespace {

void drawEntryLabel(const MainScreenEntry& entry, TextColour colour)
{
    drawLabel(shownLabelText(entry, game), colourOf(colour), entry.x, entry.y, fontOf(entry.font),
              shownLabelRoom(entry, game));
}

// The players label and n step through the choices; only between games, as a game keeps the
// players it was started with, and not under the big logo, which hides the label as it does
// the size buttons.
void stepPlayers(int step)
{
    if (game.running || logoShown)
        return;
    game.playersChoice = stepPlayersChoice(game.playersChoice, step);
    // Cleared whole first: the new text may be shorter than the old.
    const SDL_Rect clear = restoreRegion(playersLabelArea);
    const MainScreenEntry& entry = mainEntry(MainControl::Players);
    drawEntryLabel(entry, labelColour(entry, game, boardSize));
    updateScreenPart(clear.x, clear.y, clear.w, clear.h);
    speak(shownLabelText(entry, game));
}

void changeVolume()
{
    cycleVolume();
    redrawPending = 1;
    speak(spokenVolume(volumeStep()));
}

void chooseBoardSize(int size)
{
    setBoardSize(size);
    speak(spokenBoardSize(size));
}

SpokenPlace placeNow()
{
    if (game.paused)
        return SpokenPlace::Paused;
    return game.running ? SpokenPlace::Game : SpokenPlace::MainScreen;
}

void performPress(const MainScreenEntry& entry)
{
    playSound(game.click2Sound);
    switch (entry.control) {
    case MainControl::Quit: quitGame(); break;
    case MainControl::Volume: changeVolume(); break;
    case MainControl::Help: runHelpScreen(); break;
    case MainControl::Select: runIconSetScreen(); break;
    case MainControl::Small: chooseBoardSize(2); break;
    case MainControl::Medium: chooseBoardSize(4); break;
    case MainControl::Large: chooseBoardSize(6); break;
    case MainControl::StartStop:
        redrawPending = 1;
        startStop();
        break;
    case MainControl::Players: stepPlayers(1); break;
    }
}

void handlePress(int x, int y)
{
    const bool running = game.running != 0;
    if (!running && inLogoHotArea(x, y)) {
        playSound(game.click2Sound);
        toggleLogo();
        return;
    }
    if (logoShown)
        return;
    if (game.paused) {
        // The panel lies over the board: a press on it goes on and turns no card.
        if (pausePanelArea.contains(x, y)) {
            playSound(game.click2Sound);
            goOn();
            return;
        }
    } else if (running && handleBoardClick(x, y) == 1) {
        return;
    }
    if (const MainScreenEntry* entry = findPressedControl(x, y, running))
        performPress(*entry);
}

void handleMotion(int x, int y)
{
    const bool running = game.running != 0;
    if (!running && inLogoHotArea(x, y)) {
        SDL_SetCursor(getHandCursor());
        return;
    }
    if (logoShown) {
        SDL_SetCursor(getArrowCursor());
        return;
    }
    if (game.paused && pausePanelArea.contains(x, y)) {
        SDL_SetCursor(getHandCursor());
        return;
    }
    if (running && !game.paused && pointerOverBoard(x, y)) {
        int cellX = 0;
        int cellY = 0;
        const bool turnable = pixelToCell(x, y, &cellX, &cellY) == 0 && cellX < boardSize &&
                              cellY < boardSize && !board[cellX][cellY].removed && !computerHasTurn(turns);
        SDL_SetCursor(turnable ? getHandCursor() : getArrowCursor());
        return;
    }
    if (mainEntry(MainControl::Volume).hoverRegion.contains(x, y)) {
        SDL_SetCursor(getHandCursor());
        return;
    }
    if (const MainScreenEntry* entry = findHoveredControl(x, y, running)) {
        if (!(game.*entry->hoverFlag)) {
            playSound(game.clickSound);
            SDL_SetCursor(getHandCursor());
            game.*entry->hoverFlag = 1;
            drawEntryLabel(*entry, TextColour::Hover);
        }
        return;
    }
    // Over nothing: take back one highlight per event, in drawing order.
    for (const auto& entry : mainScreen) {
        if (entry.hoverFlag && game.*entry.hoverFlag) {
            game.*entry.hoverFlag = 0;
            drawEntryLabel(entry, restingColour(entry, boardSize));
            break;
        }
    }
    SDL_SetCursor(getArrowCursor());
}

void handleKey(const SDL_keysym& keysym)
{
    const SDLKey key = keysym.sym;
    switch (key) {
    // A paused game opens no screen: it waits for the player to go on.
    case SDLK_e:
        if (!game.paused)
            runIconSetScreen();
        break;
    case SDLK_c: tellState(); break;
    case SDLK_f: toggleFullScreen(); break;
    case SDLK_h:
        if (!game.paused)
            runHelpScreen();
        break;
    case SDLK_n: stepPlayers((keysym.mod & KMOD_SHIFT) ? -1 : 1); break;
    case SDLK_p:
    case SDLK_PAUSE: switchPause(); break;
    case SDLK_q: quitGame(); break;
    case SDLK_s:
        redrawPending = 1;
        startStop();
        break;
    case SDLK_t: switchSpeech(placeNow()); break;
    case SDLK_v: changeVolume(); break;
    default: {
        // Playing keys: arrows move the focus, the others do what a press would.
        int x = 0;
        int y = 0;
        if (!moveKeyboardFocus(key) && findMainKeyPress(key, &x, &y))
            handlePress(x, y);
        break;
    }
    }
}

} // namespace

bool handleMainEvent()
{
    SDL_Event event;
    if (!pollEvent(&event))
        return false;
    if (redrawPending)
        drawMainScreen();
    switch (event.type) {
    case SDL_MOUSEMOTION: handleMotion(event.motion.x, event.motion.y); break;
    case SDL_MOUSEBUTTONDOWN: handlePress(event.button.x, event.button.y); break;
    case SDL_KEYDOWN: handleKey(event.key.keysym); break;
    // An uncovered window: shown again as it stands, nothing drawn. The classic library
    // repaints it itself and never asks; sdl12-compat leaves it to the program.
    case SDL_VIDEOEXPOSE: updateWholeScreen(); break;
    case SDL_QUIT: quitGame(); break;
    case SDL_ACTIVEEVENT: pauseWhenHidden(event.active); break;
    default: break;
    }
    return true;
}
