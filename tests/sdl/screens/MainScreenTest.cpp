// The main screen in process: the full redraw, single labels, highlights and cursors, presses
// and hot keys, driven through handleMainEvent on the fixture tree.
#include "support/GameHarness.h"

#include "engine/BrovikEngine.h"
#include "engine/Cursor.h"
#include "engine/Logo.h"
#include "engine/Sound.h"
#include "game/model/HelpText.h"
#include "game/screens/MainScreen.h"
#include "game/screens/ModalScreens.h"
#include "game/text/Labels.h"
#include "game/text/TextFonts.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The fixture adds nothing to GameTest. The second name for it, below, is there because googletest
// runs suites whose names end in DeathTest before the others.
class MainScreenTest : public GameTest {};
using MainScreenDeathTest = MainScreenTest;

// Keeps the three colour channels and drops the fourth byte of SDL_Color, so comparisons on the
// screen depend on red, green and blue alone.
Rgb rgbOf(SDL_Color c) { return Rgb{c.r, c.g, c.b}; }

std::string show(Rgb c)
{
    // std::to_string prints a channel as a number, whereas an 8-bit value streamed directly would
    // come out as a character.
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// A text rendered the way the game renders labels, to know where its glyphs lie.
class RenderedText {
public:
    // Blended rendering yields a surface with an alpha channel, which is what tells glyph from
    // empty box here. SDL_ttf returns null when it cannot render, so callers must ask ok() before
    // they use w(), h() or alpha().
    RenderedText(TTF_Font* font, const char* text, SDL_Color colour)
        : surface_(TTF_RenderText_Blended(font, text, colour))
    {
    }
    // SDL_FreeSurface accepts null, so an object whose render failed is destroyed in the same way.
    ~RenderedText() { SDL_FreeSurface(surface_); }
    // The object owns its surface, and a copy would free it a second time.
    RenderedText(const RenderedText&) = delete;
    RenderedText& operator=(const RenderedText&) = delete;

    bool ok() const { return surface_ != nullptr; }
    int w() const { return surface_->w; }
    int h() const { return surface_->h; }
    // Returns 0 for a pixel outside the glyphs, 255 for one fully inside and values between on
    // smoothed edges. The point must lie within w() by h(), as nothing checks it.
    Uint8 alpha(int x, int y) const
    {
        SDL_LockSurface(surface_);
        Uint32 value = 0;
        // The pitch is the length of a row in bytes and may include padding, so the row cannot be
        // found from the width.
        const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        // Copying the bytes avoids reading the pixel through a pointer of another type. A blended
        // surface has four bytes per pixel, so the whole of value is filled.
        std::memcpy(&value, row + x * surface_->format->BytesPerPixel, surface_->format->BytesPerPixel);
        SDL_UnlockSurface(surface_);
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetRGBA(value, surface_->format, &r, &g, &b, &a);
        return a;
    }

private:
    // Owned by this object, and null after a failed render.
    SDL_Surface* surface_;
};

// Every fully opaque pixel of the text, placed at (x, y), shows the colour on the screen.
// A glyph drawn elsewhere, in another colour or with other words fails at some such pixel.
testing::AssertionResult textShownAt(const char* text, TTF_Font* font, SDL_Color colour, int x, int y)
{
    // The text is rendered a second time, apart from the screen, purely as a mask of where its
    // glyphs must lie.
    RenderedText rendered(font, text, colour);
    if (!rendered.ok())
        return testing::AssertionFailure() << "cannot render \"" << text << "\"";
    int opaque = 0;
    for (int j = 0; j < rendered.h(); ++j)
        for (int i = 0; i < rendered.w(); ++i) {
            // Edge pixels are blended with whatever lies beneath and have no fixed colour, so they
            // are skipped. So is the part of a label beyond the right or bottom edge of the 800 x
            // 600 screen. There is no such check on the left and top, so x and y must not be
            // negative.
            if (rendered.alpha(i, j) != SDL_ALPHA_OPAQUE || x + i >= 800 || y + j >= 600)
                continue;
            // Counted so that the loop cannot pass without having compared a single pixel.
            ++opaque;
            const Rgb seen = screenPixel(x + i, y + j);
            if (!(seen == rgbOf(colour)))
                return testing::AssertionFailure()
                       << "\"" << text << "\" at (" << x << ", " << y << "): pixel (" << x + i << ", "
                       << y + j << ") is " << show(seen) << ", not " << show(rgbOf(colour));
        }
    // Without this a label placed wholly off the screen, or one made of edge pixels alone, would
    // count as shown.
    if (opaque == 0)
        return testing::AssertionFailure() << "\"" << text << "\" has no opaque pixel";
    return testing::AssertionSuccess();
}

// Pixels of exactly this colour in the rectangle (the fixture background never has them).
int countColour(int x, int y, int w, int h, Rgb colour)
{
    // The rectangle is clipped at the right and bottom edges of the screen, so a label box that
    // hangs over an edge may be passed as it is. An empty rectangle gives 0.
    int count = 0;
    for (int j = y; j < y + h && j < 600; ++j)
        for (int i = x; i < x + w && i < 800; ++i)
            if (screenPixel(i, j) == colour)
                ++count;
    return count;
}

TTF_Font* fontOfEntry(const MainScreenEntry& entry) { return fontOf(entry.font); }

// The label's box as the font renders its text.
SDL_Rect labelBox(const MainScreenEntry& entry, const char* text)
{
    // The text is a parameter because one control can show different words: Start and Stop share
    // an entry and a position but differ in width.
    int w = 0, h = 0;
    TTF_SizeText(fontOfEntry(entry), text, &w, &h);
    // The casts are needed because braces do not allow an int to be narrowed to the 16-bit fields
    // of SDL_Rect.
    return SDL_Rect{static_cast<Sint16>(entry.x), static_cast<Sint16>(entry.y), static_cast<Uint16>(w),
                    static_cast<Uint16>(h)};
}

// Counts pixels of a colour inside a control's label box. A negative rows takes the full height; a
// smaller number limits the count to the top rows, for labels whose lowest rows are not restored
// when they are drawn again.
int colourInLabel(MainControl control, const char* text, SDL_Color colour, int rows = -1)
{
    const MainScreenEntry& entry = mainEntry(control);
    const SDL_Rect box = labelBox(entry, text);
    return countColour(box.x, box.y, box.w, rows < 0 ? box.h : rows, rgbOf(colour));
}

// Wraps a function as a script step, so that a check can stand between two events and run while
// the loop under test is still polling.
ScriptStep act(std::function<void()> action) { return ScriptStep(std::move(action)); }

// One event through the main screen. Through a script rather than SDL's queue, so that a
// loop entered by mistake ends when the script does instead of waiting for ever.
void handleOne(const SDL_Event& event) { runScript({event}); }

// A point the main screen leaves to the background whatever it shows; the modal screens dim it.
constexpr int FREE_X = 790;
// Together with FREE_X this is also the resting place for the pointer: a motion here lies on no
// control, so it can trigger a pending redraw without lighting anything.
constexpr int FREE_Y = 10;
bool dimmed() { return !(screenPixel(FREE_X, FREE_Y) == fixture::backgroundPixel(FREE_X, FREE_Y)); }

bool pictureSetScreenShown()
{
    // One pixel, 10 right and 10 down from the position of the second sample in the first row,
    // stands for the whole screen. The dimming is tested first, as the main screen could not be
    // told apart by that alone.
    const SampleRow& row = sampleRows[0];
    return dimmed() && screenPixel(SAMPLE_X[1] + 10, row.y + 10) == fixture::faceColour(0, row.pictures[1]);
}

bool helpScreenShown()
{
    // The first help line must be there as well as the dimming, because the picture set screen
    // dims the background too.
    return dimmed() && textShownAt(helpText[0], smallFont, selectedColour, HELP_TEXT_X, HELP_TEXT_Y);
}

// nextChannel goes up with each sound played, so 0 also rules out a sound that has already ended,
// which Mix_Playing alone would miss.
bool noSoundPlayed() { return nextChannel == 0 && Mix_Playing(-1) == 0; }

// Holds for the first sound after a reset and while it is still playing: it must be on channel 0,
// be this very chunk, and be the single active channel. After a second sound nextChannel is 2 and
// this returns false.
bool justPlayed(Mix_Chunk* sound)
{
    return nextChannel == 1 && Mix_Playing(0) == 1 && Mix_GetChunk(0) == sound && Mix_Playing(-1) == 1;
}

// --- presses -------------------------------------------------------------------------------

enum class Reached { Nothing, Volume, Help, Select, Small, Medium, Large, StartStop, Board, Logo };

// Turns the result into words, so that a failed EXPECT_STREQ prints the control and not a bare
// enum value.
const char* nameOf(Reached r)
{
    switch (r) {
    case Reached::Nothing: return "nothing";
    case Reached::Volume: return "volume icon";
    case Reached::Help: return "Help";
    case Reached::Select: return "Select";
    case Reached::Small: return "Small";
    case Reached::Medium: return "Medium";
    case Reached::Large: return "Large";
    case Reached::StartStop: return "Start/Stop";
    case Reached::Board: return "board";
    case Reached::Logo: return "logo icon";
    }
    return "?";
}

// Filled from inside the script, while the loop the press led to is still active. If that step
// does not run, the defaults remain and pressAndSee reports a failure of its own.
struct PressOutcome {
    Reached reached = Reached::Nothing;
    bool click2 = false; // the press sound, alone
    bool silent = false; // no sound at all
    int redrawPending = 0;
};

// Presses once at (x, y) on a fresh main screen and looks at the game at its next poll, which
// comes from whatever loop the press entered: a modal screen, the game loop or the main loop.
// Running out of script then unwinds that loop.
PressOutcome pressAndSee(int x, int y, bool running, int size, Uint8 button = SDL_BUTTON_LEFT)
{
    // The order matters: reset first, then the size, then the marked cards, so that neither of the
    // earlier steps can replace the markers.
    resetGame();
    if (size != boardSize)
        setBoardSize(size);
    game.running = running ? 1 : 0;
    // The non-zero face is a marker too. Choosing a size leaves face 0 here, which is how the
    // three size buttons are recognised below, even when the size chosen equals the current one.
    board[0][0] = Card{7, 0, 0}; // a face-down card: the board's press turns it
    board[1][1] = Card{9, 1, 1}; // an empty cell: its pair was found
    PressOutcome out;
    // Tells a press that reached nothing from one after which the game did not poll again; both
    // would leave the outcome at its defaults.
    bool looked = false;
    // The chain below looks for the trace that each control leaves, and the first match wins. The
    // modal screens come first because they show on the screen rather than in the game's state.
    // The volume test relies on 230 being the level after a reset. Once face 0 has shown that a
    // size was chosen, boardSize tells which of the three buttons it was.
    runScript({pressEvent(x, y, button), act([&] {
                   looked = true;
                   // The sounds and the pending flag are read here and not after runScript, since
                   // by then the loop has been unwound.
                   out.click2 = justPlayed(game.click2Sound);
                   out.silent = noSoundPlayed();
                   out.redrawPending = redrawPending;
                   if (pictureSetScreenShown())
                       out.reached = Reached::Select;
                   else if (helpScreenShown())
                       out.reached = Reached::Help;
                   else if (game.running != (running ? 1 : 0))
                       out.reached = Reached::StartStop;
                   else if (volume != 230)
                       out.reached = Reached::Volume;
                   else if (logoShown)
                       out.reached = Reached::Logo;
                   else if (board[0][0].face == 0)
                       out.reached = boardSize == 2   ? Reached::Small
                                     : boardSize == 4 ? Reached::Medium
                                                      : Reached::Large;
                   else if (board[0][0].faceUp)
                       out.reached = Reached::Board;
               })});
    EXPECT_TRUE(looked) << "the press was not followed by another poll";
    return out;
}

// Checks where each control's press region begins and ends, and which controls answer with and
// without a game. Quit is left out because a press on it ends the process; the death test below
// covers it.
TEST_F(MainScreenTest, PressPointsReachTheirControl)
{
    // The 4 x 4 board starts at (395, 119), so this gives (405, 129), 10 pixels inside the first
    // card.
    const int cardX = 395 + 10, cardY = 119 + 10; // card (0, 0) of the 4 x 4 board
    // One cell of 74 further in both directions gives (479, 203), inside card (1, 1), which
    // pressAndSee marks as removed.
    const int emptyX = 395 + 74 + 10, emptyY = 119 + 74 + 10;
    // Many points sit on the edge of a region, some with a neighbour just outside: x 213 still
    // reaches the volume icon and 214 does not; 224 reaches Start and 225 does not. The offset 444
    // used further down is six cells of 74, the side of the board square at its largest.
    struct Case {
        int x, y;
        bool running;
        int size;
        Reached expected;
    } const cases[] = {
        {212, 500, true, 4, Reached::Nothing},
        {212, 500, false, 4, Reached::Nothing},
        {200, 100, false, 4, Reached::Volume},
        {200, 100, true, 4, Reached::Volume},
        {141, 41, false, 4, Reached::Volume},
        {213, 113, true, 4, Reached::Volume},
        {214, 113, false, 4, Reached::Nothing},
        {137, 40, false, 4, Reached::Nothing},  // the hand shows there, but presses miss the icon
        {400, 550, false, 4, Reached::Nothing}, // Help lights up there, but presses miss it
        {322, 541, false, 4, Reached::Help},
        {394, 599, false, 4, Reached::Help},
        {322, 541, true, 4, Reached::Nothing},
        {472, 541, false, 4, Reached::Select},
        {544, 599, false, 4, Reached::Select},
        {544, 599, true, 4, Reached::Nothing},
        {101, 161, false, 6, Reached::Small},
        {214, 194, true, 4, Reached::Nothing},
        {111, 231, false, 2, Reached::Medium},
        {269, 264, false, 4, Reached::Medium}, // choosing the current size still starts afresh
        {150, 250, true, 4, Reached::Nothing},
        {96, 301, false, 4, Reached::Large},
        {209, 334, true, 4, Reached::Nothing},
        {106, 426, false, 4, Reached::StartStop},
        {224, 464, true, 4, Reached::StartStop},
        {225, 464, true, 4, Reached::Nothing},
        {50, 590, false, 4, Reached::Logo},
        {50, 590, true, 4, Reached::Nothing},
        // While a game runs the board square takes every press inside it, turnable or not.
        {cardX, cardY, true, 4, Reached::Board},
        {cardX, cardY, false, 4, Reached::Nothing},
        {emptyX, emptyY, true, 4, Reached::Nothing},
        {395 + 300, 119 + 10, true, 4, Reached::Nothing},
        {395 + 444, 119 + 444, true, 4, Reached::Nothing},
        // Beside a small board the square overlaps Select's press region.
        {500, 560, true, 2, Reached::Nothing},
        {469 + 10, 193 + 10, true, 2, Reached::Board},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "press at (" << c.x << ", " << c.y << ") on a board of " << c.size
                                        << (c.running ? " during a game" : " with no game"));
        const PressOutcome out = pressAndSee(c.x, c.y, c.running, c.size);
        EXPECT_STREQ(nameOf(out.reached), nameOf(c.expected));
        // A miss must leave no trace at all. A fresh screen has a redraw pending, and handling the
        // press uses it up, so 0 at the next poll means that the press asked for no further one.
        if (c.expected == Reached::Nothing) {
            EXPECT_TRUE(out.silent);
            EXPECT_EQ(out.redrawPending, 0);
        } else if (c.expected != Reached::Board) {
            // The sound of a press on a card is not checked here, which is why Board is excluded.
            EXPECT_TRUE(out.click2);
        }
        // Start and Stop ask for the redraw before the game loop takes its first event.
        if (c.expected == Reached::StartStop || c.expected == Reached::Volume) {
            EXPECT_EQ(out.redrawPending, 1);
        }
    }
}

