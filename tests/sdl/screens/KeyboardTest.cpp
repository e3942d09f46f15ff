// Playing from the keyboard, in-process through the real event path: every playing key on
// every screen against the press it stands for, the focus frame's pixels and what it leaves
// behind, and the frame surviving flips, misses, fades, full redraws and modal screens.
#include "support/GameHarness.h"

#include "engine/BrovikEngine.h"
#include "engine/Logo.h"
#include "engine/Sound.h"
#include "game/board/BoardCells.h"
#include "game/board/FadingCards.h"
#include "game/board/KeyboardFocus.h"
#include "game/canvas/GamePictures.h"
#include "game/model/HelpText.h"
#include "game/model/Layout.h"
#include "game/play/Play.h"
#include "game/screens/MainScreen.h"
#include "game/screens/ModalScreens.h"
#include "game/start/Entry.h"
#include "game/text/Labels.h"
#include "game/text/TextFonts.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Cell {
    int x, y;
};

ScriptStep act(std::function<void()> body) { return ScriptStep(std::move(body)); }

SDL_Event key(SDLKey k) { return keyEvent(k); }
SDL_Event pressCell(Cell c)
{
    return pressEvent(boardOriginX + CELL_SIZE * c.x + 37, boardOriginY + CELL_SIZE * c.y + 37);
}
SDL_Event pressStartStop() { return pressEvent(150, 440); }
// An event every screen takes and ignores: it fills one step of a fade.
SDL_Event idleEvent() { return keyEvent(SDLK_x, false); }

// Arrow keys from where the focus is to `to`; the first arrow of a game only shows it.
void walk(std::vector<ScriptStep>& steps, Cell from, Cell to)
{
    for (int i = from.x; i < to.x; ++i)
        steps.push_back(key(SDLK_RIGHT));
    for (int i = from.x; i > to.x; --i)
        steps.push_back(key(SDLK_LEFT));
    for (int i = from.y; i < to.y; ++i)
        steps.push_back(key(SDLK_DOWN));
    for (int i = from.y; i > to.y; --i)
        steps.push_back(key(SDLK_UP));
}

void appendIdle(std::vector<ScriptStep>& steps, int count)
{
    for (int i = 0; i < count; ++i)
        steps.push_back(idleEvent());
}

// The names of the sounds started on the mixer's rotating channels from `channel` on.
std::vector<std::string> soundsSince(int channel)
{
    const std::pair<Mix_Chunk * GameState::*, const char*> slots[] = {
        {&GameState::flipSound, "flip"},         {&GameState::hitSound, "hit"},
        {&GameState::hit2Sound, "hit2"},         {&GameState::hit3Sound, "hit3"},
        {&GameState::missSound, "miss"},         {&GameState::miss2Sound, "miss2"},
        {&GameState::miss3Sound, "miss3"},       {&GameState::tickSound, "tick"},
        {&GameState::cheeringSound, "cheering"}, {&GameState::clickSound, "click"},
        {&GameState::click2Sound, "click2"},
    };
    std::vector<std::string> names;
    for (int c = channel; c != nextChannel; c = (c + 1) % MIXER_CHANNELS) {
        std::string name = "unknown";
        for (const auto& [slot, slotName] : slots)
            if (game.*slot == Mix_GetChunk(c))
                name = slotName;
        names.push_back(name);
    }
    return names;
}

std::string describe(Rgb c)
{
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

const Rgb LIGHT{FOCUS_LIGHT.r, FOCUS_LIGHT.g, FOCUS_LIGHT.b};
const Rgb DARK{FOCUS_DARK.r, FOCUS_DARK.g, FOCUS_DARK.b};

// Pixels of a cell by their distance from its edge: 0 is the outermost ring.
void forRing(Cell c, int inset, const std::function<void(int, int)>& visit)
{
    const SDL_Rect r = cellRect(c.x, c.y);
    const int side = CELL_SIZE - 2 * inset;
    for (int i = 0; i < side; ++i) {
        visit(r.x + inset + i, r.y + inset);
        visit(r.x + inset + i, r.y + inset + side - 1);
        if (i > 0 && i < side - 1) {
            visit(r.x + inset, r.y + inset + i);
            visit(r.x + inset + side - 1, r.y + inset + i);
        }
    }
}

// The frame: the cell's outer rings light, the next ones dark, and nothing else changed
// inside: `inside` is what the cell shows within the frame (a card colour, or nothing for
// the bare background).
testing::AssertionResult frameAt(Cell c, std::optional<Rgb> inside)
{
    for (int inset = 0; inset < FRAME_WIDTH; ++inset) {
        const Rgb want = inset < FRAME_LINE_WIDTH ? LIGHT : DARK;
        std::string wrong;
        forRing(c, inset, [&](int x, int y) {
            if (wrong.empty() && !(screenPixel(x, y) == want))
                wrong = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                        describe(screenPixel(x, y)) + " instead of " + describe(want);
        });
        if (!wrong.empty())
            return testing::AssertionFailure() << "frame of cell " << c.x << "," << c.y << ": " << wrong;
    }
    const SDL_Rect r = cellRect(c.x, c.y);
    for (int y = r.y + FRAME_WIDTH; y < r.y + r.h - FRAME_WIDTH; ++y)
        for (int x = r.x + FRAME_WIDTH; x < r.x + r.w - FRAME_WIDTH; ++x) {
            const Rgb want = inside ? *inside : fixture::backgroundPixel(x, y);
            if (!(screenPixel(x, y) == want))
                return testing::AssertionFailure()
                       << "inside the frame of cell " << c.x << "," << c.y << ", pixel (" << x << ", " << y
                       << ") is " << describe(screenPixel(x, y)) << " instead of " << describe(want);
        }
    return testing::AssertionSuccess();
}

// A cell exactly as the full redraw paints it without any frame.
testing::AssertionResult cellPlain(Cell c, std::optional<Rgb> card)
{
    const SDL_Rect r = cellRect(c.x, c.y);
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            const Rgb want = card ? *card : fixture::backgroundPixel(x, y);
            if (!(screenPixel(x, y) == want))
                return testing::AssertionFailure()
                       << "cell " << c.x << "," << c.y << ": pixel (" << x << ", " << y << ") is "
                       << describe(screenPixel(x, y)) << " instead of " << describe(want);
        }
    return testing::AssertionSuccess();
}

