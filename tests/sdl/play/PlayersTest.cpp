// Playing together in-process: the players label and its keys, the players box with the mark
// of whose turn it is, the end panel of a game of several players, and the computer's timed
// moves, which need no input, stop for a pause and leave the board to it during its turn.
#include "support/Expected.h"
#include "support/GameHarness.h"

#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "engine/Logo.h"
#include "engine/Platform.h"
#include "game/board/FadingCards.h"
#include "game/canvas/FramedMark.h"
#include "game/model/Layout.h"
#include "game/model/Texts.h"
#include "game/model/Turns.h"
#include "game/play/ComputerTurn.h"
#include "game/play/Play.h"
#include "game/play/PlayersBox.h"
#include "game/text/TextFonts.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

ScriptStep action(std::function<void()> body) { return ScriptStep(std::move(body)); }

const SDL_Color NORMAL{160, 0, 0, 255};
const SDL_Color HOVER{183, 13, 165, 255};
const Rgb NORMAL_RGB{160, 0, 0};

SDL_Event pressStartStop() { return pressEvent(150, 440); }
SDL_Event pressPlayersLabel() { return pressEvent(700, 555); }
SDL_Event shiftKey(SDLKey key)
{
    SDL_Event e = keyEvent(key);
    e.key.keysym.mod = KMOD_LSHIFT;
    return e;
}

// The label's place, x 620 to the screen's edge and the text's height, shows exactly `text`
// in `colour` over the background: nothing of a longer text drawn there before.
testing::AssertionResult playersLabelShows(const char* text, SDL_Color colour)
{
    // At the size that fits the panel, centred on the line the full size would fill.
    const FittedFont fitted = fitText(text, mediumFont, labelRoom(mainEntry(MainControl::Players)));
    SDL_Surface* rendered = TTF_RenderText_Blended(fitted.font, text, colour);
    if (!rendered)
        return testing::AssertionFailure() << "cannot render " << text;
    const int top = 540 + (TTF_FontHeight(mediumFont) - TTF_FontHeight(fitted.font)) / 2;
    const SDL_PixelFormat* f = screen->format;
    SDL_Surface* expected =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 180, rendered->h, 32, f->Rmask, f->Gmask, f->Bmask, 0);
    for (int y = 0; y < rendered->h; ++y)
        for (int x = 0; x < 180; ++x) {
            const Rgb c = fixture::backgroundPixel(620 + x, top + y);
            SDL_Rect dot{static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
            SDL_FillRect(expected, &dot, SDL_MapRGB(expected->format, c.r, c.g, c.b));
        }
    SDL_BlitSurface(rendered, nullptr, expected, nullptr);
    int wrong = 0;
    std::string first;
    for (int y = 0; y < rendered->h - 6; ++y)
        for (int x = 0; x < 180; ++x)
            if (!(screenPixel(620 + x, top + y) == surfacePixel(expected, x, y)) && wrong++ == 0)
                first = "(" + std::to_string(620 + x) + ", " + std::to_string(top + y) + ")";
    SDL_FreeSurface(expected);
    SDL_FreeSurface(rendered);
    if (wrong == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "\"" << text << "\": " << wrong << " pixels differ, the first at " << first;
}

// The frame of whose turn it is: its top-left corner in the mark's colour, or the background
// where no frame is.
bool slotFramed(int seat, int players)
{
    const Region slot = playersSlot(seat, players);
    return screenPixel(slot.left + 1, slot.top + 1) == NORMAL_RGB &&
           screenPixel(slot.right - 1, slot.bottom - 1) == NORMAL_RGB;
}

bool slotBare(int seat, int players)
{
    const Region slot = playersSlot(seat, players);
    return screenPixel(slot.left + 1, slot.top + 1) ==
               fixture::backgroundPixel(slot.left + 1, slot.top + 1) &&
           screenPixel(slot.right - 1, slot.bottom - 1) ==
               fixture::backgroundPixel(slot.right - 1, slot.bottom - 1);
}

std::int64_t pinnedWallMs = 0;
std::vector<std::uint32_t> askedWaits;

// A fresh game with the wall clock and the loops' sleeps in the test's hands.
void resetPlayersGame()
{
    resetGame();
    // A tenth of a second into the pinned calendar second: the clock's next second is
    // 910 ms off, further than the computer's next card.
    pinnedWallMs = static_cast<std::int64_t>(pinnedNow) * 1000 + 100;
    setWallClockSource([] { return pinnedWallMs; });
    askedWaits.clear();
    setInputWait([](std::uint32_t ms) { askedWaits.push_back(ms); });
}

class Players : public GameTest {
protected:
    void SetUp() override { resetPlayersGame(); }
};

bool recordsWritten()
{
    struct stat info {};
    return stat((recordsStateHome() + "/pairvane/records").c_str(), &info) == 0;
}

} // namespace