TEST_F(MainScreenTest, EveryMouseButtonPressesAndReleasesDoNothing)
{
    // SDL 1.2 reports a turn of the wheel as presses of two further buttons, so the wheel reaches
    // the same code as a click.
    const Uint8 buttons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT, SDL_BUTTON_WHEELUP,
                             SDL_BUTTON_WHEELDOWN};
    for (const Uint8 button : buttons) {
        SCOPED_TRACE(testing::Message() << "button " << int{button});
        // The volume icon serves as the sample control, since a press on it changes one value and
        // enters no other loop.
        const PressOutcome out = pressAndSee(200, 100, false, 4, button);
        EXPECT_STREQ(nameOf(out.reached), nameOf(Reached::Volume));

        // The press above changed the volume and made a sound, so the releases need a clean start
        // for the checks to mean anything.
        resetGame();
        // The points are on the volume icon, Start and the logo icon, where a press would have an
        // effect that the checks below would see.
        runScript(
            {releaseEvent(200, 100, button), releaseEvent(106, 426, button), releaseEvent(50, 590, button)});
        EXPECT_EQ(logoShown, 0);
        EXPECT_EQ(volume, 230);
        EXPECT_EQ(game.running, 0);
        EXPECT_TRUE(noSoundPlayed());
    }
}

