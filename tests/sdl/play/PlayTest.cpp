// Playing through the player's own path: presses reach the game as events, the game loop and
// the fades take them one at a time, and waits and the calendar go through the test seam.
// The deal, turning cards, misses, hits that fade, completion, and presses during a fade.
#include "support/Expected.h"
#include "support/GameHarness.h"

#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "engine/Platform.h"
#include "engine/Sound.h"
#include "game/board/BoardCells.h"
#include "game/board/FadingCards.h"
#include "game/play/Play.h"
#include "game/screens/MainScreen.h"
#include "game/start/Entry.h"
#include "game/text/TextFonts.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

ScriptStep action(std::function<void()> body) { return ScriptStep(std::move(body)); }

SDL_Event pressStartStop() { return pressEvent(150, 440); }

// An event the game takes and ignores: it fills one step of a fade.
SDL_Event idleEvent() { return keyEvent(SDLK_x, false); }

void appendIdle(std::vector<ScriptStep>& steps, int count)
{
    for (int i = 0; i < count; ++i)
        steps.push_back(idleEvent());
}

// The board a Start deals in the pinned second. The second decides the deal, so dealing
// once beforehand and clearing again shows the test where the pairs will lie.
struct KnownDeal {
    int size = 0;
    int faces[MAX_BOARD_SIZE][MAX_BOARD_SIZE]{};
    std::vector<std::pair<Cell, Cell>> pairs; // in the order their first card is met
    std::vector<int> drawsAfter;              // the generator's next values after the deal

    int faceAt(Cell c) const { return faces[c.x][c.y]; }
    // Two cards of different faces.
    std::pair<Cell, Cell> miss() const { return {pairs[0].first, pairs[1].first}; }
};

KnownDeal foreseeDeal(int size)
{
    setBoardSize(size);
    dealBoard();
    KnownDeal known;
    known.size = size;
    for (int i = 0; i < 4; ++i)
        known.drawsAfter.push_back(std::rand());
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
            known.faces[x][y] = board[x][y].face;
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) {
            const bool met = std::any_of(known.pairs.begin(), known.pairs.end(), [&](const auto& p) {
                return known.faceAt(p.first) == known.faces[x][y];
            });
            if (met)
                continue;
            for (int i = 0; i < size * size; ++i) {
                const Cell other{i / size, i % size};
                if ((other.x != x || other.y != y) && known.faceAt(other) == known.faces[x][y])
                    known.pairs.push_back({Cell{x, y}, other});
            }
        }
    resetBoard();
    return known;
}

void expectBoardDealtFaceDown(const KnownDeal& known)
{
    for (int x = 0; x < known.size; ++x)
        for (int y = 0; y < known.size; ++y) {
            EXPECT_EQ(board[x][y].face, known.faces[x][y]) << x << "," << y;
            EXPECT_EQ(board[x][y].faceUp, 0) << x << "," << y;
            EXPECT_EQ(board[x][y].removed, 0) << x << "," << y;
        }
}

// The Start press, and a look at the board as the game loop first polls.
std::vector<ScriptStep> startWith(const KnownDeal& known)
{
    return {pressStartStop(), action([&known] {
                ASSERT_EQ(game.running, 1);
                expectBoardDealtFaceDown(known);
            })};
}

SDL_Rect cellOf(Cell c) { return cellRect(c.x, c.y); }

bool cellShows(Cell c, Rgb colour)
{
    const SDL_Rect r = cellOf(c);
    return screenIsUniform(r.x, r.y, r.w, r.h, colour);
}

bool cellShowsBackground(Cell c)
{
    const SDL_Rect r = cellOf(c);
    return screenShowsBackground(r.x, r.y, r.w, r.h);
}

Rgb faceColour(const KnownDeal& known, Cell c) { return fixture::faceColour(iconSet, known.faceAt(c)); }

// The sounds played on the mixer's rotating channels from `channel` on, each told by its
// samples: "hit2" is what sounds/hit2.ogg holds, whichever slot it came through.
std::vector<std::string> soundsSince(int channel)
{
    std::vector<std::string> names;
    for (int c = channel; c != nextChannel; c = (c + 1) % MIXER_CHANNELS)
        names.push_back(soundNameOf(Mix_GetChunk(c)));
    return names;
}

// The sound a score picks with the generator's value `draw`.
std::string hitSoundFor(int draw) { return draw % 3 == 0 ? "hit" : draw % 3 == 1 ? "hit2" : "hit3"; }
std::string missSoundFor(int draw) { return draw % 3 == 0 ? "miss" : draw % 3 == 1 ? "miss2" : "miss3"; }

int fadeWaits()
{
    return static_cast<int>(std::count(recordedWaits.begin(), recordedWaits.end(), expected::FADE_STEP_MS));
}