TEST_F(Players, TheLabelStepsThroughEveryChoiceAndBack)
{
    runScript({
        motionEvent(10, 10), // the first event brings the full redraw
        action([] { EXPECT_TRUE(playersLabelShows("1 player", NORMAL)); }),
        pressPlayersLabel(),
        action([] {
            EXPECT_EQ(game.playersChoice, 1);
            EXPECT_TRUE(playersLabelShows("2 players", NORMAL));
        }),
        keyEvent(SDLK_n),
        keyEvent(SDLK_n),
        action([] { EXPECT_TRUE(playersLabelShows("4 players", NORMAL)); }),
        keyEvent(SDLK_n),
        // The longest text before, a short one now: no trace of "4 players" is left.
        action([] { EXPECT_TRUE(playersLabelShows("vs easy", NORMAL)); }),
        keyEvent(SDLK_n),
        keyEvent(SDLK_n),
        action([] { EXPECT_TRUE(playersLabelShows("vs hard", NORMAL)); }),
        keyEvent(SDLK_n),
        action([] { EXPECT_TRUE(playersLabelShows("1 player", NORMAL)); }),
        shiftKey(SDLK_n),
        action([] { EXPECT_TRUE(playersLabelShows("vs hard", NORMAL)); }),
        shiftKey(SDLK_n),
        action([] { EXPECT_EQ(game.playersChoice, 5); }),
        // The pointer on the label lights it as any other, and a press there keeps the light.
        motionEvent(700, 555),
        action([] { EXPECT_TRUE(playersLabelShows("vs medium", HOVER)); }),
        pressPlayersLabel(),
        action([] { EXPECT_TRUE(playersLabelShows("vs hard", HOVER)); }),
        motionEvent(10, 10),
        action([] { EXPECT_TRUE(playersLabelShows("vs hard", NORMAL)); }),
        // The big logo hides the label; n rests under it as the size keys do.
        keyEvent(SDLK_l),
        action([] { ASSERT_EQ(logoShown, 1); }),
        keyEvent(SDLK_n),
        action([] { EXPECT_EQ(game.playersChoice, 6); }),
    });
}

// The whole screen's redraw fits the label too: "vs medium" is wider than the panel at full size.
TEST_F(Players, AWholeRedrawFitsTheChosenLabelToItsPanel)
{
    game.playersChoice = 5;
    runScript({motionEvent(10, 10), action([] { EXPECT_TRUE(playersLabelShows("vs medium", NORMAL)); })});
}

TEST_F(Players, DuringAGameTheChoiceHoldsAndOnePlayerShowsNoBox)
{
    runScript({
        pressStartStop(),
        action([] { ASSERT_EQ(game.running, 1); }),
        keyEvent(SDLK_n),
        pressPlayersLabel(),
        action([] {
            EXPECT_EQ(game.playersChoice, 0) << "n and the label rest during a game";
            EXPECT_FALSE(severalPlayers(turns));
            // Alone, the clock box left of the digits is the bare background, as it always was.
            EXPECT_TRUE(screenShowsBackground(315, 505, 85, 91));
            EXPECT_TRUE(screenShowsBackground(620, 540, 180, 40)) << "no label during a game";
        }),
    });
}

// On the real background, as the player sees it: the turn's frame has two tones, and its
// outer line, at least 3 pixels wide, stands out 3:1 from the box's cream on both its sides.
TEST_F(Players, TheTurnMarkStandsOutFromTheBoxOnTheRealBackground)
{
    SDL_Surface* fixtureBackground = background;
    background = loadDisplayPicture(PAIRVANE_DATA_DIR "/pics/background.png");
    ASSERT_NE(background, nullptr);
    for (int players : {2, 4}) {
        SCOPED_TRACE(std::to_string(players) + " players");
        turns = startTurns(players - 1);
        ASSERT_EQ(turns.players, players);
        turns.current = players - 1;
        drawPlayersBox();
        const Region slot = playersSlot(turns.current, players);
        const SDL_Rect r{static_cast<Sint16>(slot.left), static_cast<Sint16>(slot.top),
                         static_cast<Uint16>(slot.right - slot.left + 1),
                         static_cast<Uint16>(slot.bottom - slot.top + 1)};
        const Rgb outerTone = screenPixel(r.x, r.y + r.h / 2);
        const int outerWidth = frameLineWidth(r, 0, outerTone);
        const Rgb innerTone = screenPixel(r.x + outerWidth, r.y + r.h / 2);
        EXPECT_GE(outerWidth, 3);
        EXPECT_GE(frameLineWidth(r, outerWidth, innerTone), 3);
        EXPECT_GE(contrastRatio(outerTone, innerTone), 3.0) << "a light and a dark line";
        // The cream just outside the slot and just inside the frame, read off the background.
        int weak = 0, all = 0;
        const int in = 2 * outerWidth;
        for (int x = r.x + in; x < r.x + r.w - in; ++x)
            for (int y : {r.y - 1, r.y + r.h, r.y + in, r.y + r.h - 1 - in}) {
                const Rgb ground = surfacePixel(background, x, y);
                weak += contrastRatio(ground, outerTone) < 3.0 ? 1 : 0;
                ++all;
            }
        EXPECT_EQ(weak, 0) << "of " << all << " pixels of cream beside the frame";
    }
    SDL_FreeSurface(background);
    background = fixtureBackground;
}