// What the model says a cell shows: the cover, its face, or nothing once its pair was found.
std::optional<Rgb> modelCard(Cell c)
{
    const Card& card = board[c.x][c.y];
    if (card.removed)
        return std::nullopt;
    return card.faceUp ? fixture::faceColour(iconSet, card.face) : fixture::coverColour();
}

// The board the next Start deals: the calendar is pinned, and it seeds the deal.
struct KnownDeal {
    int size = 0;
    int faces[MAX_BOARD_SIZE][MAX_BOARD_SIZE]{};

    Cell partnerOf(Cell c) const
    {
        for (int x = 0; x < size; ++x)
            for (int y = 0; y < size; ++y)
                if ((x != c.x || y != c.y) && faces[x][y] == faces[c.x][c.y])
                    return Cell{x, y};
        ADD_FAILURE() << "no partner for " << c.x << "," << c.y;
        return c;
    }
    Cell otherFaceThan(Cell c) const
    {
        for (int x = 0; x < size; ++x)
            for (int y = 0; y < size; ++y)
                if (faces[x][y] != faces[c.x][c.y])
                    return Cell{x, y};
        ADD_FAILURE() << "no other face than " << c.x << "," << c.y;
        return c;
    }
};

KnownDeal foreseeDeal(int size)
{
    setBoardSize(size);
    dealBoard();
    KnownDeal known;
    known.size = size;
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
            known.faces[x][y] = board[x][y].face;
    resetBoard();
    return known;
}

// ---------------------------------------------------------------------------------------
// Every playing key on every screen

enum class Screen {
    Idle,           // main screen, no game
    IdleLogo,       // the same with the big logo shown
    Game,           // a game just started, no focus yet
    GameFocused,    // the focus on cell (1, 0)
    GameLogo,       // a game started by s with the big logo shown
    Selection,      // set 1 chosen
    SelectionFirst, // set 0 chosen
    SelectionLast,  // set 2 chosen
    Help,           // second page
    HelpFirst,      // first page
};

struct Outcome {
    std::vector<Uint8> pixels;
    std::vector<std::string> sounds;
    GameState state{};
    int boardSize = 0, iconSet = 0, logoShown = 0;
    bool closed = false; // a modal screen returned
    bool focusShown = false;
    FocusCell focus{0, 0};
    int helpFirstLine = -1;
};

bool isModal(Screen s) { return s >= Screen::Selection; }

// The help page's first line, read off the screen: the line of the help text whose rendering
// matches the top row of the panel.
int helpFirstLineShown()
{
    for (int line = 0; line <= HELP_MAX_FIRST_LINE; ++line) {
        SDL_Surface* text = TTF_RenderText_Blended(smallFont, helpText[line], selectedColour);
        if (!text)
            continue;
        bool same = true;
        SDL_LockSurface(text);
        for (int j = 0; j < text->h && same; ++j)
            for (int i = 0; i < text->w && same; ++i) {
                Uint32 value = 0;
                std::memcpy(&value,
                            static_cast<const Uint8*>(text->pixels) + j * text->pitch +
                                i * text->format->BytesPerPixel,
                            text->format->BytesPerPixel);
                Uint8 r = 0, g = 0, b = 0, a = 0;
                SDL_GetRGBA(value, text->format, &r, &g, &b, &a);
                if (a == SDL_ALPHA_OPAQUE)
                    same = screenPixel(HELP_TEXT_X + i, HELP_TEXT_Y + j) == Rgb{r, g, b};
            }
        SDL_UnlockSurface(text);
        SDL_FreeSurface(text);
        if (same)
            return line;
    }
    return -1;
}

// Reaches the screen `where` as a player would, then feeds it `input` and says what came of it.
Outcome playOn(Screen where, const SDL_Event& input)
{
    resetGame();
    Outcome out;
    int channel = 0;
    std::vector<ScriptStep> steps{idleEvent()}; // the first event brings the first redraw
    switch (where) {
    case Screen::IdleLogo: steps.push_back(pressEvent(20, 580)); break;
    case Screen::Game: steps.push_back(pressStartStop()); break;
    case Screen::GameLogo:
        steps.push_back(pressEvent(20, 580));
        steps.push_back(key(SDLK_s));
        break;
    case Screen::GameFocused: // the first arrow only shows the focus, the second moves it
        steps.insert(steps.end(), {pressStartStop(), key(SDLK_DOWN), key(SDLK_RIGHT)});
        break;
    case Screen::SelectionFirst: iconSet = 0; break;
    case Screen::SelectionLast: iconSet = 2; break;
    default: break;
    }
    if (isModal(where)) {
        const bool help = where == Screen::Help || where == Screen::HelpFirst;
        drawMainScreen();
        std::vector<ScriptStep> modal;
        if (where == Screen::Help)
            modal.push_back(pressEvent(700, 460)); // Next
        modal.push_back(act([&] { channel = nextChannel; }));
        modal.push_back(input);
        runScript(std::move(modal), [&] {
            help ? runHelpScreen() : runIconSetScreen();
            out.closed = true;
        });
        if (help && !out.closed)
            out.helpFirstLine = helpFirstLineShown();
    } else {
        steps.push_back(act([&] { channel = nextChannel; }));
        steps.push_back(input);
        runScript(std::move(steps));
    }
    out.sounds = soundsSince(channel);
    SDL_LockSurface(screen);
    const Uint8* pixels = static_cast<const Uint8*>(screen->pixels);
    out.pixels.assign(pixels, pixels + screen->pitch * screen->h);
    SDL_UnlockSurface(screen);
    out.state = game;
    out.boardSize = boardSize;
    out.iconSet = iconSet;
    out.logoShown = logoShown;
    out.focusShown = keyboardFocusShown();
    out.focus = keyboardFocusCell();
    return out;
}