// A mark on a part of the screen that only a full redraw paints over.
constexpr SDL_Rect MARK{600, 10, 20, 20};
const Rgb MARK_COLOUR{255, 0, 255};

void markScreen()
{
    SDL_Rect r = MARK;
    SDL_FillRect(screen, &r, SDL_MapRGB(screen->format, MARK_COLOUR.r, MARK_COLOUR.g, MARK_COLOUR.b));
}

bool markStillThere() { return screenIsUniform(MARK.x, MARK.y, MARK.w, MARK.h, MARK_COLOUR); }

class Play : public GameTest {};

TEST_F(Play, StartStopAndStartInOneSecondDealTheSameBoard)
{
    const KnownDeal known = foreseeDeal(6);
    std::vector<ScriptStep> steps = startWith(known);
    steps.push_back(pressStartStop());
    steps.push_back(action([&known] {
        ASSERT_EQ(game.running, 0);
        expectBoardDealtFaceDown(known);
    }));
    steps.push_back(pressStartStop());
    steps.push_back(action([&known] {
        ASSERT_EQ(game.running, 1);
        expectBoardDealtFaceDown(known);
        EXPECT_EQ(game.pairsLeft, 18);
    }));
    runScript(std::move(steps));
}

TEST_F(Play, StartTakesTheGameClockAfterTheDeal)
{
    const KnownDeal known = foreseeDeal(4);
    // A calendar that moves on by a second each time it is read: the deal must see the first
    // reading and the clock's start the second.
    static std::time_t calendar;
    calendar = pinnedNow;
    setCalendarSource([] { return calendar++; });
    runScript({pressStartStop(), action([&known] {
                   expectBoardDealtFaceDown(known);
                   EXPECT_EQ(game.startTime, pinnedNow + 1);
                   EXPECT_EQ(game.elapsedSeconds, 0);
               })});
}

TEST_F(Play, AMissShowsBothFacesForHalfASecondThenTurnsThemBack)
{
    const KnownDeal known = foreseeDeal(4);
    const auto [first, second] = known.miss();
    int channel = -1;
    bool turnOver = false;
    int pauses = 0;
    onWait = [&](unsigned ms) {
        if (ms != expected::MISS_PAUSE_MS)
            return;
        ++pauses;
        EXPECT_FALSE(turnOver) << "an event was taken during the pause";
        EXPECT_TRUE(cellShows(first, faceColour(known, first)));
        EXPECT_TRUE(cellShows(second, faceColour(known, second)));
        EXPECT_EQ(game.misses, 1);
        EXPECT_EQ(game.oneCardUp, 0);
        pinnedNow += 2; // the pause does not advance the clock; the game loop catches up after
    };

    std::vector<ScriptStep> steps = startWith(known);
    steps.push_back(action([&] { channel = nextChannel; }));
    steps.push_back(pressCell(first));
    steps.push_back(pressCell(second));
    steps.push_back(action([&] { turnOver = true; }));
    steps.push_back(idleEvent());
    runScript(std::move(steps));

    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(recordedWaits, std::vector<unsigned>{expected::MISS_PAUSE_MS});
    EXPECT_EQ(game.misses, 1);
    EXPECT_EQ(game.hits, 0);
    EXPECT_EQ(game.pairsLeft, 8);
    EXPECT_EQ(game.oneCardUp, 0);
    for (Cell c : {first, second}) {
        EXPECT_EQ(board[c.x][c.y].faceUp, 0);
        EXPECT_EQ(board[c.x][c.y].removed, 0);
        EXPECT_TRUE(cellShows(c, fixture::coverColour()));
    }
    // Up, up, the miss, back, back; then the clock jumps the paused seconds with one tick.
    EXPECT_EQ(soundsSince(channel),
              (std::vector<std::string>{"flip-piece", "flip-piece", missSoundFor(known.drawsAfter[0]),
                                        "flip-piece", "flip-piece", "tick"}));
    EXPECT_EQ(game.elapsedSeconds, 2);
}