TEST_F(MainScreenDeathTest, QuitButtonEndsTheProgramWithAnyButton)
{
    // The first three points are at edges of the button: x 211 is still inside, while the table of
    // press points above has 212 as a miss.
    struct Case {
        int x, y;
        Uint8 button;
        bool running;
    } const cases[] = {
        {211, 500, SDL_BUTTON_LEFT, true},     {113, 476, SDL_BUTTON_LEFT, false},
        {211, 514, SDL_BUTTON_RIGHT, false},   {150, 500, SDL_BUTTON_MIDDLE, true},
        {150, 500, SDL_BUTTON_WHEELUP, false}, {150, 500, SDL_BUTTON_WHEELDOWN, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "button " << int{c.button} << " at (" << c.x << ", " << c.y << ")");
        // A death test's child runs the test again from its start, skipping the earlier deaths:
        // their events must not stay queued for this one.
        resetGame();
        game.running = c.running ? 1 : 0;
        // The event goes onto SDL's own queue here and not through a script, because
        // handleMainEvent is called directly inside the death test.
        push(pressEvent(c.x, c.y, c.button));
        // The call runs in a child process, so the exit does not end the test program. Exit code 1
        // is what the game uses for an ordinary quit.
        EXPECT_EXIT(handleMainEvent(), testing::ExitedWithCode(1), "");
    }
}

TEST_F(MainScreenTest, VolumePressShowsTheNewIconAtTheNextEvent)
{
    // Releasing a key has no effect of its own, but as the first event it brings the pending
    // redraw, so that the old icon is on the screen before the press.
    handleOne(keyEvent(SDLK_a, false));
    ASSERT_TRUE(screenIsNearly(140, 40, 60, 50, fixture::volumeColour(0)));

    handleOne(pressEvent(200, 100, SDL_BUTTON_RIGHT));
    // One press steps from the starting level of 230 to 50. The right button is used, as the
    // button makes no difference.
    EXPECT_EQ(volume, 50);
    // The press sets the flag and draws nothing, so the screen still shows the old icon in the
    // check below.
    EXPECT_EQ(redrawPending, 1);
    EXPECT_TRUE(justPlayed(game.click2Sound));
    EXPECT_TRUE(screenIsNearly(140, 40, 60, 50, fixture::volumeColour(0))) << "drawn only at the next event";

    // A motion over the background is enough to bring the redraw that the press asked for.
    handleOne(motionEvent(FREE_X, FREE_Y));
    EXPECT_EQ(redrawPending, 0);
    EXPECT_TRUE(screenIsNearly(140, 40, 50, 40, fixture::volumeColour(1)));
    // The old icon was 60 wide and reached x 199, the new one is 50 wide and ends at 189. The
    // strip of 10 columns between shows whether the background was restored first.
    EXPECT_TRUE(screenShowsBackground(190, 40, 10, 50)) << "the larger old icon is gone";
}

