// The picture-set selection screen: the built-in sets on its first page, the player's
// picture sets three a page after it.
#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "engine/Sound.h"
#include "game/model/SelectionPages.h"
#include "game/model/Texts.h"
#include "game/pictures/DecodingWorkers.h"
#include "game/play/SpokenPlay.h"
#include "game/screens/MainScreen.h"
#include "game/screens/ModalScreens.h"
#include "game/screens/SelectionNotes.h"
#include "game/sets/PictureSets.h"
#include "game/start/Entry.h"
#include "game/text/Labels.h"
#include "game/text/Speech.h"
#include "game/text/TextFonts.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {

const ModalLabel& prevLabel = helpButtons[static_cast<int>(HelpButton::Prev)];
const ModalLabel& nextLabel = helpButtons[static_cast<int>(HelpButton::Next)];

struct SelectionState {
    int page = 0;
    // Prev and Next light up on this screen alone; the help screen keeps its own.
    bool hoverPrev = false;
    bool hoverNext = false;
    int failedSet = -1; // the set that could not be chosen, said on its row
    int failedPairs = 0;
};

bool prevShown(const SelectionState& state) { return state.page > 0; }
bool nextShown(const SelectionState& state) { return state.page < selectionPageCount(pictureSetCount()) - 1; }

void drawSelectionScreen(const SelectionState& state)
{
    restorePanel();
    const int sets = pictureSetCount();
    for (int row = 0; row < SETS_PER_PAGE; ++row) {
        const int set = setInRow(state.page, row, sets);
        if (set < 0)
            continue;
        // Samples not made yet are made behind a loading note (makePageSamples), never here.
        SDL_Surface* samples[3] = {};
        const int count = samplesMade(set) ? setSamples(set, samples) : 0;
        for (int i = 0; i < count; ++i) {
            SDL_Rect place{static_cast<Sint16>(SAMPLE_X[i]), static_cast<Sint16>(sampleRows[row].y), 0, 0};
            if (SDL_BlitSurface(samples[i], nullptr, screen, &place) < 0)
                reportError("A blit failed.");
        }
        if (state.page > 0)
            drawNote(shownPictureSetName(pictureSetName(set)), normalColour, SELECTED_MARKER_X,
                     sampleRows[row].markerY + NAME_BELOW_MARKER, false);
        if (set == state.failedSet) {
            char note[128];
            // English has always said "pairs", even for one.
            std::snprintf(note, sizeof note,
                          P_("Only %d pairs", "Only %d pairs", static_cast<unsigned long>(state.failedPairs)),
                          state.failedPairs);
            drawNote(note, selectedColour, SELECTED_MARKER_X, sampleRows[row].markerY, true);
        }
    }
    drawLabel(_(pictureSetClose.text), game.hoverClose ? hoverColour : normalColour, pictureSetClose.x,
              pictureSetClose.y, mediumFont, labelRoom(pictureSetClose));
    if (prevShown(state))
        drawLabel(_(prevLabel.text), state.hoverPrev ? hoverColour : normalColour, prevLabel.x, prevLabel.y,
                  mediumFont, labelRoom(prevLabel));
    if (nextShown(state))
        drawLabel(_(nextLabel.text), state.hoverNext ? hoverColour : normalColour, nextLabel.x, nextLabel.y,
                  mediumFont, labelRoom(nextLabel));

    // The panel copy above already wiped the old marker, so it is drawn without a restore.
    SDL_Surface* marker =
        renderFittedText(_("Selected"), smallFont, NOTE_RIGHT_END - SELECTED_MARKER_X, selectedColour);
    if (!marker) {
        reportError("A render failed.");
    } else {
        if (iconSet >= 0 && iconSet < sets && pageOfSet(iconSet) == state.page)
            blitText(marker, SELECTED_MARKER_X, sampleRows[iconSet % SETS_PER_PAGE].markerY);
        SDL_FreeSurface(marker);
    }
    updateWholeScreen();
}

// Makes the samples of the page's picture sets that have none yet, behind their rows'
// loading notes, all in the time of one piece of work; true when there were any, and the
// page is to be drawn again with them.
bool makePageSamples(const SelectionState& state)
{
    bool made = false;
    std::optional<BusyInput> busy;
    std::optional<PictureWorkTime> time;
    for (int row = 0; row < SETS_PER_PAGE; ++row) {
        const int set = setInRow(state.page, row, pictureSetCount());
        if (set < 0 || samplesMade(set))
            continue;
        if (!busy) {
            busy.emplace();
            time.emplace();
        }
        LoadingNote note{row, ""};
        SDL_Surface* samples[3] = {};
        setSamples(set, samples, [&note](int done, int total) { showLoading(note, done, total); });
        made = true;
    }
    return made;
}

void sayChosenSet(int set)
{
    speak(spokenPictureSet(shownPictureSetName(pictureSetName(set)), setFaceCount(set), pageOfSet(set) + 1,
                           selectionPageCount(pictureSetCount())));
}