TEST_F(Play, AHitFadesThePairAwayTakingOneEventPerStep)
{
    const KnownDeal known = foreseeDeal(4);
    const auto [first, second] = known.pairs[3];
    int channel = -1;
    int polled = 0;
    std::vector<int> polledAtWait;
    onWait = [&](unsigned ms) {
        if (ms == expected::FADE_STEP_MS)
            polledAtWait.push_back(polled);
    };

    std::vector<ScriptStep> steps = startWith(known);
    steps.push_back(action([&] { channel = nextChannel; }));
    steps.push_back(pressCell(first));
    steps.push_back(pressCell(second));
    for (int i = 0; i < expected::FADE_STEPS; ++i) {
        steps.push_back(action([&] {
            ++polled;
            EXPECT_EQ(game.pairsLeft, 8) << "lowered only after the fade";
            EXPECT_EQ(board[first.x][first.y].removed, 1);
            EXPECT_EQ(board[second.x][second.y].removed, 1);
            // Only the hit's own redraw at the end can take this mark away.
            if (polled == expected::FADE_STEPS)
                markScreen();
        }));
        steps.push_back(idleEvent());
    }
    steps.push_back(action([&] {
        EXPECT_EQ(game.pairsLeft, 7);
        EXPECT_FALSE(markStillThere()) << "the main screen is redrawn at once after a hit";
        EXPECT_EQ(redrawPending, 0);
    }));
    const int events = runScript(std::move(steps));

    EXPECT_EQ(events, 3 + expected::FADE_STEPS);
    std::vector<int> oneEventPerStep(expected::FADE_STEPS);
    for (int i = 0; i < expected::FADE_STEPS; ++i)
        oneEventPerStep[i] = i + 1;
    EXPECT_EQ(polledAtWait, oneEventPerStep);
    EXPECT_EQ(recordedWaits, std::vector<unsigned>(expected::FADE_STEPS, expected::FADE_STEP_MS));

    EXPECT_EQ(game.hits, 1);
    EXPECT_EQ(game.misses, 0);
    EXPECT_EQ(game.oneCardUp, 0);
    for (Cell c : {first, second}) {
        EXPECT_EQ(board[c.x][c.y].removed, 1);
        EXPECT_EQ(board[c.x][c.y].faceUp, 1) << "a found card stays face up";
        EXPECT_TRUE(cellShowsBackground(c));
    }
    EXPECT_EQ(soundsSince(channel),
              (std::vector<std::string>{"flip-piece", "flip-piece", hitSoundFor(known.drawsAfter[0])}));
}

// One colour channel of one pixel of a cell, where the face and the background differ most:
// the best place to read how much of the background a fade step laid over the face.
struct FadeProbe {
    int x = 0, y = 0, channel = 0;
    int background = 0;
};

int channelOf(Rgb c, int channel) { return channel == 0 ? c.r : channel == 1 ? c.g : c.b; }

FadeProbe fadeProbe(Cell cell, Rgb face)
{
    FadeProbe best;
    int widest = -1;
    const SDL_Rect r = cellOf(cell);
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            for (int channel = 0; channel < 3; ++channel) {
                const int bg = channelOf(fixture::backgroundPixel(x, y), channel);
                if (std::abs(bg - channelOf(face, channel)) > widest) {
                    widest = std::abs(bg - channelOf(face, channel));
                    best = FadeProbe{x, y, channel, bg};
                }
            }
    return best;
}

// Without events in the queue nothing redraws the screen during the fade, so each step's
// blend of the background over the faces is what the player sees. A step at alpha a moves a
// channel from v to v + (background - v) * a / 255, give or take rounding: the alpha of every
// step is read back from the screen.
TEST_F(Play, AFoundPairFadesIntoTheBackgroundInEvenSteps)
{
    const KnownDeal known = foreseeDeal(4);
    const auto [first, second] = known.pairs[0];
    struct LeftTheGameLoop {};

    const FadeProbe probes[] = {fadeProbe(first, faceColour(known, first)),
                                fadeProbe(second, faceColour(known, second))};
    std::vector<int> seen[2]; // each probe's channel at every step's wait
    onWait = [&](unsigned ms) {
        if (ms == expected::FADE_STEP_MS) {
            for (int i = 0; i < 2; ++i)
                seen[i].push_back(channelOf(screenPixel(probes[i].x, probes[i].y), probes[i].channel));
        } else if (ms == IDLE_WAIT_MS && game.hits == 1) {
            throw LeftTheGameLoop{}; // the fade is over and the game loop idles
        }
    };
    push(pressStartStop());
    push(pressCell(first));
    push(pressCell(second));
    try {
        handleMainEvent();
        ADD_FAILURE() << "the game loop ended";
    } catch (const LeftTheGameLoop&) {
    }

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(testing::Message()
                     << "pixel (" << probes[i].x << ", " << probes[i].y << ") channel " << probes[i].channel);
        const std::vector<int>& v = seen[i];
        ASSERT_EQ(v.size(), 38u) << "a wait before every step";
        const int bg = probes[i].background;
        ASSERT_GT(std::abs(bg - v[0]), 100) << "the face shows when the fade begins";
        // Step k lies between the waits k and k + 1. Where the channel is still far from the
        // background, the alpha it took is plain within a few units.
        int read = 0;
        for (std::size_t k = 0; k + 1 < v.size(); ++k) {
            const int left = bg - v[k];
            if (std::abs(left) < 40)
                break;
            const double alpha = 255.0 * (v[k + 1] - v[k]) / left;
            EXPECT_NEAR(alpha, 5.0 * static_cast<double>(k), 255.0 / std::abs(left) + 2.0) << "step " << k;
            ++read;
        }
        EXPECT_GE(read, 6) << "too few steps far enough from the background to read";
        for (std::size_t k = 1; k < v.size(); ++k)
            EXPECT_LE(std::abs(bg - v[k]), std::abs(bg - v[k - 1])) << "step " << k;
        EXPECT_LE(std::abs(bg - v.back()), 2) << "nearly gone before the last, opaque restore";
    }
    EXPECT_TRUE(cellShowsBackground(first));
    EXPECT_TRUE(cellShowsBackground(second));
}