TEST_F(MainScreenTest, BigLogoSwallowsPressesUntilTheIconHidesIt)
{
    // The centre of the screen lies under the big logo and also on the board: column 0, since 400
    // - 395 is less than 74, and row 2, since 181 / 74 is 2. One pixel can therefore tell which of
    // them was drawn last.
    const int centreX = 400, centreY = 300;
    handleOne(pressEvent(50, 590));
    // An ASSERT, because without the logo the presses below would work their controls and the rest
    // would fail for the wrong reason.
    ASSERT_EQ(logoShown, 1);
    EXPECT_EQ(screenPixel(centreX, centreY), fixture::bigLogoColour());

    // Presses elsewhere do nothing, on controls too.
    const int elsewhere[][2] = {{200, 100}, {150, 175}, {106, 426}, {400, 300}};
    // These are the volume icon, Small, Start and the middle of the logo itself. Each would change
    // one of the values checked below if it got through.
    for (const auto& p : elsewhere)
        handleOne(pressEvent(p[0], p[1]));
    EXPECT_EQ(logoShown, 1);
    EXPECT_EQ(volume, 230);
    EXPECT_EQ(boardSize, 4);
    EXPECT_EQ(game.running, 0);
    EXPECT_EQ(nextChannel, 1) << "only the first press on the icon made a sound";
    EXPECT_EQ(screenPixel(centreX, centreY), fixture::bigLogoColour());

    // The top right corner of the icon's hot area, with the logo covering the screen: the same
    // area that opened the logo closes it.
    handleOne(pressEvent(104, 521));
    EXPECT_EQ(logoShown, 0);
    EXPECT_EQ(nextChannel, 2);
    // Each sound takes the next channel, so the second press is heard on channel 1.
    EXPECT_EQ(Mix_GetChunk(1), game.click2Sound);
    EXPECT_EQ(screenPixel(centreX, centreY), fixture::coverColour()) << "the board is drawn again";
}

// --- hot keys and the close request ----------------------------------------------------------

TEST_F(MainScreenTest, HotKeys)
{
    // What a key should bring about. Each effect has its own case in the switch below, because
    // some enter a loop of their own and need a script with checks inside it.
    enum class Effect { PictureSetScreen, HelpScreen, FullScreen, StartsGame, StopsGame, Volume, Nothing };
    struct Case {
        // The rows with logo set show that h and v still work while the big logo covers the
        // screen, unlike presses on the controls.
        SDLKey key;
        bool running;
        bool logo;
        Effect effect;
    } const cases[] = {
        {SDLK_e, false, false, Effect::PictureSetScreen},
        {SDLK_e, true, false, Effect::PictureSetScreen},
        {SDLK_h, false, false, Effect::HelpScreen},
        {SDLK_h, true, false, Effect::HelpScreen},
        {SDLK_h, false, true, Effect::HelpScreen},
        {SDLK_f, false, false, Effect::FullScreen},
        {SDLK_s, false, false, Effect::StartsGame},
        {SDLK_s, true, false, Effect::StopsGame},
        {SDLK_v, false, false, Effect::Volume},
        {SDLK_v, true, false, Effect::Volume},
        {SDLK_v, false, true, Effect::Volume},
        {SDLK_a, false, false, Effect::Nothing},
        {SDLK_x, true, false, Effect::Nothing},
        {SDLK_ESCAPE, false, false, Effect::Nothing},
        {SDLK_RETURN, false, false, Effect::Nothing},
        {SDLK_SPACE, true, false, Effect::Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "key " << SDL_GetKeyName(c.key) << (c.running ? " during a game" : "")
                     << (c.logo ? " with the big logo shown" : ""));
        resetGame();
        game.running = c.running ? 1 : 0;
        logoShown = c.logo ? 1 : 0;
        switch (c.effect) {
        case Effect::PictureSetScreen:
        case Effect::HelpScreen: {
            // The starting values are the failing ones, so a script that ends before reaching its
            // checks cannot pass.
            bool inside = false, wrongScreen = true, closed = false;
            // The key opens the modal screen, whose own loop makes the next poll and so runs the
            // first check. The press at (500, 460) is on Close, and the last check then runs from
            // the main screen again.
            runScript({keyEvent(c.key), act([&] {
                           // The silence has to be checked before the press on Close, while the
                           // key is the only thing that could have made a sound.
                           inside = noSoundPlayed() && dimmed();
                           wrongScreen = c.effect == Effect::PictureSetScreen ? !pictureSetScreenShown()
                                                                              : !helpScreenShown();
                       }),
                       pressEvent(500, 460), act([&] { closed = !dimmed(); })});
            EXPECT_TRUE(inside) << "the screen opened dimmed and silent";
            EXPECT_FALSE(wrongScreen);
            EXPECT_TRUE(closed) << "Close brought the main screen back";
            // Opening a modal screen leaves a running game running.
            EXPECT_EQ(game.running, c.running ? 1 : 0);
            break;
        }
        case Effect::FullScreen:
            handleOne(keyEvent(c.key));
            // The checks confirm that the screen is still painted after the switch and that no
            // other state changed; the video mode itself is not examined.
            EXPECT_TRUE(screenShowsBackground(FREE_X, FREE_Y, 5, 5));
            EXPECT_EQ(redrawPending, 0);
            EXPECT_EQ(volume, 230);
            EXPECT_TRUE(noSoundPlayed());
            break;
        case Effect::StartsGame: {
            // -1 is a value neither flag should take, so a step that was not reached shows up as a
            // failure.
            int runningInside = -1, pendingInside = -1, runningAfter = -1, pendingAfter = -1;
            // The key enters the game loop from within the main handler, so the first check and
            // the second key are polled by that loop. The final check sees the state after the
            // game has been stopped.
            runScript({keyEvent(c.key), act([&] {
                           runningInside = game.running;
                           pendingInside = redrawPending;
                       }),
                       keyEvent(c.key), act([&] {
                           runningAfter = game.running;
                           pendingAfter = redrawPending;
                       })});
            EXPECT_EQ(runningInside, 1) << "s starts the game loop";
            EXPECT_EQ(pendingInside, 1) << "the dealt board waits for the game's first event";
            EXPECT_EQ(runningAfter, 0) << "a second s stops it from inside the loop";
            EXPECT_EQ(pendingAfter, 1);
            EXPECT_TRUE(noSoundPlayed());
            break;
        }
        case Effect::StopsGame:
            // Here running is merely set by the test and no game loop is active, so the key is
            // handled by the main screen's own handler.
            handleOne(keyEvent(c.key));
            EXPECT_EQ(game.running, 0);
            EXPECT_EQ(redrawPending, 1);
            EXPECT_GT(board[0][0].face, 0) << "the board was dealt afresh";
            EXPECT_TRUE(noSoundPlayed());
            break;
        case Effect::Volume:
            handleOne(keyEvent(c.key));
            EXPECT_EQ(volume, 50);
            EXPECT_EQ(redrawPending, 1);
            // The key changes the level as a press on the icon does, but without the press sound.
            EXPECT_TRUE(noSoundPlayed());
            EXPECT_EQ(game.running, c.running ? 1 : 0);
            break;
        case Effect::Nothing:
            handleOne(keyEvent(c.key));
            EXPECT_EQ(volume, 230);
            EXPECT_EQ(redrawPending, 0);
            EXPECT_EQ(game.running, c.running ? 1 : 0);
            // Means something because the event has just painted the screen: the free pixel shows
            // the plain background and not black or a dimmed colour.
            EXPECT_FALSE(dimmed());
            EXPECT_TRUE(noSoundPlayed());
            break;
        }
    }
}