void expectSameOutcome(const Outcome& a, const Outcome& b)
{
    EXPECT_EQ(a.sounds, b.sounds);
    EXPECT_TRUE(a.pixels == b.pixels) << "the screens differ";
    EXPECT_EQ(std::memcmp(&a.state, &b.state, sizeof a.state), 0) << "the game records differ";
    EXPECT_EQ(a.boardSize, b.boardSize);
    EXPECT_EQ(a.iconSet, b.iconSet);
    EXPECT_EQ(a.logoShown, b.logoShown);
    EXPECT_EQ(a.closed, b.closed);
    EXPECT_EQ(a.focusShown, b.focusShown);
}

const std::vector<std::string> NONE{};
const std::vector<std::string> CLICK{"click2"};
const std::vector<std::string> FLIP{"flip"};

struct KeyCase {
    const char* what;
    Screen screen;
    SDLKey key;
    // The press it must equal exactly: screen, sounds and state. An ignored key where the
    // key must do nothing at all; none for the arrows, which no press stands for.
    std::optional<SDL_Event> sameAs;
    std::vector<std::string> sounds;
    std::function<void(const Outcome&)> check;
};

auto boardSizeIs(int size)
{
    return [size](const Outcome& o) { EXPECT_EQ(o.boardSize, size); };
}
auto logoIs(int shown)
{
    return [shown](const Outcome& o) { EXPECT_EQ(o.logoShown, shown); };
}
auto focusAt(int x, int y)
{
    return [x, y](const Outcome& o) {
        EXPECT_TRUE(o.focusShown);
        EXPECT_EQ(o.focus.x, x);
        EXPECT_EQ(o.focus.y, y);
        EXPECT_EQ(o.state.oneCardUp, 0) << "an arrow turns nothing";
    };
}
auto noFocus()
{
    return [](const Outcome& o) {
        EXPECT_FALSE(o.focusShown);
        EXPECT_EQ(o.state.oneCardUp, 0);
    };
}
auto firstCardTurned(int x, int y)
{
    return [x, y](const Outcome& o) {
        EXPECT_EQ(o.state.oneCardUp, 1);
        EXPECT_EQ(o.state.firstCardX, x);
        EXPECT_EQ(o.state.firstCardY, y);
        EXPECT_TRUE(o.focusShown);
    };
}
auto setChosen(int set, bool closed = false)
{
    return [set, closed](const Outcome& o) {
        EXPECT_EQ(o.iconSet, set);
        EXPECT_EQ(o.closed, closed);
    };
}
auto closedWithoutHighlight()
{
    return [](const Outcome& o) {
        EXPECT_TRUE(o.closed);
        EXPECT_EQ(o.state.hoverClose, 0);
    };
}
auto helpOnLine(int line)
{
    return [line](const Outcome& o) {
        EXPECT_FALSE(o.closed);
        EXPECT_EQ(o.helpFirstLine, line);
    };
}

class KeyboardKeys : public GameTest {};

