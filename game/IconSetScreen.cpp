// The picture-set selection screen: the built-in sets on its first page, the player's own
// sets three a page after it.
#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "engine/Sound.h"
#include "game/CardPictures.h"
#include "game/Entry.h"
#include "game/MainScreen.h"
#include "game/ModalScreens.h"
#include "game/OwnPictureSets.h"
#include "game/TextFonts.h"
#include "game/model/SelectionPages.h"
#include "game/model/Texts.h"

#include <cstdio>
#include <string>

namespace {

// An own set's name and the screen's notes end inside the panel.
constexpr int NAME_BELOW_MARKER = 30;
constexpr int NOTE_RIGHT_END = 757;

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

void blitText(SDL_Surface* text, int x, int y)
{
    SDL_Rect place{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    if (SDL_BlitSurface(text, nullptr, screen, &place) < 0)
        reportError("A blit failed.");
}

// Draws UTF-8 text in the small font's size in the face that has its letters; a translated
// note (`shrinks`) may be drawn smaller, down to the floor. What still does not fit is cut
// with an ellipsis inside the panel, as a long set name always was.
void drawNote(std::string text, SDL_Color colour, int x, int y, bool shrinks)
{
    const int room = NOTE_RIGHT_END - x;
    TTF_Font* font = fitText(text, smallFont, shrinks ? room : 0).font;
    int w = 0;
    int h = 0;
    bool cut = false;
    while (!text.empty() && TTF_SizeUTF8(font, (text + (cut ? "\xE2\x80\xA6" : "")).c_str(), &w, &h) == 0 &&
           w > room) {
        // Back to the start of the last character.
        do
            text.pop_back();
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80);
        if (!text.empty())
            text.pop_back();
        cut = true;
    }
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font, (text + (cut ? "\xE2\x80\xA6" : "")).c_str(), colour);
    if (!rendered) {
        reportError("A render failed.");
        return;
    }
    blitText(rendered, x, y);
    SDL_FreeSurface(rendered);
}

void drawSelectionScreen(const SelectionState& state)
{
    restorePanel();
    const int sets = pictureSetCount();
    for (int row = 0; row < SETS_PER_PAGE; ++row) {
        const int set = setInRow(state.page, row, sets);
        if (set < 0)
            continue;
        SDL_Surface* samples[3] = {};
        const int count = setSamples(set, samples);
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
    drawLabel(_(iconSetClose.text), game.hoverClose ? hoverColour : normalColour, iconSetClose.x,
              iconSetClose.y, mediumFont, labelRoom(iconSetClose));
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

// While an own set's faces are made: its progress beside its row, and the window's close
// request still ends the game. Other input waits in the queue.
void showLoading(int row, int done, int total)
{
    SDL_PumpEvents();
    SDL_Event close;
    if (SDL_PeepEvents(&close, 1, SDL_GETEVENT, SDL_QUITMASK) > 0)
        quitGame();
    const int y = sampleRows[row].markerY;
    SDL_Rect area{SELECTED_MARKER_X, static_cast<Sint16>(y),
                  static_cast<Uint16>(NOTE_RIGHT_END - SELECTED_MARKER_X),
                  static_cast<Uint16>(NAME_BELOW_MARKER)};
    SDL_Rect place = area;
    if (SDL_BlitSurface(background, &area, screen, &place) < 0)
        reportError("A blit failed.");
    char note[128];
    // TRANSLATORS: an own picture set's pictures being read: "Loading 3 of 20".
    std::snprintf(note, sizeof note, _("Loading %d of %d"), done + 1 > total ? total : done + 1, total);
    drawNote(note, selectedColour, SELECTED_MARKER_X, y, true);
    // Shown now: the loading does not sleep in between, where a held update would show.
    updateScreenPart(area.x, area.y, area.w, area.h);
    showPendingUpdates();
}

// Chooses a set: the built-in ones at once, an own one once its faces are made. A set that
// cannot be played leaves the choice where it was.
void chooseSet(SelectionState& state, int set)
{
    playSound(game.click2Sound);
    state.page = pageOfSet(set);
    int pairsLeft = 0;
    const int row = set % SETS_PER_PAGE;
    if (!loadSetFaces(
            set, [row](int done, int total) { showLoading(row, done, total); }, &pairsLeft)) {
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
}

} // namespace

void runIconSetScreen()
{
    dimScreen();
    SelectionState state;
    state.page = pageOfSet(iconSet);
    bool redrawNeeded = true;
    for (;;) {
        if (redrawNeeded) {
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
            redrawNeeded |= hoverOver(true, iconSetClose.area, x, y, &lit);
            game.hoverClose = lit ? 1 : 0;
            redrawNeeded |= hoverOver(prevShown(state), prevLabel.area, x, y, &state.hoverPrev);
            redrawNeeded |= hoverOver(nextShown(state), nextLabel.area, x, y, &state.hoverNext);
            break;
        }
        case SDL_MOUSEBUTTONDOWN: {
            const int x = event.button.x;
            const int y = event.button.y;
            if (iconSetClose.area.contains(x, y)) {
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