// What the two cells of a fading pair show at each step of the fade, read at its waits.
using FadeFrames = std::vector<std::vector<Rgb>>;

std::vector<Rgb> cellPixels(Cell c)
{
    std::vector<Rgb> pixels;
    const SDL_Rect r = cellOf(c);
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            pixels.push_back(screenPixel(x, y));
    return pixels;
}

FadeFrames watchFade(const KnownDeal& known, std::vector<ScriptStep> duringFade)
{
    const auto [first, second] = known.pairs[0];
    FadeFrames frames;
    onWait = [&, first = first, second = second](unsigned ms) {
        if (ms == expected::FADE_STEP_MS && game.hits == 1 &&
            frames.size() < static_cast<std::size_t>(expected::FADE_STEPS)) {
            std::vector<Rgb> both = cellPixels(first);
            const std::vector<Rgb> other = cellPixels(second);
            both.insert(both.end(), other.begin(), other.end());
            frames.push_back(std::move(both));
        }
    };
    std::vector<ScriptStep> steps{pressStartStop(), pressCell(first), pressCell(second)};
    for (ScriptStep& step : duringFade)
        steps.push_back(std::move(step));
    steps.push_back(ScriptStep::idle(expected::FADE_STEPS + 2));
    runScript(std::move(steps));
    onWait = nullptr;
    return frames;
}

// The events handled during a fade are there so the player can go on, not to cut it: the
// release of the press that found the pair, the pointer moving on, a key's release, or a
// card turned meanwhile all end in a full redraw, and that redraw shows the pair as far as
// its fade has come. Every step shows the very pixels of a fade that no event interrupts.
TEST_F(Play, AFoundPairFadesThroughItsStepsWhateverEventsComeMeanwhile)
{
    const KnownDeal known = foreseeDeal(4);
    const auto [first, second] = known.pairs[0];
    const Cell third = known.pairs[1].first;
    const SDL_Rect at = cellOf(second);
    const int x = at.x + at.w / 2, y = at.y + at.h / 2;
    auto moving = [&](int count) {
        std::vector<ScriptStep> steps;
        for (int i = 0; i < count; ++i)
            steps.push_back(motionEvent(x + i % 7, y - i % 5));
        return steps;
    };
    auto then = [](std::vector<ScriptStep> a, std::vector<ScriptStep> b) {
        for (ScriptStep& step : b)
            a.push_back(std::move(step));
        return a;
    };
    struct Case {
        const char* what;
        std::vector<ScriptStep> duringFade;
    };
    const FadeFrames undisturbed = watchFade(known, {});
    ASSERT_EQ(undisturbed.size(), static_cast<std::size_t>(expected::FADE_STEPS));
    ASSERT_NE(undisturbed.front(), undisturbed.back()) << "the pair faded";

    std::vector<Case> cases;
    cases.push_back({"the button released, the pointer moving", then({releaseEvent(x, y)}, moving(37))});
    cases.push_back({"the key's release", {keyEvent(SDLK_SPACE, false), keyEvent(SDLK_RETURN, false)}});
    cases.push_back({"a card turned half-way, then the pointer moving",
                     then(then({ScriptStep::idle(12), pressCell(third)}, moving(3)), {ScriptStep::idle(4)})});
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetGame();
        const FadeFrames seen = watchFade(known, std::move(c.duringFade));
        ASSERT_EQ(seen.size(), undisturbed.size());
        for (std::size_t step = 0; step < seen.size(); ++step)
            EXPECT_TRUE(seen[step] == undisturbed[step]) << "the pair at fade step " << step;
        EXPECT_TRUE(cellShowsBackground(first));
        EXPECT_TRUE(cellShowsBackground(second));
    }
}