TEST_F(KeyboardKeys, EveryPlayingKeyDoesWhatItsPressDoesOnEveryScreen)
{
    const SDL_Event ignored = idleEvent();
    const SDL_Event small = pressEvent(150, 175), medium = pressEvent(190, 245), large = pressEvent(150, 315);
    const SDL_Event logoIcon = pressEvent(20, 580);
    const SDL_Event set0 = pressEvent(400, 90), set1 = pressEvent(400, 240), set2 = pressEvent(400, 390);
    const SDL_Event close = pressEvent(500, 460), prev = pressEvent(350, 460), next = pressEvent(700, 460);
    const SDL_Event focusedCard = pressEvent(395 + 74 + 37, 119 + 37); // cell (1, 0) of the 4 x 4 board

    // clang-format off
    const KeyCase cases[] = {
        // what                                   screen                  key             same as      sounds  check
        {"1 chooses Small",                       Screen::Idle,           SDLK_1,         small,       CLICK,  boardSizeIs(2)},
        {"keypad 1 chooses Small",                Screen::Idle,           SDLK_KP1,       small,       CLICK,  boardSizeIs(2)},
        {"2 chooses Medium",                      Screen::Idle,           SDLK_2,         medium,      CLICK,  boardSizeIs(4)},
        {"keypad 2 chooses Medium",               Screen::Idle,           SDLK_KP2,       medium,      CLICK,  boardSizeIs(4)},
        {"3 chooses Large",                       Screen::Idle,           SDLK_3,         large,       CLICK,  boardSizeIs(6)},
        {"keypad 3 chooses Large",                Screen::Idle,           SDLK_KP3,       large,       CLICK,  boardSizeIs(6)},
        {"l shows the big logo",                  Screen::Idle,           SDLK_l,         logoIcon,    CLICK,  logoIs(1)},
        {"an arrow does nothing without a game",  Screen::Idle,           SDLK_DOWN,      ignored,     NONE,   noFocus()},
        {"Space does nothing without a game",     Screen::Idle,           SDLK_SPACE,     ignored,     NONE,   noFocus()},
        {"Return does nothing without a game",    Screen::Idle,           SDLK_RETURN,    ignored,     NONE,   noFocus()},
        {"Escape does nothing on the main screen",Screen::Idle,           SDLK_ESCAPE,    ignored,     NONE,   noFocus()},
        {"l hides the big logo",                  Screen::IdleLogo,       SDLK_l,         logoIcon,    CLICK,  logoIs(0)},
        {"2 is swallowed by the big logo",        Screen::IdleLogo,       SDLK_2,         medium,      NONE,   logoIs(1)},
        {"1 rests during a game",                 Screen::Game,           SDLK_1,         ignored,     NONE,   boardSizeIs(4)},
        {"keypad 3 rests during a game",          Screen::Game,           SDLK_KP3,       ignored,     NONE,   boardSizeIs(4)},
        {"l rests during a game",                 Screen::Game,           SDLK_l,         ignored,     NONE,   logoIs(0)},
        {"Space turns nothing without a focus",   Screen::Game,           SDLK_SPACE,     ignored,     NONE,   noFocus()},
        {"the first arrow shows the focus",       Screen::Game,           SDLK_RIGHT,     std::nullopt,NONE,   focusAt(0, 0)},
        {"an arrow is swallowed by the big logo", Screen::GameLogo,       SDLK_DOWN,      ignored,     NONE,   noFocus()},
        {"Space turns the focused card",          Screen::GameFocused,    SDLK_SPACE,     focusedCard, FLIP,   firstCardTurned(1, 0)},
        {"Return turns the focused card",         Screen::GameFocused,    SDLK_RETURN,    focusedCard, FLIP,   firstCardTurned(1, 0)},
        {"keypad Enter turns the focused card",   Screen::GameFocused,    SDLK_KP_ENTER,  focusedCard, FLIP,   firstCardTurned(1, 0)},
        {"Left moves the focus",                  Screen::GameFocused,    SDLK_LEFT,      std::nullopt,NONE,   focusAt(0, 0)},
        {"Down moves the focus",                  Screen::GameFocused,    SDLK_DOWN,      std::nullopt,NONE,   focusAt(1, 1)},
        {"Up stops at the top edge",              Screen::GameFocused,    SDLK_UP,        std::nullopt,NONE,   focusAt(1, 0)},
        {"1 chooses the first set",               Screen::Selection,      SDLK_1,         set0,        CLICK,  setChosen(0)},
        {"keypad 1 chooses the first set",        Screen::Selection,      SDLK_KP1,       set0,        CLICK,  setChosen(0)},
        {"2 chooses the chosen set again",        Screen::Selection,      SDLK_2,         set1,        CLICK,  setChosen(1)},
        {"3 chooses the third set",               Screen::Selection,      SDLK_3,         set2,        CLICK,  setChosen(2)},
        {"Up chooses the set above",              Screen::Selection,      SDLK_UP,        set0,        CLICK,  setChosen(0)},
        {"Down chooses the set below",            Screen::Selection,      SDLK_DOWN,      set2,        CLICK,  setChosen(2)},
        {"Up stops at the first set",             Screen::SelectionFirst, SDLK_UP,        ignored,     NONE,   setChosen(0)},
        {"Down stops at the last set",            Screen::SelectionLast,  SDLK_DOWN,      ignored,     NONE,   setChosen(2)},
        {"Return closes the selection",           Screen::Selection,      SDLK_RETURN,    close,       NONE,   closedWithoutHighlight()},
        {"keypad Enter closes the selection",     Screen::Selection,      SDLK_KP_ENTER,  close,       NONE,   closedWithoutHighlight()},
        {"Escape closes the selection",           Screen::Selection,      SDLK_ESCAPE,    close,       NONE,   closedWithoutHighlight()},
        {"Space does nothing in the selection",   Screen::Selection,      SDLK_SPACE,     ignored,     NONE,   setChosen(1)},
        {"Right turns to the next help line",     Screen::Help,           SDLK_RIGHT,     next,        NONE,   helpOnLine(2)},
        {"Page Down turns to the next line",      Screen::Help,           SDLK_PAGEDOWN,  next,        NONE,   helpOnLine(2)},
        {"Space turns to the next line",          Screen::Help,           SDLK_SPACE,     next,        NONE,   helpOnLine(2)},
        {"Left turns to the previous line",       Screen::Help,           SDLK_LEFT,      prev,        NONE,   helpOnLine(0)},
        {"Page Up turns to the previous line",    Screen::Help,           SDLK_PAGEUP,    prev,        NONE,   helpOnLine(0)},
        {"Left on the first page does nothing",   Screen::HelpFirst,      SDLK_LEFT,      ignored,     NONE,   helpOnLine(0)},
        {"Return closes the help",                Screen::Help,           SDLK_RETURN,    close,       NONE,   closedWithoutHighlight()},
        {"keypad Enter closes the help",          Screen::Help,           SDLK_KP_ENTER,  close,       NONE,   closedWithoutHighlight()},
        {"Escape closes the help",                Screen::Help,           SDLK_ESCAPE,    close,       NONE,   closedWithoutHighlight()},
        {"1 does nothing in the help",            Screen::Help,           SDLK_1,         ignored,     NONE,   helpOnLine(1)},
        {"Down does nothing in the help",         Screen::Help,           SDLK_DOWN,      ignored,     NONE,   helpOnLine(1)},
    };
    // clang-format on
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome byKey = playOn(c.screen, key(c.key));
        EXPECT_EQ(byKey.sounds, c.sounds);
        c.check(byKey);
        if (c.sameAs)
            expectSameOutcome(byKey, playOn(c.screen, *c.sameAs));
    }
}