TEST_F(MainScreenDeathTest, QKeyAndCloseRequestEndTheProgram)
{
    // Four ways out are tried: the q key and the window's close request, each with no game and
    // with one running.
    push(keyEvent(SDLK_q));
    EXPECT_EXIT(handleMainEvent(), testing::ExitedWithCode(1), "");
    // In the parent process the pushed event has not been taken, as the handler ran in the child.
    // The reset clears the way for the next one.
    resetGame();
    game.running = 1;
    push(keyEvent(SDLK_q));
    EXPECT_EXIT(handleMainEvent(), testing::ExitedWithCode(1), "");
    resetGame();
    push(quitEvent());
    EXPECT_EXIT(handleMainEvent(), testing::ExitedWithCode(1), "");
    resetGame();
    game.running = 1;
    push(quitEvent());
    EXPECT_EXIT(handleMainEvent(), testing::ExitedWithCode(1), "");
}

// --- the deferred full redraw ----------------------------------------------------------------

TEST_F(MainScreenTest, NothingIsDrawnUntilAnEventArrives)
{
    const Rgb black{0, 0, 0};
    // The redraw must already be waiting; otherwise a black screen after the two calls would prove
    // nothing.
    ASSERT_EQ(redrawPending, 1);
    // With no event queued the handler returns without drawing, and it does so repeatedly. The
    // pending flag has to survive both calls.
    handleMainEvent();
    handleMainEvent();
    EXPECT_TRUE(screenIsUniform(0, 0, 800, 600, black)) << "an empty queue draws nothing";
    EXPECT_EQ(redrawPending, 1);

    // A release of q: the redraw comes, the key itself does nothing.
    push(keyEvent(SDLK_q, false));
    // The same call with one event in the queue performs the redraw first and clears the flag.
    handleMainEvent();
    EXPECT_EQ(redrawPending, 0);
    EXPECT_TRUE(screenShowsBackground(FREE_X, FREE_Y, 10, 10));
    EXPECT_TRUE(textShownAt("Quit", largeFont, normalColour, 112, 475));
    EXPECT_TRUE(textShownAt("Start", largeFont, normalColour, 105, 425));
    EXPECT_TRUE(noSoundPlayed());
    EXPECT_EQ(volume, 230);
}

TEST_F(MainScreenTest, FullRedrawWithNoGame)
{
    // Boards are indexed by column and then row, and a card's fields are the face, whether it is
    // face up, and whether it is removed.
    board[2][1] = Card{5, 1, 0}; // face up, in column 2 and row 1
    board[1][2] = Card{6, 0, 1}; // removed
    // Called directly and not through an event, to test the drawing by itself.
    drawMainScreen();
    EXPECT_EQ(redrawPending, 0);

    EXPECT_TRUE(screenIsNearly(140, 40, 60, 50, fixture::volumeColour(0)));
    // Gives the square of a card on the 4 x 4 board: cell(2, 1) starts at 395 + 148 = 543 and 119
    // + 74 = 193.
    const auto cell = [](int c, int r) {
        return SDL_Rect{Sint16(395 + 74 * c), Sint16(119 + 74 * r), 74, 74};
    };
    const SDL_Rect up = cell(2, 1), gone = cell(1, 2), down = cell(3, 3), downToo = cell(1, 1);
    EXPECT_TRUE(screenIsUniform(up.x, up.y, 74, 74, fixture::faceColour(1, 5)));
    EXPECT_TRUE(screenShowsBackground(gone.x, gone.y, 74, 74));
    EXPECT_TRUE(screenIsUniform(down.x, down.y, 74, 74, fixture::coverColour()));
    EXPECT_TRUE(screenIsUniform(downToo.x, downToo.y, 74, 74, fixture::coverColour()));
    // The board ends at x 691, four cells of 74 from its left edge, and the 40 columns beyond it
    // must be plain background.
    EXPECT_TRUE(screenShowsBackground(395 + 74 * 4, 119, 40, 296)) << "nothing beside the 4 x 4 board";

    // Medium stands in the selected colour because 4 is the current size; the other labels rest in
    // the normal one.
    struct Label {
        const char* text;
        TTF_Font* font;
        SDL_Color colour;
        int x, y;
    } const labels[] = {
        {"Quit", largeFont, normalColour, 112, 475},   {"Start", largeFont, normalColour, 105, 425},
        {"Help", mediumFont, normalColour, 321, 540},  {"Select", mediumFont, normalColour, 471, 540},
        {"Small", mediumFont, normalColour, 100, 160}, {"Medium", mediumFont, selectedColour, 110, 230},
        {"Large", mediumFont, normalColour, 95, 300},  {"1 player", mediumFont, normalColour, 620, 540},
    };
    for (const auto& l : labels)
        EXPECT_TRUE(textShownAt(l.text, l.font, l.colour, l.x, l.y));
    // textShownAt looks at opaque pixels alone and would not notice a second label drawn over or
    // beside the first, so the wrong colour is also counted over the whole box.
    EXPECT_EQ(colourInLabel(MainControl::Medium, "Medium", normalColour), 0);
    EXPECT_EQ(colourInLabel(MainControl::Small, "Small", selectedColour), 0);

    EXPECT_TRUE(screenIsNearly(0, 530, 100, 70, fixture::iconColour())) << "the logo icon, bottom left";
    // The players label begins at y 540, in the clock's region but below where its digits begin.
    EXPECT_TRUE(screenShowsBackground(700, 500, 100, 40)) << "no clock without a game";
}