// An event that arrives during the last pause of a fade finds the fade's own polls over. The
// loops the fade returns to took an event with their own poll, so they poll again at once:
// resting on the fade's empty poll would keep the event waiting.
TEST_F(Play, AnEventArrivingInAFadesLastPauseIsTakenWithoutARest)
{
    struct Taken {};
    struct RestedWithAnEventWaiting {};
    struct Case {
        const char* loops;
        int size;
        int fadesBeforeArrival; // the second one completes a 2 x 2 game
        std::function<void()> run;
    };
    const Case cases[] = {
        {"the game loop after a fade", 4, 1, [] { handleMainEvent(); }},
        {"the game loop and the main loop after a game completed in a fade", 2, 2, [] { mainLoop(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loops);
        resetGame();
        const KnownDeal known = foreseeDeal(c.size);
        setEventSource([](SDL_Event* event) {
            const int taken = SDL_PollEvent(event);
            if (taken && event->type == SDL_USEREVENT)
                throw Taken{};
            return taken;
        });
        int fadePauses = 0;
        bool arrived = false, secondPairPressed = false;
        onWait = [&](unsigned ms) {
            if (ms == FADE_STEP_MS && ++fadePauses == FADE_STEPS * c.fadesBeforeArrival) {
                SDL_Event late{};
                late.type = SDL_USEREVENT;
                push(late);
                arrived = true;
            } else if (ms == IDLE_WAIT_MS) {
                if (arrived)
                    throw RestedWithAnEventWaiting{};
                // The game loop idles after the first pair: now the player turns the second.
                if (secondPairPressed) {
                    ADD_FAILURE() << "an idle rest with nothing left to press";
                    throw Taken{};
                }
                push(pressCell(known.pairs[1].first));
                push(pressCell(known.pairs[1].second));
                secondPairPressed = true;
            }
        };
        push(pressStartStop());
        push(pressCell(known.pairs[0].first));
        push(pressCell(known.pairs[0].second));
        try {
            c.run();
            ADD_FAILURE() << "the loops ended";
        } catch (const Taken&) {
        } catch (const RestedWithAnEventWaiting&) {
            ADD_FAILURE() << "a loop rested on the fade's empty poll with an event waiting";
        }
        EXPECT_EQ(game.hits, c.fadesBeforeArrival);
        EXPECT_EQ(game.running, c.size == 2 ? 0 : 1);
    }
    setEventSource(nullptr);
}

TEST_F(Play, PressesOnTheTurnedCardOrAFoundPairAreIgnored)
{
    const KnownDeal known = foreseeDeal(4);
    const auto [a1, a2] = known.pairs[0];
    const auto [b1, b2] = known.pairs[1];
    int channel = -1;
    std::vector<ScriptStep> steps = startWith(known);
    steps.push_back(pressCell(a1));
    steps.push_back(action([&] { channel = nextChannel; }));
    steps.push_back(pressCell(a1));
    steps.push_back(action([&] {
        EXPECT_EQ(game.oneCardUp, 1) << "still waiting for its partner";
        EXPECT_EQ(board[a1.x][a1.y].faceUp, 1);
        EXPECT_TRUE(cellShows(a1, faceColour(known, a1)));
        EXPECT_EQ(nextChannel, channel) << "no flip";
    }));
    steps.push_back(pressCell(a2));
    appendIdle(steps, expected::FADE_STEPS);
    steps.push_back(action([&] {
        ASSERT_EQ(game.hits, 1) << "the partner completed the turn";
        channel = nextChannel;
    }));
    steps.push_back(pressCell(a1));
    steps.push_back(pressCell(a2));
    steps.push_back(action([&] {
        EXPECT_EQ(game.oneCardUp, 0);
        EXPECT_EQ(game.hits, 1);
        EXPECT_EQ(game.misses, 0);
        EXPECT_EQ(nextChannel, channel) << "no flip";
        EXPECT_TRUE(cellShowsBackground(a1));
        EXPECT_TRUE(cellShowsBackground(a2));
    }));
    // The next press on a card still in play starts a turn as usual.
    steps.push_back(pressCell(b1));
    steps.push_back(action([&] {
        EXPECT_EQ(game.oneCardUp, 1);
        EXPECT_EQ(game.firstCardX, b1.x);
        EXPECT_EQ(game.firstCardY, b1.y);
    }));
    runScript(std::move(steps));
    EXPECT_EQ(board[b2.x][b2.y].faceUp, 0);
}

TEST_F(Play, PressesBesideASmallBoardAreIgnored)
{
    const KnownDeal known = foreseeDeal(2);
    int channel = -1;
    std::vector<ScriptStep> steps = startWith(known);
    steps.push_back(action([&] { channel = nextChannel; }));
    // Inside the square the board's presses cover, in the third column and the third row.
    steps.push_back(pressCell(Cell{2, 0}));
    steps.push_back(pressCell(Cell{0, 2}));
    steps.push_back(pressCell(Cell{3, 3}));
    steps.push_back(action([&] {
        EXPECT_EQ(game.oneCardUp, 0);
        EXPECT_EQ(nextChannel, channel);
        EXPECT_EQ(game.running, 1);
    }));
    runScript(std::move(steps));
}

TEST_F(Play, AnyMouseButtonTurnsACard)
{
    for (Uint8 button :
         {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT, SDL_BUTTON_WHEELUP, SDL_BUTTON_WHEELDOWN}) {
        SCOPED_TRACE(testing::Message() << "button " << int(button));
        resetGame();
        const KnownDeal known = foreseeDeal(4);
        const auto [first, second] = known.pairs[2];
        std::vector<ScriptStep> steps = startWith(known);
        steps.push_back(pressCell(first, button));
        steps.push_back(action([&] {
            EXPECT_EQ(game.oneCardUp, 1);
            EXPECT_TRUE(cellShows(first, faceColour(known, first)));
        }));
        steps.push_back(pressCell(second, button));
        appendIdle(steps, expected::FADE_STEPS);
        runScript(std::move(steps));
        EXPECT_EQ(game.hits, 1);
        EXPECT_EQ(board[second.x][second.y].removed, 1);
    }
}

TEST_F(Play, EveryFlipRedrawsTheWholeScreenAtTheNextEvent)
{
    const KnownDeal known = foreseeDeal(4);
    const auto [first, second] = known.miss();
    const SDL_Event motion = motionEvent(boardOriginX + 100, boardOriginY + 100);
    auto expectRedrawn = [](bool redrawn) {
        return action([redrawn] {
            EXPECT_EQ(markStillThere(), !redrawn);
            EXPECT_EQ(redrawPending, 0);
            markScreen();
        });
    };
    std::vector<ScriptStep> steps = startWith(known);
    steps.push_back(action(markScreen));
    steps.push_back(motion);
    steps.push_back(expectRedrawn(true)); // the Start asked for it
    steps.push_back(motion);
    steps.push_back(expectRedrawn(false));
    steps.push_back(pressCell(first));
    steps.push_back(action([] {
        EXPECT_EQ(redrawPending, 1);
        EXPECT_TRUE(markStillThere()) << "a flip draws only its own cell";
    }));
    steps.push_back(motion);
    steps.push_back(expectRedrawn(true));
    steps.push_back(pressCell(second)); // redraws first, then the miss flips both back
    steps.push_back(action([] { markScreen(); }));
    steps.push_back(motion);
    steps.push_back(expectRedrawn(true));
    steps.push_back(motion);
    steps.push_back(expectRedrawn(false));
    runScript(std::move(steps));
}

// The screen as a full redraw leaves it where only the background and some text lie: the
// texts rendered with the game's fonts and blended over the background like the game does.
struct Text {
    std::string text;
    TTF_Font* font;
    SDL_Color colour;
    int x; // -1: centred in the panel's band
    int y;
};

void expectTextOverBackground(const SDL_Rect& area, const std::vector<Text>& texts)
{
    const SDL_PixelFormat* f = screen->format;
    SDL_Surface* expected =
        SDL_CreateRGBSurface(SDL_SWSURFACE, SCREEN_WIDTH, SCREEN_HEIGHT, 32, f->Rmask, f->Gmask, f->Bmask, 0);
    ASSERT_NE(expected, nullptr);
    SDL_LockSurface(expected);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const Rgb c = fixture::backgroundPixel(x, y);
            auto* row =
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(expected->pixels) + y * expected->pitch);
            row[x] = SDL_MapRGB(expected->format, c.r, c.g, c.b);
        }
    SDL_UnlockSurface(expected);
    for (const auto& t : texts) {
        SDL_Surface* rendered = TTF_RenderText_Blended(t.font, t.text.c_str(), t.colour);
        ASSERT_NE(rendered, nullptr);
        SDL_Rect place{static_cast<Sint16>(t.x >= 0 ? t.x : 315 + (444 - rendered->w) / 2),
                       static_cast<Sint16>(t.y), 0, 0};
        SDL_BlitSurface(rendered, nullptr, expected, &place);
        SDL_FreeSurface(rendered);
    }
    int wrong = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x)
            if (!(screenPixel(x, y) == surfacePixel(expected, x, y)) && ++wrong <= 3)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs";
    EXPECT_EQ(wrong, 0);
    SDL_FreeSurface(expected);
}