// ---------------------------------------------------------------------------------------
// The frame

class KeyboardFocus : public GameTest {};

// A running game on the fixture's pictures, the first event's redraw done.
std::vector<ScriptStep> startGame() { return {idleEvent(), pressStartStop(), idleEvent()}; }

TEST_F(KeyboardFocus, FrameLiesInsideTheCellOverCoverFaceAndBareBackground)
{
    enum class Under { Cover, Face, Gone };
    for (Under under : {Under::Cover, Under::Face, Under::Gone}) {
        SCOPED_TRACE(under == Under::Cover ? "cover" : under == Under::Face ? "face" : "bare background");
        resetGame();
        const KnownDeal known = foreseeDeal(4);
        const Cell at{1, 2};
        std::vector<ScriptStep> steps = startGame();
        // The card is turned, or its pair found, with the mouse before the focus comes.
        if (under != Under::Cover)
            steps.push_back(pressCell(at));
        if (under == Under::Gone) {
            steps.push_back(pressCell(known.partnerOf(at)));
            appendIdle(steps, FADE_STEPS);
        }
        steps.push_back(key(SDLK_DOWN));
        walk(steps, Cell{0, 0}, at);
        steps.push_back(act([&] {
            ASSERT_EQ(board[at.x][at.y].removed, under == Under::Gone ? 1 : 0);
            EXPECT_TRUE(frameAt(at, modelCard(at)));
            for (Cell n : {Cell{0, 2}, Cell{2, 2}, Cell{1, 1}, Cell{1, 3}})
                EXPECT_TRUE(cellPlain(n, modelCard(n))) << "a neighbour";
        }));
        runScript(std::move(steps));
    }
}

double contrast(Rgb a, Rgb b) { return contrastRatio(a, b); }

// The shipped pictures, not the fixture's: the frame must stand out from every card back, every
// face of every set and the bare background as the player sees them. Each of its two lines is
// a tone of its own; on every ground one of them, at least 3 pixels wide, contrasts 3:1 or more
// with nearly everything on its far side: the outer line with what lies just outside the cell
// (a neighbour's edge, or the background beyond the board for the corner cell), the inner
// line with what the cell shows just inside the frame. A thin line, or a light line on the
// board's cream and a dark one on a card back's dark edge, fails.
TEST_F(KeyboardFocus, FrameStandsOutThreeToOneFromEachGroundOnTheRealPictures)
{
    const std::string real = PAIRVANE_DATA_DIR;
    SDL_Surface* fixtureBackground = background;
    IconSet fixtureSets[BUILT_IN_SET_COUNT];
    std::memcpy(fixtureSets, iconSets, sizeof iconSets);
    std::vector<SDL_Surface*> loaded;
    auto load = [&](const std::string& relative) {
        loaded.push_back(loadDrawnPicture((real + "/" + relative).c_str()));
        return loaded.back();
    };
    background = loadDisplayPicture((real + "/pics/background.png").c_str());
    loaded.push_back(background);
    SDL_Surface* cover = load("pics/cover.png");
    for (int k = 0; k < BUILT_IN_SET_COUNT; ++k) {
        iconSets[k][0] = cover;
        for (int n = 1; n <= FACES_PER_SET; ++n)
            iconSets[k][n] = load("pics/set" + std::to_string(k + 1) + "/" + std::to_string(n) + ".png");
    }

    double weakest = 1e9;
    std::string weakestWhere;
    auto measure = [&](const std::string& what) {
        drawMainScreen();
        const Cell at{keyboardFocusCell().x, keyboardFocusCell().y};
        const SDL_Rect r = cellRect(at.x, at.y);
        // The two tones as drawn, each at the start of its line.
        const Rgb outerTone = screenPixel(r.x, r.y + CELL_SIZE / 2);
        const int outerWidth = frameLineWidth(r, 0, outerTone);
        const Rgb innerTone = screenPixel(r.x + outerWidth, r.y + CELL_SIZE / 2);
        const int innerWidth = frameLineWidth(r, outerWidth, innerTone);
        EXPECT_GE(contrast(outerTone, innerTone), 3.0) << what << ": a light and a dark line";
        std::vector<Rgb> outside, inside;
        for (int i = 0; i < CELL_SIZE; ++i)
            for (auto [x, y] : {std::pair{r.x + i, r.y - 1}, std::pair{r.x + i, r.y + r.h},
                                std::pair{r.x - 1, r.y + i}, std::pair{r.x + r.w, r.y + i}})
                outside.push_back(screenPixel(x, y));
        forRing(at, outerWidth + innerWidth, [&](int x, int y) { inside.push_back(screenPixel(x, y)); });
        // The share of a line's far side that stands out from its tone by 3:1.
        auto share = [](Rgb tone, const std::vector<Rgb>& farSide) {
            const auto standing = std::count_if(farSide.begin(), farSide.end(),
                                                [&](Rgb p) { return contrast(p, tone) >= 3.0; });
            return static_cast<double>(standing) / static_cast<double>(farSide.size());
        };
        const double outer = outerWidth >= 3 ? share(outerTone, outside) : 0.0;
        const double inner = innerWidth >= 3 ? share(innerTone, inside) : 0.0;
        const double best = std::max(outer, inner);
        if (best < weakest) {
            weakest = best;
            weakestWhere = what + ", cell " + std::to_string(at.x) + "," + std::to_string(at.y) + ": lines " +
                           std::to_string(outerWidth) + " px " + describe(outerTone) + " and " +
                           std::to_string(innerWidth) + " px " + describe(innerTone) +
                           ", standing out from " + std::to_string(static_cast<int>(outer * 100)) +
                           " % outside and " + std::to_string(static_cast<int>(inner * 100)) + " % inside";
        }
    };
    auto measureEverything = [&] {
        auto showAll = [](int face, int faceUp, int removed) {
            for (int x = 0; x < boardSize; ++x)
                for (int y = 0; y < boardSize; ++y)
                    board[x][y] = Card{face, faceUp, removed};
        };
        showAll(1, 0, 0);
        measure("the card back");
        showAll(1, 1, 1);
        measure("the bare background");
        for (int set = 0; set < BUILT_IN_SET_COUNT; ++set)
            for (int face = 1; face <= FACES_PER_SET; ++face) {
                iconSet = set;
                showAll(face, 1, 0);
                measure("face " + std::to_string(face) + " of set " + std::to_string(set + 1));
            }
    };

    std::vector<ScriptStep> steps = startGame();
    steps.push_back(key(SDLK_DOWN));
    steps.push_back(key(SDLK_DOWN));
    steps.push_back(key(SDLK_RIGHT));
    steps.push_back(act(measureEverything)); // on (1, 1), among neighbours
    steps.push_back(key(SDLK_UP));
    steps.push_back(key(SDLK_LEFT));
    steps.push_back(act(measureEverything)); // on the corner, beside the bare background
    runScript(std::move(steps));

    background = fixtureBackground;
    std::memcpy(iconSets, fixtureSets, sizeof iconSets);
    for (SDL_Surface* s : loaded)
        SDL_FreeSurface(s);
    EXPECT_GE(weakest, 0.9) << "the weakest ground: " << weakestWhere;
    std::printf("the focus frame's weakest ground: %s\n", weakestWhere.c_str());
}