TEST_F(MainScreenTest, FullRedrawDuringAGame)
{
    game.running = 1;
    // Seven seconds puts a 7 in the last digit of the clock, which is checked by its colour below.
    game.elapsedSeconds = 7;
    // Removed but not face up, so the background in this cell has to come from the removed flag.
    board[0][0] = Card{3, 0, 1};
    drawMainScreen();

    EXPECT_TRUE(textShownAt("Quit", largeFont, normalColour, 112, 475));
    EXPECT_TRUE(textShownAt("Stop", largeFont, normalColour, 105, 425));
    const MainControl hidden[] = {MainControl::Help, MainControl::Select, MainControl::Small,
                                  MainControl::Medium, MainControl::Large};
    for (const MainControl control : hidden) {
        const MainScreenEntry& entry = mainEntry(control);
        const SDL_Rect box = labelBox(entry, entry.idleText);
        // The boxes of Help and Select start at y 540 and may run past the bottom of the screen,
        // so the height is cut to what is left. The type is given to std::min because the two
        // arguments have different integer types.
        EXPECT_TRUE(screenShowsBackground(box.x, box.y, box.w, std::min<int>(box.h, 600 - box.y)))
            << entry.idleText << " is not drawn during a game";
    }
    EXPECT_TRUE(screenIsUniform(710, 500, 40, 60, fixture::digitColour(7))) << "the clock";
    EXPECT_TRUE(screenShowsBackground(395, 119, 74, 74)) << "the removed card";
    EXPECT_TRUE(screenIsUniform(395 + 74, 119, 74, 74, fixture::coverColour()));
    EXPECT_TRUE(screenIsNearly(0, 530, 100, 70, fixture::iconColour()));
}

TEST_F(MainScreenTest, FullRedrawColoursFollowHighlightsAndSize)
{
    struct Case {
        int size;
        // Points at the flag to set, or is null for no highlight. Comparing rows shows the order
        // of precedence: a highlight hides the selected colour, and the selected colour hides the
        // normal one. On a board of 4, Medium is selected, but with its own flag set it is in the
        // hover colour.
        std::int32_t GameState::*hover;
        MainControl control;
        const char* text;
        SDL_Color colour;
    } const cases[] = {
        {4, nullptr, MainControl::Medium, "Medium", selectedColour},
        {4, &GameState::hoverMedium, MainControl::Medium, "Medium", hoverColour},
        {2, nullptr, MainControl::Small, "Small", selectedColour},
        {2, nullptr, MainControl::Medium, "Medium", normalColour},
        {6, &GameState::hoverLarge, MainControl::Large, "Large", hoverColour},
        {6, &GameState::hoverSmall, MainControl::Large, "Large", selectedColour},
        {4, &GameState::hoverQuit, MainControl::Quit, "Quit", hoverColour},
        {4, &GameState::hoverStartStop, MainControl::StartStop, "Start", hoverColour},
        {4, &GameState::hoverHelp, MainControl::Help, "Help", hoverColour},
        {4, &GameState::hoverSelect, MainControl::Select, "Select", hoverColour},
    };
    const SDL_Color all[] = {normalColour, hoverColour, selectedColour};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " on a board of " << c.size);
        resetGame();
        setBoardSize(c.size);
        // A null pointer to member converts to false, so rows without a highlight leave the flags
        // as the reset left them.
        if (c.hover)
            game.*c.hover = 1;
        drawMainScreen();
        EXPECT_TRUE(textShownAt(c.text, fontOfEntry(mainEntry(c.control)), c.colour, mainEntry(c.control).x,
                                mainEntry(c.control).y));
        // Neither of the other two colours may appear in the label's box. Three bytes are compared
        // because the fourth byte of SDL_Color carries no colour.
        for (const SDL_Color other : all)
            if (std::memcmp(&other, &c.colour, 3) != 0) {
                EXPECT_EQ(colourInLabel(c.control, c.text, other), 0) << show(rgbOf(other));
            }
    }
}

TEST_F(MainScreenTest, CongratulationsPanelOverTheIdleScreen)
{
    for (const int size : {2, 4, 6}) {
        SCOPED_TRACE(testing::Message() << "board of " << size);
        resetGame();
        setBoardSize(size);
        // Deals matching neighbours and marks them found, as at the end of a game. With size 4,
        // column 1 gives 1 + 4 / 2 = 3 and 1 + 5 / 2 = 3 for rows 0 and 1, so both have face 3.
        for (int c = 0; c < size; ++c)
            for (int r = 0; r < size; ++r)
                board[c][r] = Card{1 + (c * size + r) / 2, 1, 1};
        game.congratsShown = 1;
        game.elapsedSeconds = 42;
        game.hits = 8;
        game.misses = 5;
        // The release of a key does nothing itself and brings the redraw that draws the panel.
        handleOne(keyEvent(SDLK_a, false));

        // Half the number of cells: 2, 8 and 18 pairs for the three sizes. The string must outlive
        // lines, which keeps a pointer into it.
        const std::string pairs = "Total pairs: " + std::to_string(size * size / 2);
        // The number of tries is the sum of hits and misses, here 8 + 5 = 13.
        const char* lines[] = {"Congratulations!", "You completed in", "42 seconds",
                               "and in",           "13 trys",          pairs.c_str()};
        const int ys[] = {50, 110, 150, 190, 230, 290};
        for (int line = 0; line < 6; ++line) {
            int w = 0, h = 0;
            TTF_SizeText(mediumFont, lines[line], &w, &h);
            EXPECT_TRUE(textShownAt(lines[line], mediumFont, selectedColour, 315 + (444 - w) / 2, ys[line]));
        }
        // The panel lies over the board area, and the controls of the idle screen are still drawn
        // around it.
        EXPECT_TRUE(textShownAt("Quit", largeFont, normalColour, 112, 475));
        EXPECT_TRUE(textShownAt("Start", largeFont, normalColour, 105, 425));
        EXPECT_TRUE(textShownAt("Help", mediumFont, normalColour, 321, 540));
        EXPECT_TRUE(textShownAt("Select", mediumFont, normalColour, 471, 540));
    }
}

// --- single labels ---------------------------------------------------------------------------