TEST_F(Play, FindingTheLastPairShowsTheCongratulations)
{
    const SDL_Color selected{90, 10, 0, 255};
    const SDL_Color normal{160, 0, 0, 255};
    for (int size : {2, 4, 6}) {
        SCOPED_TRACE(testing::Message() << "size " << size);
        resetGame();
        const KnownDeal known = foreseeDeal(size);
        const int pairs = size * size / 2;
        int channel = -1;

        std::vector<ScriptStep> steps = startWith(known);
        const auto [m1, m2] = known.miss();
        steps.push_back(pressCell(m1));
        steps.push_back(pressCell(m2));
        steps.push_back(action([] { pinnedNow += 12; }));
        steps.push_back(idleEvent());
        for (std::size_t i = 0; i < known.pairs.size(); ++i) {
            if (i + 1 == known.pairs.size())
                steps.push_back(action([&] { channel = nextChannel; }));
            steps.push_back(pressCell(known.pairs[i].first));
            steps.push_back(pressCell(known.pairs[i].second));
            appendIdle(steps, expected::FADE_STEPS);
        }
        steps.push_back(action([&] {
            EXPECT_EQ(game.running, 0);
            EXPECT_EQ(game.congratsShown, 1);
            EXPECT_EQ(game.pairsLeft, 0);
            EXPECT_EQ(game.hits, pairs);
            EXPECT_EQ(game.misses, 1);
            EXPECT_EQ(game.elapsedSeconds, 12);
            const std::vector<std::string> lastTurn = soundsSince(channel);
            ASSERT_EQ(lastTurn.size(), 4u);
            EXPECT_EQ(lastTurn[2].substr(0, 3), "hit");
            EXPECT_EQ(lastTurn[3], "cheering") << "after the hit sound";

            // The board is gone; the panel lies over where it was, and Start is back. Every
            // pixel of the six lines is as it always was, and the seventh lies under them.
            expectTextOverBackground(
                SDL_Rect{300, 0, 500, 500},
                {{"Congratulations!", mediumFont, selected, -1, 50},
                 {"You completed in", mediumFont, selected, -1, 110},
                 {"12 seconds", mediumFont, selected, -1, 150},
                 {"and in", mediumFont, selected, -1, 190},
                 {std::to_string(pairs + 1) + " trys", mediumFont, selected, -1, 230},
                 {"Total pairs: " + std::to_string(pairs), mediumFont, selected, -1, 290},
                 // The first game on its board and set sets the record.
                 {"New best!", mediumFont, selected, -1, 350}});
            expectTextOverBackground(SDL_Rect{100, 420, 200, 55}, {{"Start", largeFont, normal, 105, 425}});
        }));
        // A new Start takes the panel away and deals a fresh board of the same size.
        steps.push_back(pressStartStop());
        steps.push_back(action([&] {
            EXPECT_EQ(game.running, 1);
            EXPECT_EQ(game.congratsShown, 0);
            EXPECT_EQ(game.pairsLeft, pairs);
            EXPECT_EQ(game.hits + game.misses, 0);
            EXPECT_EQ(boardSize, size);
            for (int x = 0; x < size; ++x)
                for (int y = 0; y < size; ++y)
                    EXPECT_EQ(board[x][y].removed, 0);
        }));
        runScript(std::move(steps));
    }
}