TEST_F(KeyboardFocus, MovingOnRestoresTheCellItLeavesExactly)
{
    enum class Left { Cover, TurnedCard, FoundPair };
    for (Left left : {Left::Cover, Left::TurnedCard, Left::FoundPair}) {
        SCOPED_TRACE(left == Left::Cover ? "cover" : left == Left::TurnedCard ? "turned card" : "found pair");
        resetGame();
        const KnownDeal known = foreseeDeal(4);
        const Cell from{2, 1};
        const Cell right{3, 1}, below{2, 2};
        std::vector<ScriptStep> steps = startGame();
        steps.push_back(key(SDLK_DOWN));
        walk(steps, Cell{0, 0}, from);
        if (left != Left::Cover)
            steps.push_back(key(SDLK_SPACE));
        if (left == Left::FoundPair) {
            steps.push_back(pressCell(known.partnerOf(from)));
            appendIdle(steps, FADE_STEPS);
        }
        steps.push_back(key(SDLK_RIGHT));
        steps.push_back(act([&] {
            EXPECT_EQ(board[from.x][from.y].faceUp, left == Left::Cover ? 0 : 1);
            EXPECT_EQ(board[from.x][from.y].removed, left == Left::FoundPair ? 1 : 0);
            EXPECT_TRUE(cellPlain(from, modelCard(from))) << "the cell left";
            EXPECT_TRUE(frameAt(right, modelCard(right)));
        }));
        // And back and away again the other way: the frame leaves nothing behind.
        steps.push_back(key(SDLK_LEFT));
        steps.push_back(act([&] { EXPECT_TRUE(frameAt(from, modelCard(from))); }));
        steps.push_back(key(SDLK_DOWN));
        steps.push_back(act([&] {
            EXPECT_TRUE(cellPlain(from, modelCard(from))) << "the cell left";
            EXPECT_TRUE(cellPlain(right, modelCard(right))) << "the cell left before";
            EXPECT_TRUE(frameAt(below, modelCard(below)));
        }));
        runScript(std::move(steps));
    }
}

TEST_F(KeyboardFocus, SpaceOnTheTurnedCardOrAFoundPairDoesNothing)
{
    const KnownDeal known = foreseeDeal(4);
    const Cell first{0, 0};
    int channel = 0;
    std::vector<ScriptStep> steps = startGame();
    steps.push_back(key(SDLK_RIGHT)); // shows the focus on (0, 0)
    steps.push_back(key(SDLK_SPACE));
    steps.push_back(act([&] {
        ASSERT_EQ(game.oneCardUp, 1);
        channel = nextChannel;
    }));
    steps.push_back(key(SDLK_SPACE));
    steps.push_back(key(SDLK_RETURN));
    steps.push_back(act([&] {
        EXPECT_EQ(soundsSince(channel), NONE);
        EXPECT_EQ(game.oneCardUp, 1) << "the turned card still waits for its partner";
        EXPECT_EQ(board[first.x][first.y].faceUp, 1);
        EXPECT_TRUE(frameAt(first, modelCard(first)));
    }));
    // Its partner with the mouse; the pair fades under the focus.
    steps.push_back(pressCell(known.partnerOf(first)));
    appendIdle(steps, FADE_STEPS);
    steps.push_back(act([&] {
        ASSERT_EQ(game.hits, 1);
        channel = nextChannel;
    }));
    steps.push_back(key(SDLK_SPACE));
    steps.push_back(key(SDLK_KP_ENTER));
    steps.push_back(act([&] {
        EXPECT_EQ(soundsSince(channel), NONE);
        EXPECT_EQ(game.oneCardUp, 0);
        EXPECT_EQ(game.hits + game.misses, 1);
        EXPECT_TRUE(frameAt(first, std::nullopt)) << "the focus rests on a found pair";
    }));
    // The next card in play turns as usual.
    steps.push_back(key(SDLK_DOWN));
    steps.push_back(act([&] {
        channel = nextChannel;
        EXPECT_TRUE(cellPlain(first, std::nullopt));
    }));
    steps.push_back(key(SDLK_SPACE));
    steps.push_back(act([&] {
        if (board[0][1].removed) {
            EXPECT_EQ(soundsSince(channel), NONE);
            return;
        }
        EXPECT_EQ(soundsSince(channel), FLIP);
        EXPECT_EQ(game.oneCardUp, 1);
        EXPECT_EQ(game.firstCardY, 1);
    }));
    runScript(std::move(steps));
}