// A seat's name too wide for its slot at full size is drawn smaller, inside the turn's frame:
// the frame's sides, or the bare background where no frame is, stay as they were beside it.
TEST_F(Players, ASeatsLongNameIsDrawnSmallerInsideItsSlot)
{
    // Wider than a slot of two at the small font's size, narrower at a smaller one.
    setTextLookups([](const char* text) { return std::string(text) == "Computer" ? "Computadora" : text; },
                   nullptr);
    const struct {
        const char* what;
        int current;
    } cases[] = {{"the computer's turn, its slot framed", COMPUTER_SEAT}, {"the person's turn", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        turns = startTurns(5); // vs medium
        turns.current = c.current;
        drawPlayersBox();
        const Region slot = playersSlot(COMPUTER_SEAT, turns.players);
        const bool framed = c.current == COMPUTER_SEAT;
        int wrong = 0;
        std::string first;
        for (int y = slot.top + FRAME_WIDTH; y <= slot.bottom - FRAME_WIDTH; ++y)
            for (int in = 0; in < FRAME_WIDTH; ++in)
                for (int x : {slot.left + in, slot.right - in}) {
                    const Rgb frame = in < FRAME_LINE_WIDTH ? NORMAL_RGB : Rgb{255, 255, 255};
                    const Rgb side = framed ? frame : fixture::backgroundPixel(x, y);
                    if (!(screenPixel(x, y) == side) && wrong++ == 0)
                        first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
        EXPECT_EQ(wrong, 0) << "pixels of the name over the slot's sides, the first at " << first;
    }
    setTextLookups(nullptr, nullptr);
}

TEST_F(Players, TheTurnMarkMovesAsTheMissEndsAndTheEndPanelNamesTheWinner)
{
    game.playersChoice = 1; // two players
    setBoardSize(2);
    const auto pairs = foreseePairs(2);
    const Cell a = pairs[0].first, b = pairs[1].first;
    bool markedDuringPause = false;
    runScript({
        pressStartStop(),
        motionEvent(10, 10),
        action([&] {
            ASSERT_TRUE(severalPlayers(turns));
            EXPECT_TRUE(slotFramed(0, 2));
            EXPECT_TRUE(slotBare(1, 2));
            onWait = [&markedDuringPause](unsigned ms) {
                if (ms == expected::MISS_PAUSE_MS)
                    markedDuringPause = slotFramed(0, 2) && turns.current == 0;
            };
        }),
        pressCell(a),
        pressCell(b),
        action([&] {
            // The first player's mark stood through the pause; as the cards turned back it
            // moved, before any other event came.
            EXPECT_TRUE(markedDuringPause);
            EXPECT_EQ(turns.current, 1);
            EXPECT_TRUE(slotBare(0, 2));
            EXPECT_TRUE(slotFramed(1, 2));
            onWait = nullptr;
        }),
        pressCell(pairs[0].first),
        pressCell(pairs[0].second),
        ScriptStep::idle(expected::FADE_STEPS),
        action([] {
            EXPECT_EQ(turns.current, 1) << "a hit goes again";
            EXPECT_EQ(turns.pairs[1], 1);
        }),
        pressCell(pairs[1].first),
        pressCell(pairs[1].second),
        ScriptStep::idle(expected::FADE_STEPS),
        motionEvent(10, 10),
        action([] {
            EXPECT_EQ(game.running, 0);
            EXPECT_TRUE(showsOnlyPanelLines(SDL_Rect{300, 0, 500, 420}, {{"Player 2 wins!", 50},
                                                                         {"Completed in", 110},
                                                                         {"0 seconds", 150},
                                                                         {"and in", 190},
                                                                         {"3 trys", 230},
                                                                         {"Total pairs: 2", 290},
                                                                         {"P1: 0  P2: 2", 350}}));
            EXPECT_FALSE(recordsWritten()) << "a game of several players keeps no record";
        }),
    });
}

TEST_F(Players, AGameAloneStillKeepsItsRecord)
{
    setBoardSize(2);
    const auto pairs = foreseePairs(2);
    std::vector<ScriptStep> steps{pressStartStop()};
    for (const auto& [first, second] : pairs) {
        steps.push_back(pressCell(first));
        steps.push_back(pressCell(second));
        steps.push_back(ScriptStep::idle(expected::FADE_STEPS));
    }
    steps.push_back(motionEvent(10, 10));
    steps.push_back(action([] {
        EXPECT_TRUE(recordsWritten());
        EXPECT_EQ(congratsBestLine, "New best!");
    }));
    runScript(std::move(steps));
}

TEST_F(Players, TheHardestComputerPlaysItsTurnWithNoInput)
{
    game.playersChoice = 6; // vs hard
    setBoardSize(2);
    const auto pairs = foreseePairs(2);
    const Cell a = pairs[0].first, b = pairs[1].first;
    auto upCards = [] {
        int up = 0;
        for (int x = 0; x < 2; ++x)
            for (int y = 0; y < 2; ++y)
                up += board[x][y].faceUp && !board[x][y].removed;
        return up;
    };
    runScript({
        pressStartStop(),
        pressCell(a),
        pressCell(b),
        action([&] {
            ASSERT_TRUE(computerHasTurn(turns));
            // It forgets nothing: both cards the person turned are in its mind.
            EXPECT_TRUE(computerMemory().known[a.x][a.y]);
            EXPECT_TRUE(computerMemory().known[b.x][b.y]);
        }),
        // Its turn has begun; the loop sleeps no longer than until its first card.
        ScriptStep::idle(1),
        action([&] {
            ASSERT_FALSE(askedWaits.empty());
            EXPECT_EQ(askedWaits.back(), 600u);
            EXPECT_EQ(upCards(), 0);
        }),
        // The board is the computer's: a press on a card turns nothing.
        pressCell(a),
        action([&] { EXPECT_EQ(upCards(), 0); }),
        // A pause stops it, however long.
        keyEvent(SDLK_p),
        ScriptStep::idle(1),
        action([] {
            ASSERT_EQ(game.paused, 1);
            pinnedWallMs += 5000;
        }),
        ScriptStep::idle(3),
        action([&] { EXPECT_EQ(upCards(), 0); }),
        keyEvent(SDLK_p),
        ScriptStep::idle(1),
        action([&] {
            EXPECT_EQ(upCards(), 0) << "going on times its move afresh";
            pinnedWallMs += 599;
        }),
        ScriptStep::idle(1),
        action([&] {
            EXPECT_EQ(upCards(), 0);
            pinnedWallMs += 1;
        }),
        ScriptStep::idle(1),
        action([&] { EXPECT_EQ(upCards(), 1) << "its first card, 0.6 s into its turn"; }),
        // Each card after a pass that times it: the second is the partner it saw, a hit, and
        // it goes again, to the end.
        ScriptStep::idle(1),
        action([&] {
            EXPECT_EQ(upCards(), 1);
            pinnedWallMs += 600;
        }),
        ScriptStep::idle(1),
        ScriptStep::idle(expected::FADE_STEPS),
        action([] {
            EXPECT_EQ(turns.pairs[COMPUTER_SEAT], 1);
            EXPECT_TRUE(computerHasTurn(turns));
        }),
        ScriptStep::idle(1),
        action([] { pinnedWallMs += 600; }),
        ScriptStep::idle(1),
        ScriptStep::idle(1),
        action([] { pinnedWallMs += 600; }),
        ScriptStep::idle(1),
        ScriptStep::idle(expected::FADE_STEPS),
        motionEvent(10, 10),
        action([] {
            EXPECT_EQ(game.running, 0);
            EXPECT_EQ(turns.pairs[COMPUTER_SEAT], 2);
            EXPECT_TRUE(showsOnlyPanelLines(SDL_Rect{300, 0, 500, 420}, {{"The computer wins!", 50},
                                                                         {"Completed in", 110},
                                                                         {"0 seconds", 150},
                                                                         {"and in", 190},
                                                                         {"3 trys", 230},
                                                                         {"Total pairs: 2", 290},
                                                                         {"You: 0  Computer: 2", 350}}));
        }),
    });
}

// Every level of the computer keeps in mind its share of the cards it sees turned, the
// easiest too: each card of a 6 x 6 board turned once.
TEST_F(Players, EachComputerKeepsItsShareOfTheCardsItSees)
{
    struct Case {
        int choice;
        int fewest, most; // of 36 cards
    };
    // clang-format off
    const Case cases[] = {
        // choice,       fewest, most
        {4 /* easy */,   1,      20},
        {5 /* medium */, 8,      33},
        {6 /* hard */,   36,     36},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(playersChoices[c.choice].label);
        resetPlayersGame();
        game.playersChoice = c.choice;
        setBoardSize(6);
        runScript({pressStartStop(), action([&] {
                       ASSERT_EQ(turns.computerLevel, playersChoices[c.choice].computerLevel);
                       for (int x = 0; x < 6; ++x)
                           for (int y = 0; y < 6; ++y)
                               noteTurnedCard(x, y);
                       int known = 0;
                       for (int x = 0; x < 6; ++x)
                           for (int y = 0; y < 6; ++y)
                               known += computerMemory().known[x][y] ? 1 : 0;
                       EXPECT_GE(known, c.fewest);
                       EXPECT_LE(known, c.most);
                   })});
    }
}

// However long a pause lasts, and however often the game loop passes meanwhile, the computer
// turns no card; going on, its card comes a whole move later.
TEST_F(Players, ThePausedComputerTurnsNoCard)
{
    for (SDLKey pauseKey : {SDLK_p, SDLK_PAUSE}) {
        SCOPED_TRACE(SDL_GetKeyName(pauseKey));
        resetPlayersGame();
        game.playersChoice = 4; // vs easy
        setBoardSize(2);
        const auto pairs = foreseePairs(2);
        auto anyUp = [] {
            return board[0][0].faceUp + board[0][1].faceUp + board[1][0].faceUp + board[1][1].faceUp;
        };
        std::vector<ScriptStep> steps{
            pressStartStop(),          pressCell(pairs[0].first),
            pressCell(pairs[1].first), action([] { ASSERT_TRUE(computerHasTurn(turns)); }),
            ScriptStep::idle(1),       action([] { pinnedWallMs += 300; }),
            keyEvent(pauseKey)};
        for (int pass = 0; pass < 12; ++pass) {
            steps.push_back(ScriptStep::idle(1));
            steps.push_back(action([&anyUp, pass] {
                ASSERT_EQ(game.paused, 1);
                EXPECT_EQ(anyUp(), 0) << "a card turned in the pause, pass " << pass;
                pinnedWallMs += 250;
            }));
        }
        steps.push_back(keyEvent(pauseKey));
        steps.push_back(ScriptStep::idle(1));
        steps.push_back(action([&anyUp] {
            EXPECT_EQ(game.paused, 0);
            EXPECT_EQ(anyUp(), 0);
            pinnedWallMs += 600;
        }));
        steps.push_back(ScriptStep::idle(1));
        steps.push_back(action([&anyUp] { EXPECT_EQ(anyUp(), 1) << "its card, a move after the pause"; }));
        runScript(std::move(steps));
    }
}

TEST_F(Players, AfterTheHelpScreenTheComputersCardComesInSight)
{
    game.playersChoice = 4; // vs easy
    setBoardSize(2);
    const auto pairs = foreseePairs(2);
    auto anyUp = [] {
        return board[0][0].faceUp + board[0][1].faceUp + board[1][0].faceUp + board[1][1].faceUp;
    };
    runScript({
        pressStartStop(),
        pressCell(pairs[0].first),
        pressCell(pairs[1].first),
        ScriptStep::idle(1), // the computer's move is timed
        keyEvent(SDLK_h),
        action([] { pinnedWallMs += 5000; }),
        keyEvent(SDLK_ESCAPE),
        ScriptStep::idle(1),
        action([&] {
            EXPECT_EQ(anyUp(), 0) << "a move held back by the screen is timed afresh, not made at once";
            pinnedWallMs += 600;
        }),
        ScriptStep::idle(1),
        action([&] { EXPECT_EQ(anyUp(), 1); }),
    });
}

TEST_F(Players, ASinglePlayerGameSleepsToTheClocksSecondOnly)
{
    runScript({pressStartStop(), ScriptStep::idle(1), action([] {
                   ASSERT_FALSE(askedWaits.empty());
                   EXPECT_EQ(askedWaits.back(), 910u);
               })});
}