TEST_F(Play, StopWithACardUpTurnsEverythingDown)
{
    const KnownDeal known = foreseeDeal(4);
    const Cell first = known.pairs[0].first;
    std::vector<ScriptStep> steps = startWith(known);
    steps.push_back(pressCell(first));
    steps.push_back(action([] { pinnedNow += 4; }));
    steps.push_back(idleEvent());
    int channel = -1;
    steps.push_back(action([&] {
        ASSERT_EQ(game.elapsedSeconds, 4);
        channel = nextChannel;
    }));
    steps.push_back(pressStartStop());
    steps.push_back(action([&] {
        EXPECT_EQ(soundsSince(channel), std::vector<std::string>{"click2"})
            << "the clock goes to 0 without a tick";
        EXPECT_EQ(game.running, 0);
        EXPECT_EQ(game.oneCardUp, 0);
        EXPECT_EQ(game.elapsedSeconds, 0);
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y) {
                EXPECT_EQ(board[x][y].faceUp, 0);
                EXPECT_NE(board[x][y].face, 0) << "dealt again";
            }
    }));
    steps.push_back(idleEvent());
    steps.push_back(action([first] {
        EXPECT_TRUE(cellShows(first, fixture::coverColour()));
        // Where the clock showed its 4, above the players label; Help and Select lie further
        // left in its region.
        EXPECT_TRUE(screenShowsBackground(650, 500, 150, 40)) << "no clock once stopped";
    }));
    runScript(std::move(steps));
}

TEST_F(Play, PressesDuringAFadeTurnCardsAndANestedPairFadesFirst)
{
    const KnownDeal known = foreseeDeal(4);
    const auto [a1, a2] = known.pairs[0];
    const auto [b1, b2] = known.pairs[1];
    std::vector<ScriptStep> steps = startWith(known);
    steps.push_back(pressCell(a1));
    steps.push_back(pressCell(a2));
    // Fade step 1: a press on the fading pair does nothing.
    steps.push_back(pressCell(a1));
    // Step 2: a new turn begins.
    steps.push_back(pressCell(b1));
    steps.push_back(action([&] {
        EXPECT_EQ(game.oneCardUp, 1);
        EXPECT_EQ(game.firstCardX, b1.x);
        EXPECT_EQ(game.firstCardY, b1.y);
        EXPECT_TRUE(cellShows(b1, faceColour(known, b1)));
        EXPECT_EQ(game.pairsLeft, 8);
    }));
    // Step 3: its partner; the second pair fades to the end inside this step.
    steps.push_back(pressCell(b2));
    appendIdle(steps, expected::FADE_STEPS);
    steps.push_back(action([&] {
        EXPECT_EQ(game.pairsLeft, 7) << "the inner fade lowers the count first";
        EXPECT_EQ(game.hits, 2);
        EXPECT_EQ(fadeWaits(), 2 + expected::FADE_STEPS + 1);
        EXPECT_TRUE(cellShowsBackground(b1));
        EXPECT_TRUE(cellShowsBackground(b2));
    }));
    // The outer fade's remaining steps.
    appendIdle(steps, expected::FADE_STEPS - 3);
    steps.push_back(action([&] {
        EXPECT_EQ(game.pairsLeft, 6);
        EXPECT_EQ(fadeWaits(), 2 * expected::FADE_STEPS);
        EXPECT_TRUE(cellShowsBackground(a1));
        EXPECT_TRUE(cellShowsBackground(a2));
        EXPECT_EQ(game.running, 1);
    }));
    runScript(std::move(steps));
}