bool ringsIntact(Cell c)
{
    bool intact = true;
    for (int inset = 0; inset < FRAME_WIDTH; ++inset)
        forRing(c, inset, [&](int x, int y) {
            intact = intact && screenPixel(x, y) == (inset < FRAME_LINE_WIDTH ? LIGHT : DARK);
        });
    return intact;
}

TEST_F(KeyboardFocus, FrameSurvivesFlipsMissesFadesRedrawsAndModalScreens)
{
    const KnownDeal known = foreseeDeal(4);
    const Cell a{0, 0};
    const Cell other = known.otherFaceThan(a);
    const Cell partner = known.partnerOf(a);
    int missPauses = 0, fadeSteps = 0;
    onWait = [&](unsigned ms) {
        if (ms == MISS_PAUSE_MS) {
            ++missPauses;
            EXPECT_TRUE(frameAt(a, modelCard(a))) << "both faces up in the pause";
        } else if (ms == FADE_STEP_MS) {
            ++fadeSteps;
            EXPECT_TRUE(ringsIntact(a)) << "fade step " << fadeSteps;
        }
    };
    std::vector<ScriptStep> steps = startGame();
    steps.push_back(key(SDLK_DOWN));
    steps.push_back(act([&] { EXPECT_TRUE(frameAt(a, fixture::coverColour())); }));
    // A flip under the focus, then the full redraw it asks for.
    steps.push_back(key(SDLK_SPACE));
    steps.push_back(act([&] { EXPECT_TRUE(frameAt(a, modelCard(a))) << "after the flip"; }));
    steps.push_back(idleEvent());
    steps.push_back(act([&] {
        EXPECT_EQ(redrawPending, 0);
        EXPECT_TRUE(frameAt(a, modelCard(a))) << "after the full redraw";
    }));
    // A miss with the mouse: the frame stays on through the pause and the turn back.
    steps.push_back(pressCell(other));
    steps.push_back(act([&] {
        EXPECT_EQ(missPauses, 1);
        EXPECT_TRUE(frameAt(a, fixture::coverColour())) << "turned back";
    }));
    // A hit ending on the focused card: the frame stays on every step of the fade.
    steps.push_back(pressCell(partner));
    steps.push_back(key(SDLK_SPACE));
    appendIdle(steps, FADE_STEPS);
    steps.push_back(act([&] {
        EXPECT_EQ(fadeSteps, FADE_STEPS);
        EXPECT_EQ(game.hits, 1);
        EXPECT_TRUE(frameAt(a, std::nullopt)) << "after the fade, over the bare background";
    }));
    // Both modal screens, opened and closed by keys; the main screen comes back with the frame.
    steps.push_back(key(SDLK_e));
    steps.push_back(key(SDLK_ESCAPE));
    steps.push_back(act([&] { EXPECT_TRUE(frameAt(a, std::nullopt)) << "after the selection"; }));
    steps.push_back(key(SDLK_h));
    steps.push_back(key(SDLK_RETURN));
    steps.push_back(act([&] { EXPECT_TRUE(frameAt(a, std::nullopt)) << "after the help"; }));
    // Stop takes it away, and the next game starts without it.
    steps.push_back(key(SDLK_s));
    steps.push_back(idleEvent());
    steps.push_back(act([&] {
        EXPECT_FALSE(keyboardFocusShown());
        EXPECT_TRUE(cellPlain(a, fixture::coverColour())) << "after Stop";
    }));
    steps.push_back(key(SDLK_s));
    steps.push_back(idleEvent());
    steps.push_back(key(SDLK_SPACE));
    steps.push_back(act([&] {
        EXPECT_FALSE(keyboardFocusShown());
        EXPECT_EQ(game.oneCardUp, 0) << "Space turns nothing before the first arrow of a game";
        EXPECT_TRUE(cellPlain(a, fixture::coverColour()));
    }));
    steps.push_back(key(SDLK_LEFT));
    steps.push_back(act([&] { EXPECT_TRUE(frameAt(a, fixture::coverColour())) << "shown on the top-left"; }));
    runScript(std::move(steps));
}