// Chooses a set: the built-in ones at once, a player's one once its faces are made. A set
// that cannot be played leaves the choice where it was.
void chooseSet(SelectionState& state, int set)
{
    playSound(game.click2Sound);
    state.page = pageOfSet(set);
    int pairsLeft = 0;
    bool playable = false;
    {
        BusyInput busy;
        PictureWorkTime time;
        LoadingNote note{set % SETS_PER_PAGE, ""};
        playable = loadSetFaces(
            set, [&note](int done, int total) { showLoading(note, done, total); }, &pairsLeft);
    }
    sayChosenSet(set);
    if (!playable) {
        state.failedSet = set;
        state.failedPairs = pairsLeft;
        return;
    }
    state.failedSet = -1;
    if (set != iconSet)
        releaseSetFaces(iconSet);
    iconSet = set;
    // A game under way goes on with the new pictures; its pairs must all exist in this set.
    fitBoardFaces(setFaceCount(set));
}

SelectionKey selectionKeyOf(SDLKey key)
{
    switch (key) {
    case SDLK_1:
    case SDLK_KP1: return SelectionKey::Row1;
    case SDLK_2:
    case SDLK_KP2: return SelectionKey::Row2;
    case SDLK_3:
    case SDLK_KP3: return SelectionKey::Row3;
    case SDLK_UP: return SelectionKey::Up;
    case SDLK_DOWN: return SelectionKey::Down;
    case SDLK_LEFT:
    case SDLK_PAGEUP: return SelectionKey::PreviousPage;
    case SDLK_RIGHT:
    case SDLK_PAGEDOWN: return SelectionKey::NextPage;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_ESCAPE: return SelectionKey::Close;
    default: return SelectionKey::Other;
    }
}

// Keys are handled by the screen itself: Up and Down may turn the page before they choose.
void keepKey(SDL_Event*) {}

void showPage(SelectionState& state, int page)
{
    state.page = page;
    // A label that is gone cannot stay lit.
    state.hoverPrev = state.hoverPrev && prevShown(state);
    state.hoverNext = state.hoverNext && nextShown(state);
}

// True when the highlight changed.
bool hoverOver(bool shown, const Region& area, int x, int y, bool* lit)
{
    const bool inside = shown && area.contains(x, y);
    if (inside == *lit)
        return false;
    if (inside)
        playSound(game.clickSound);
    *lit = inside;
    return true;
}

void closeSelection()
{
    game.hoverClose = 0;
    drawMainScreen();
    speak(spokenSetupNow());
}

} // namespace

void runIconSetScreen()
{
    const ModalPlace place(SpokenPlace::Selection);
    dimScreen();
    SelectionState state;
    state.page = pageOfSet(iconSet);
    bool redrawNeeded = true;
    for (;;) {
        if (redrawNeeded) {
            drawSelectionScreen(state);
            if (makePageSamples(state))
                drawSelectionScreen(state);
            redrawNeeded = false;
        }
        SDL_Event event;
        if (!takeModalEvent(&event, keepKey))
            continue;
        switch (event.type) {
        case SDL_MOUSEMOTION: {
            const int x = event.motion.x;
            const int y = event.motion.y;
            bool lit = game.hoverClose != 0;
            redrawNeeded |= hoverOver(true, pictureSetClose.area, x, y, &lit);
            game.hoverClose = lit ? 1 : 0;
            redrawNeeded |= hoverOver(prevShown(state), prevLabel.area, x, y, &state.hoverPrev);
            redrawNeeded |= hoverOver(nextShown(state), nextLabel.area, x, y, &state.hoverNext);
            break;
        }
        case SDL_MOUSEBUTTONDOWN: {
            const int x = event.button.x;
            const int y = event.button.y;
            if (pictureSetClose.area.contains(x, y)) {
                closeSelection();
                return;
            }
            if (prevShown(state) && prevLabel.area.contains(x, y)) {
                showPage(state, state.page - 1);
                redrawNeeded = true;
                break;
            }
            if (nextShown(state) && nextLabel.area.contains(x, y)) {
                showPage(state, state.page + 1);
                redrawNeeded = true;
                break;
            }
            const int row = findSampleRow(x, y);
            const int set = row < 0 ? -1 : setInRow(state.page, row, pictureSetCount());
            if (set >= 0) {
                chooseSet(state, set);
                redrawNeeded = true;
            }
            break;
        }
        case SDL_KEYDOWN: {
            // Up and Down go on from a set that could not be chosen, so it can be passed.
            const int current = state.failedSet >= 0 ? state.failedSet : iconSet;
            const SelectionAction action = selectionKeyAction(selectionKeyOf(event.key.keysym.sym),
                                                              state.page, current, pictureSetCount());
            switch (action.kind) {
            case SelectionAction::Kind::Choose:
                chooseSet(state, action.value);
                redrawNeeded = true;
                break;
            case SelectionAction::Kind::ShowPage:
                showPage(state, action.value);
                sayChosenSet(action.value * SETS_PER_PAGE);
                redrawNeeded = true;
                break;
            case SelectionAction::Kind::Close: closeSelection(); return;
            default: break;
            }
            break;
        }
        default: break;
        }
    }
}