TEST_F(MainScreenTest, LabelRedrawLeavesTheBottomSixRowsOfItsBox)
{
    // A colour unlike the background and the labels, so each pixel shows whether it was restored,
    // drawn on or left alone.
    const Rgb paint{1, 2, 3};
    const int x = 112, y = 475, margin = 4;
    RenderedText text(largeFont, "Quit", normalColour);
    ASSERT_TRUE(text.ok());
    // The painted area is 4 pixels larger than the label on each side, to catch drawing outside
    // the box.
    SDL_Rect area{Sint16(x - margin), Sint16(y - margin), Uint16(text.w() + 2 * margin),
                  Uint16(text.h() + 2 * margin)};
    SDL_FillRect(screen, &area, SDL_MapRGB(screen->format, paint.r, paint.g, paint.b));

    drawLabel("Quit", normalColour, x, y, largeFont);

    // labelRect is the area drawLabel hands on for the screen update, and it keeps the full height
    // although fewer rows are restored.
    EXPECT_EQ(labelRect.x, x);
    EXPECT_EQ(labelRect.y, y);
    EXPECT_EQ(labelRect.w, text.w());
    EXPECT_EQ(labelRect.h, text.h()) << "the update covers the text's full height";

    int restored = 0, kept = 0, wrong = 0;
    for (int j = 0; j < text.h(); ++j)
        for (int i = 0; i < text.w(); ++i) {
            // Pixels touched by a glyph say nothing about what was done beneath them, so those
            // with an alpha of 0 are the ones examined.
            if (text.alpha(i, j) != 0)
                continue;
            // With a text 40 rows high, rows 0 to 33 must show the background again and rows 34 to
            // 39 must still have the paint. The sum of wrong pixels is kept, but only the first is
            // described, to keep a failure readable.
            const bool bottom = j >= text.h() - 6;
            const Rgb expected = bottom ? paint : fixture::backgroundPixel(x + i, y + j);
            if (screenPixel(x + i, y + j) == expected)
                ++(bottom ? kept : restored);
            else if (++wrong == 1)
                ADD_FAILURE() << "pixel (" << x + i << ", " << y + j << ") is "
                              << show(screenPixel(x + i, y + j)) << ", expected " << show(expected);
        }
    // Both groups must have had pixels, or the loop would have proved nothing about one of them.
    EXPECT_GT(restored, 0);
    EXPECT_GT(kept, 0);
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(textShownAt("Quit", largeFont, normalColour, x, y));
    // Around the box nothing changed.
    EXPECT_TRUE(screenIsUniform(x - margin, y - margin, text.w() + 2 * margin, margin, paint));
    // The four strips, above, left, right and below, together make up the margin round the box.
    EXPECT_TRUE(screenIsUniform(x - margin, y, margin, text.h(), paint));
    EXPECT_TRUE(screenIsUniform(x + text.w(), y, margin, text.h(), paint));
    EXPECT_TRUE(screenIsUniform(x - margin, y + text.h(), text.w() + 2 * margin, margin, paint));
}

TEST_F(MainScreenTest, LabelThatCannotBeRenderedIsReportedAndNotDrawn)
{
    const Rgb paint{1, 2, 3};
    SDL_Rect area{100, 460, 200, 80};
    SDL_FillRect(screen, &area, SDL_MapRGB(screen->format, paint.r, paint.g, paint.b));
    // The error text is read from stderr, so the capture has to start before the call and end
    // before the checks.
    testing::internal::CaptureStderr();
    drawLabel("", normalColour, 112, 475, largeFont);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("A render failed."), std::string::npos) << err;
    // The paint must be intact everywhere: a failed render may not even restore the background
    // under the label.
    EXPECT_TRUE(screenIsUniform(100, 460, 200, 80, paint));
}

// --- highlights and cursors ------------------------------------------------------------------