TEST_F(KeyboardFocus, CompletingAGameByKeysTakesTheFrameAway)
{
    const KnownDeal known = foreseeDeal(2);
    setBoardSize(4);
    std::vector<ScriptStep> steps{idleEvent(), key(SDLK_1), idleEvent(),
                                  key(SDLK_s), idleEvent(), key(SDLK_UP)};
    // Both pairs, each turned by keys alone.
    Cell at{0, 0};
    // The second pair starts on whichever of (1, 0) and (0, 1) is not the first card's partner.
    const Cell firstPartner = known.partnerOf(Cell{0, 0});
    const Cell firsts[2] = {Cell{0, 0}, firstPartner.x == 1 && firstPartner.y == 0 ? Cell{0, 1} : Cell{1, 0}};
    for (Cell first : firsts) {
        const Cell second = known.partnerOf(first);
        walk(steps, at, first);
        steps.push_back(key(SDLK_SPACE));
        walk(steps, first, second);
        steps.push_back(key(SDLK_RETURN));
        appendIdle(steps, FADE_STEPS);
        at = second;
    }
    steps.push_back(act([&] {
        EXPECT_EQ(boardSize, 2);
        EXPECT_EQ(game.running, 0);
        EXPECT_EQ(game.congratsShown, 1);
        EXPECT_EQ(game.hits, 2);
        EXPECT_EQ(game.misses, 0);
        EXPECT_FALSE(keyboardFocusShown());
        EXPECT_FALSE(ringsIntact(at)) << "no frame on the last focused cell";
    }));
    runScript(std::move(steps));
}

TEST_F(KeyboardFocus, MousePressesTurnCardsWhereverTheFocusIs)
{
    std::vector<ScriptStep> steps = startGame();
    steps.push_back(key(SDLK_LEFT));
    steps.push_back(pressCell(Cell{2, 3}));
    steps.push_back(act([&] {
        EXPECT_EQ(game.oneCardUp, 1);
        EXPECT_EQ(game.firstCardX, 2);
        EXPECT_EQ(game.firstCardY, 3);
        EXPECT_TRUE(frameAt(Cell{0, 0}, fixture::coverColour())) << "the focus stays where it was";
        EXPECT_TRUE(cellPlain(Cell{2, 3}, modelCard(Cell{2, 3})));
    }));
    runScript(std::move(steps));
}

// A session without the new keys looks exactly as the game always did: after every event no
// pixel of the board takes a colour of the frame, and outside fades and modal screens every
// card shows its plain picture.
TEST_F(KeyboardFocus, MouseOnlySessionNeverDrawsAFrame)
{
    const KnownDeal known = foreseeDeal(6); // the board the mouse chooses below
    const Cell a{1, 1};
    const Cell b = known.otherFaceThan(a);
    const Cell c = known.partnerOf(a);
    int checked = 0, looks = 0;
    std::vector<ScriptStep> steps;
    // Each event, then a look at the board; `cardsToo` is false while a modal screen lies over it.
    auto add = [&](const SDL_Event& event, bool cardsToo) {
        ++looks;
        steps.push_back(event);
        steps.push_back(act([&checked, cardsToo] {
            ++checked;
            for (int y = boardOriginY; y < boardOriginY + CELL_SIZE * boardSize; ++y)
                for (int x = boardOriginX; x < boardOriginX + CELL_SIZE * boardSize; ++x) {
                    const Rgb p = screenPixel(x, y);
                    if (p == LIGHT || p == DARK) {
                        ADD_FAILURE()
                            << "pixel (" << x << ", " << y << ") has a frame colour, look " << checked;
                        return;
                    }
                }
            if (!cardsToo || !game.running || redrawPending)
                return;
            const long fadeWaits = std::count(recordedWaits.begin(), recordedWaits.end(), FADE_STEP_MS);
            const bool fading = fadeWaits < static_cast<long>(FADE_STEPS) * game.hits;
            for (int x = 0; x < boardSize; ++x)
                for (int y = 0; y < boardSize; ++y) {
                    const Cell cell{x, y};
                    if (board[x][y].removed && fading)
                        continue; // a fading pair blends into the background
                    EXPECT_TRUE(cellPlain(cell, modelCard(cell))) << "look " << checked;
                }
        }));
    };
    // Large, Start, a miss, a hit and its fade, the old hot keys, both modal screens, a Stop.
    for (const SDL_Event& e :
         {idleEvent(), pressEvent(150, 315), idleEvent(), pressStartStop(), idleEvent(), pressCell(a),
          motionEvent(500, 300), pressCell(b), idleEvent(), pressCell(a), pressCell(c)})
        add(e, true);
    for (int i = 0; i < FADE_STEPS; ++i)
        add(idleEvent(), true);
    steps.push_back(act([] {
        EXPECT_EQ(game.hits, 1);
        EXPECT_EQ(game.misses, 1);
    }));
    add(keyEvent(SDLK_v), true);
    add(idleEvent(), true);
    add(keyEvent(SDLK_e), false);
    add(pressEvent(400, 390), false); // the third set
    add(pressEvent(500, 460), true);  // Close
    add(keyEvent(SDLK_h), false);
    add(pressEvent(700, 460), false); // Next
    add(pressEvent(500, 460), true);  // Close
    add(pressCell(Cell{5, 5}), true);
    add(idleEvent(), true);
    add(keyEvent(SDLK_s), true);
    add(idleEvent(), true);
    runScript(std::move(steps));
    EXPECT_EQ(checked, looks);
    EXPECT_EQ(game.running, 0) << "stopped at the end";
    EXPECT_EQ(iconSet, 2);
}

TEST_F(KeyboardKeys, KeysDoNotRepeatWhileHeldDown)
{
    int delay = -1, interval = -1;
    SDL_GetKeyRepeat(&delay, &interval);
    EXPECT_EQ(delay, 0) << "SDL's key repeat is off";
}

} // namespace