TEST_F(Play, TheLastPairFoundInsideAFadeCompletesTheGame)
{
    const KnownDeal known = foreseeDeal(2);
    const auto [a1, a2] = known.pairs[0];
    const auto [b1, b2] = known.pairs[1];
    std::vector<ScriptStep> steps = startWith(known);
    steps.push_back(pressCell(a1));
    steps.push_back(pressCell(a2));
    steps.push_back(pressCell(b1));
    steps.push_back(pressCell(b2));
    appendIdle(steps, expected::FADE_STEPS);
    steps.push_back(action([] {
        EXPECT_EQ(game.pairsLeft, 1);
        EXPECT_EQ(game.running, 1) << "the outer pair is still on the count";
    }));
    appendIdle(steps, expected::FADE_STEPS - 2);
    steps.push_back(action([] {
        EXPECT_EQ(game.pairsLeft, 0);
        EXPECT_EQ(game.running, 0);
        EXPECT_EQ(game.congratsShown, 1);
    }));
    runScript(std::move(steps));
}

TEST_F(Play, AStopDuringAFadeDealsANewBoardThatTheFadeFinishesOver)
{
    const KnownDeal known = foreseeDeal(4);
    const auto [a1, a2] = known.pairs[0];
    std::vector<ScriptStep> steps = startWith(known);
    steps.push_back(pressCell(a1));
    steps.push_back(pressCell(a2));
    steps.push_back(pressStartStop()); // fade step 1
    steps.push_back(action([&] {
        EXPECT_EQ(game.running, 0);
        EXPECT_EQ(game.pairsLeft, 8);
        EXPECT_EQ(game.hits, 0) << "the Stop zeroes the counters";
        expectBoardDealtFaceDown(known); // the same second deals the same board
    }));
    appendIdle(steps, expected::FADE_STEPS - 1);
    steps.push_back(action([&] {
        EXPECT_EQ(fadeWaits(), expected::FADE_STEPS) << "the fade ran to its end";
        EXPECT_EQ(game.running, 0);
        EXPECT_EQ(game.pairsLeft, 7) << "the outer hit lowers the new deal's count";
        expectBoardDealtFaceDown(known);
        // Its full redraw shows the new board: covers where the pair faded.
        EXPECT_TRUE(cellShows(a1, fixture::coverColour()));
        EXPECT_TRUE(cellShows(a2, fixture::coverColour()));
    }));
    // Stopped: a press on the board turns nothing.
    steps.push_back(pressCell(a1));
    steps.push_back(action([&] {
        EXPECT_EQ(board[a1.x][a1.y].faceUp, 0);
        EXPECT_EQ(game.oneCardUp, 0);
    }));
    runScript(std::move(steps));
}

} // namespace

namespace {

class FadeRedraw : public GameTest {};

// A modal screen closed while a pair fades repaints the main screen in full. That repaint
// must show the background itself: a see-through background left over from the fade would
// leave the dimming behind outside the board.
TEST_F(FadeRedraw, ClosingAModalScreenDuringAFadeRestoresTheWholeScreen)
{
    const KnownDeal known = foreseeDeal(4);
    const auto [first, second] = known.pairs[0];
    const Cell other = known.pairs[1].first;
    const SDL_Rect untouched{20, 20, 60, 60}; // no control or card is drawn here

    std::vector<ScriptStep> steps = startWith(known);
    steps.push_back(pressCell(first));
    steps.push_back(pressCell(second));
    appendIdle(steps, 3);
    steps.push_back(keyEvent(SDLK_e));
    steps.push_back(pressEvent(500, 460)); // Close
    steps.push_back(action([&] {
        EXPECT_TRUE(screenShowsBackground(untouched.x, untouched.y, untouched.w, untouched.h))
            << "the main screen after Close shows the background, undimmed";
        EXPECT_TRUE(cellShows(other, fixture::coverColour()));
    }));
    runScript(std::move(steps));
}

} // namespace