TEST_F(MainScreenTest, EnteringAButtonHighlightsItOnce)
{
    // Each row has a point that enters a button and a second point inside the same button. The
    // point for Help, (400, 550), is in its highlight region though a press there misses it.
    struct Case {
        int x, y, againX, againY;
        bool running;
        MainControl control;
        const char* text;
    } const cases[] = {
        {400, 550, 322, 541, false, MainControl::Help, "Help"},
        {595, 574, 500, 560, false, MainControl::Select, "Select"},
        {106, 426, 150, 440, false, MainControl::StartStop, "Start"},
        {224, 464, 150, 440, true, MainControl::StartStop, "Stop"},
        {211, 514, 113, 476, true, MainControl::Quit, "Quit"},
        {269, 264, 150, 250, false, MainControl::Medium, "Medium"},
        {96, 301, 209, 334, false, MainControl::Large, "Large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << (c.running ? " during a game" : ""));
        resetGame();
        game.running = c.running ? 1 : 0;
        const MainScreenEntry& entry = mainEntry(c.control);
        // Starting from the arrow makes the change to the hand visible.
        SDL_SetCursor(getArrowCursor());
        handleOne(motionEvent(c.x, c.y));
        EXPECT_EQ(game.*entry.hoverFlag, 1);
        // The sound for entering a button is a different chunk from the one for a press.
        EXPECT_TRUE(justPlayed(game.clickSound));
        EXPECT_EQ(SDL_GetCursor(), getHandCursor());
        EXPECT_TRUE(textShownAt(c.text, fontOfEntry(entry), hoverColour, entry.x, entry.y));

        // Moving on inside the same button: no sound, and the cursor is left alone.
        SDL_SetCursor(getArrowCursor());
        handleOne(motionEvent(c.againX, c.againY));
        // Still 1, so the second motion took no further channel and played nothing.
        EXPECT_EQ(nextChannel, 1);
        EXPECT_EQ(Mix_Playing(1), 0);
        EXPECT_EQ(SDL_GetCursor(), getArrowCursor());
        EXPECT_EQ(game.*entry.hoverFlag, 1);
    }
}

TEST_F(MainScreenTest, HighlightsGoBackOnePerMotionInDrawingOrder)
{
    // The pointer jumps from Quit straight onto Start: both stay lit.
    runScript({motionEvent(150, 490), motionEvent(150, 440)});
    // An ASSERT, as the steps below take back exactly these highlights. With no motion over empty
    // ground in between, nothing had cleared Quit.
    ASSERT_EQ(game.hoverQuit, 1);
    ASSERT_EQ(game.hoverStartStop, 1);
    EXPECT_TRUE(textShownAt("Quit", largeFont, hoverColour, 112, 475));
    EXPECT_TRUE(textShownAt("Start", largeFont, hoverColour, 105, 425));

    // Over nothing, each motion takes back one, every button's flag in turn.
    game.hoverHelp = game.hoverSelect = game.hoverSmall = game.hoverMedium = game.hoverLarge = 1;
    // The remaining flags were set by hand and their labels are not yet lit on the screen. Asking
    // for a redraw lets the next motion paint them before the checks compare colours.
    redrawPending = 1;
    // The rows are in the order in which the highlights must go back. Medium returns to the
    // selected colour because the board is still 4 x 4.
    struct Step {
        std::int32_t GameState::*hover;
        MainControl control;
        const char* text;
        SDL_Color resting;
    } const order[] = {
        {&GameState::hoverQuit, MainControl::Quit, "Quit", normalColour},
        {&GameState::hoverStartStop, MainControl::StartStop, "Start", normalColour},
        {&GameState::hoverHelp, MainControl::Help, "Help", normalColour},
        {&GameState::hoverSelect, MainControl::Select, "Select", normalColour},
        {&GameState::hoverSmall, MainControl::Small, "Small", normalColour},
        {&GameState::hoverMedium, MainControl::Medium, "Medium", selectedColour},
        {&GameState::hoverLarge, MainControl::Large, "Large", normalColour},
    };
    for (std::size_t k = 0; k < 7; ++k) {
        SCOPED_TRACE(order[k].text);
        // The hand is set again before every motion, so the arrow checked at the end must come
        // from that motion.
        SDL_SetCursor(getHandCursor());
        handleOne(motionEvent(FREE_X, FREE_Y));
        // After step k the first k + 1 flags are clear and the others untouched. At k = 2, for
        // example, Quit, Start and Help are back while Select to Large are still lit.
        for (std::size_t i = 0; i < 7; ++i)
            EXPECT_EQ(game.*order[i].hover, i <= k ? 0 : 1) << order[i].text;
        const MainScreenEntry& entry = mainEntry(order[k].control);
        EXPECT_TRUE(textShownAt(order[k].text, fontOfEntry(entry), order[k].resting, entry.x, entry.y));
        // The restore stops six rows short of the box, so only above that is the old colour gone.
        const SDL_Rect box = labelBox(entry, order[k].text);
        EXPECT_EQ(colourInLabel(order[k].control, order[k].text, hoverColour, box.h - 6), 0);
        // The next label in the order must still be lit on the screen too, not just in its flag.
        // The last step has no successor.
        if (k + 1 < 7) {
            const MainScreenEntry& next = mainEntry(order[k + 1].control);
            EXPECT_TRUE(textShownAt(order[k + 1].text, fontOfEntry(next), hoverColour, next.x, next.y));
        }
        EXPECT_EQ(SDL_GetCursor(), getArrowCursor());
    }
    // The two sounds are those of entering Quit and Start at the beginning.
    EXPECT_EQ(nextChannel, 2) << "taking highlights back is silent";
}

TEST_F(MainScreenTest, HighlightTakenBackIsDrawnEvenWhenHidden)
{
    // During a game Help is not on the screen, yet its label is drawn when its flag goes.
    game.running = 1;
    // Set by hand, since the pointer cannot light Help while a game runs.
    game.hoverHelp = 1;
    game.hoverStartStop = 1;
    // StartStop comes before Help in the order, so it takes this motion to clear it and a second
    // one to reach Help.
    handleOne(motionEvent(FREE_X, FREE_Y));
    EXPECT_TRUE(textShownAt("Stop", largeFont, normalColour, 105, 425));
    handleOne(motionEvent(FREE_X, FREE_Y));
    EXPECT_TRUE(textShownAt("Help", mediumFont, normalColour, 321, 540));
    EXPECT_EQ(game.hoverHelp, 0);

    // Over the board the flags are left alone.
    game.hoverQuit = 1;
    // Ten pixels inside card (0, 0) with a game running. The card decides the cursor here, and no
    // highlight is taken back.
    handleOne(motionEvent(395 + 10, 119 + 10));
    EXPECT_EQ(game.hoverQuit, 1);
}

TEST_F(MainScreenTest, CursorFollowsWhatLiesUnderThePointer)
{
    enum Cursor { Arrow, Hand };
    // Several rows are pairs on either side of an edge, such as x 104 and 105 for the logo icon.
    // The small board starts at (469, 193), so (569, 203) is 100 and 10 further in, which is card
    // (1, 0) and still in play.
    struct Case {
        int x, y;
        bool running;
        int size;
        bool logo;
        Cursor expected;
    } const cases[] = {
        {150, 490, false, 4, false, Hand}, // Quit
        {137, 40, false, 4, false, Hand},  // the volume icon's hover region
        {198, 98, true, 4, false, Hand},
        {135, 40, false, 4, false, Arrow},
        {200, 100, false, 4, false, Arrow}, // presses there reach the icon, the pointer does not
        {400, 550, false, 4, false, Hand},  // Help
        {595, 574, false, 4, false, Hand},  // Select
        {150, 175, false, 4, false, Hand},  // Small
        {150, 175, true, 4, false, Arrow},
        {150, 440, true, 4, false, Hand}, // Stop
        {FREE_X, FREE_Y, false, 4, false, Arrow},
        {50, 590, false, 4, false, Hand}, // the logo icon's hot area
        {104, 521, false, 4, false, Hand},
        {105, 590, false, 4, false, Arrow},
        {50, 520, false, 4, false, Arrow},
        {50, 590, true, 4, false, Arrow},
        {50, 590, false, 4, true, Hand},
        {150, 490, false, 4, true, Arrow},  // the big logo covers every control
        {405, 129, false, 4, false, Arrow}, // a card with no game
        {405, 129, true, 4, false, Hand},
        {396, 120, true, 4, false, Hand},
        {395, 129, true, 4, false, Arrow},                     // the square's own edge is not over the board
        {395 + 74 + 10, 119 + 74 + 10, true, 4, false, Arrow}, // removed card
        {395 + 300, 129, true, 4, false, Arrow},               // beside the 4 x 4 board
        {469 + 100, 193 + 10, true, 2, false, Hand},
        {469 + 200, 193 + 10, true, 2, false, Arrow}, // beside the 2 x 2 board
        {469 + 10, 193 + 300, true, 2, false, Arrow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.x << ", " << c.y << ") on a board of " << c.size
                     << (c.running ? " during a game" : "") << (c.logo ? ", big logo" : ""));
        resetGame();
        setBoardSize(c.size);
        // Has to follow setBoardSize, which might otherwise replace the card.
        board[1][1].removed = 1;
        game.running = c.running ? 1 : 0;
        logoShown = c.logo ? 1 : 0;
        // The motion starts with the opposite cursor, so a handler that leaves the cursor alone
        // fails in either direction.
        SDL_SetCursor(c.expected == Hand ? getArrowCursor() : getHandCursor());
        handleOne(motionEvent(c.x, c.y));
        EXPECT_EQ(SDL_GetCursor(), c.expected == Hand ? getHandCursor() : getArrowCursor());
    }
}

} // namespace
