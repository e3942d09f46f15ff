// The monkey: random events through the game's own polling, with the invariants of the game
// state checked each time the game asks for the next event.
//
// Three seams are the monkey's eyes. The event source hands out the events and checks the
// state at every poll. The wait seam sees the fade's 38 pauses of 10 ms (so the monkey knows
// how many pairs are fading at any moment), the half-second pause of a miss and the idle
// rests. The calendar seam is the clock the game reads, moved by the monkey now and then.
// Between two seam calls the game runs code that cannot be seen, so every change of the
// state is tied to the one thing that can cause it in that stretch: `running` flips at a
// deal (Start or Stop) or, right after a fade's last pause, at the completion of a game;
// `hits` grows by one just before a found pair starts to fade.
#include "monkey/Monkey.h"

#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "engine/Logo.h"
#include "engine/Platform.h"
#include "engine/Sound.h"
#include "game/board/BoardCells.h"
#include "game/board/FadingCards.h"
#include "game/board/KeyboardFocus.h"
#include "game/model/Layout.h"
#include "game/model/SetFolders.h"
#include "game/model/Turns.h"
#include "game/play/Play.h"
#include "game/sets/PictureSets.h"
#include "game/start/Entry.h"
#include "support/Expected.h"
#include "support/GameHarness.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

constexpr int SCREEN_W = 800;
constexpr int SCREEN_H = 600;
// From this many events on, a run must have reached every corner of the game.
constexpr long REACH_EVENTS = 20'000;

enum class Mood { Player, Chaos, Explorer, Fidget };
const char* const moodNames[] = {"player", "chaos", "explorer", "fidget"};

// What a run reached, printed before it quits so a reader can see that the monkey really
// plays the game rather than knocking on the background.
struct Coverage {
    long emptyPolls = 0, fadePolls = 0, redraws = 0, redrawsInFade = 0;
    long motions = 0, presses = 0, keys = 0, others = 0;
    long starts[7] = {}, completions[7] = {};
    long hits = 0, misses = 0;
    long stopsInFade = 0, startsInFade = 0, deepestFade = 0, lateCompletions = 0;
    long selectOpened = 0, helpOpened = 0;
    long setChosen[BUILT_IN_SET_COUNT] = {};
    long ownSetsChosen = 0;
    long volumeSteps = 0, logoToggles = 0, calendarMoves = 0;
    long focusMoves = 0, keyTurns = 0, modalKeyCloses = 0;
    long pauses = 0, goOns = 0, minimises = 0;
    long startsByChoice[PLAYERS_CHOICE_COUNT] = {};
    long computerCards = 0; // cards the computer turned, no event asked for them
};

struct Fade {
    int steps;
    bool orphan; // its deal was replaced while it faded: its decrement hits a later deal
};

class Monkey {
public:
    Monkey(std::uint32_t seed, long budget) : seed_(seed), budget_(budget), rng_(seed) {}

    void install();
    // The three seams, and the exit handler that tells a way out from a crash landing.
    int poll(SDL_Event* event);
    std::time_t calendar();
    void wait(std::uint32_t ms);
    std::int64_t wallClock() const { return wallMs_; }
    void checkEnding();

private:
    // The watcher.
    void observeSeam();
    void checkState();
    void noteChanges();
    void checkPause();
    void followScreen(const SDL_Event& e);
    [[noreturn]] void fail(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // The player.
    SDL_Event nextEvent();
    SDL_Event wayOut();
    void moveCalendar();
    void maybeChangeMood();

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(int inThousand) { return uniform(0, 999) < inThousand; }
    int pickWeighted(const std::vector<int>& weights);
    template <class T, std::size_t N> T pickOf(const T (&values)[N]) { return values[uniform(0, N - 1)]; }
    int moodWeight(int player, int chaos, int explorer, int fidget) const;

    SDL_Event noise();
    SDL_Event motionAt(int x, int y);
    SDL_Event pressAt(int x, int y);
    SDL_Event keyDown(SDLKey key);
    SDL_Event windowEvent();
    SDL_Event activeEvent(bool gain);
    SDL_Event goOnEvent();
    int anyX();
    int anyY();
    void pointIn(const Region& r, int* x, int* y);
    void pointInCell(int cx, int cy, int* x, int* y);
    SDLKey randomKey();

    SDL_Event playCard();
    SDL_Event playByKeys();
    SDL_Event playingKey();
    SDL_Event pokeBoard();
    SDL_Event mainControlEvent(MainControl control, bool press);
    enum class ModalAim { Close, Scroll, Set, Hover };
    SDL_Event modalEvent(ModalAim aim);

    bool pressWouldQuit(const SDL_Event& e) const;
    void printCoverage() const;
    void checkReach();

    std::uint32_t seed_;
    long budget_;
    std::mt19937 rng_;
    Mood mood_ = Mood::Player;
    std::time_t now_ = 0;
    // The wall clock the computer's moves are timed by: it moves on with every event and
    // every wait, so a run sees the computer play as often as a person would.
    std::int64_t wallMs_ = 0;
    int upCardsSeen_ = 0; // face-up cards in play at the last poll
    long taken_ = 0;
    bool quitSent_ = false;
    bool lastPollEmpty_ = false;
    bool modal_ = false;
    bool selecting_ = false; // the modal screen open is the selection screen
    bool lastEventCouldTurn_ = false;

    std::vector<Fade> fades_;
    int lastRunning_ = 0;
    int lastHits_ = 0;
    int dealStage_ = 0; // 1: before the deal's second calendar reading, 2: just after it
    bool fadeJustEnded_ = false;
    bool endedFadeWasOrphan_ = false;
    int pairsLeftAtFadeEnd_ = 0;
    int orphanDecrements_ = 0; // applied to the deal on the board since it was dealt
    int lastLogoShown_ = 0;
    int lastVolume_ = 0;
    int lastPictureSet_ = 0;
    int targetX_ = -1, targetY_ = -1; // the card the keyboard player heads for
    bool wasPaused_ = false;
    int pausedSeconds_ = 0; // what the clock showed as the pause started

    Coverage cov_;
};

Monkey* active = nullptr;

int monkeyPoll(SDL_Event* event) { return active->poll(event); }
std::time_t monkeyCalendar() { return active->calendar(); }
void monkeyWait(std::uint32_t ms) { active->wait(ms); }
std::int64_t monkeyWallClock() { return active->wallClock(); }

void Monkey::install()
{
    now_ = 1'700'000'000 + static_cast<std::time_t>(seed_ % 100'000) * 1000;
    lastRunning_ = game.running;
    lastHits_ = game.hits;
    lastLogoShown_ = logoShown;
    lastVolume_ = volume;
    lastPictureSet_ = iconSet;
    active = this;
    setCalendarSource(monkeyCalendar);
    setWaitFunction(monkeyWait);
    wallMs_ = static_cast<std::int64_t>(now_) * 1000;
    setWallClockSource(monkeyWallClock);
    setEventSource(monkeyPoll);
    // The first deal's seed comes from the monkey's calendar, like every later one.
    resetBoard();
}

void Monkey::fail(const char* format, ...)
{
    char what[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(what, sizeof what, format, arguments);
    va_end(arguments);
    std::fprintf(stderr,
                 "monkey seed %u, event %ld: %s\n"
                 "  (running %d, boardSize %d, pairsLeft %d, hits %d, misses %d, oneCardUp %d, "
                 "fading %zu, mood %s; replay with PAIRVANE_MONKEY_SEED=%u PAIRVANE_MONKEY_EVENTS=%ld)\n",
                 seed_, taken_, what, game.running, boardSize, game.pairsLeft, game.hits, game.misses,
                 game.oneCardUp, fades_.size(), moodNames[static_cast<int>(mood_)], seed_, budget_);
    std::fflush(stderr);
    _exit(3);
}

// ---------------------------------------------------------------------------------------
// The watcher

bool onBoard(int x, int y) { return x >= 0 && x < boardSize && y >= 0 && y < boardSize; }

void Monkey::observeSeam()
{
    if (dealStage_ == 2) {
        // The deal's last step, after its second reading of the calendar, takes the panel down.
        dealStage_ = 0;
        if (game.congratsShown != 0)
            fail("a deal left the congratulations panel up");
    }
    if (dealStage_ == 1) {
        // The seam call after a flip of `running` is the deal's second reading of the
        // calendar: the board is dealt and the counters start afresh.
        dealStage_ = 2;
        if (game.hits != 0 || game.misses != 0 || game.oneCardUp != 0 || game.elapsedSeconds != 0 ||
            game.pairsLeft != pairsFor(boardSize))
            fail("a deal left hits %d, misses %d, oneCardUp %d, elapsedSeconds %d, pairsLeft %d", game.hits,
                 game.misses, game.oneCardUp, game.elapsedSeconds, game.pairsLeft);
        lastHits_ = 0;
    }
    if (fadeJustEnded_) {
        // Nothing but the end of the fade ran since its last pause: the count went down by
        // one, and a count of zero completed the game.
        fadeJustEnded_ = false;
        // A count already at zero (its deal was played to the end while an older pair faded)
        // stays there.
        const int lowered = pairsLeftAtFadeEnd_ > 0 ? 1 : 0;
        if (game.pairsLeft != pairsLeftAtFadeEnd_ - lowered)
            fail("a finished fade left pairsLeft at %d instead of %d", game.pairsLeft,
                 pairsLeftAtFadeEnd_ - lowered);
        if (endedFadeWasOrphan_)
            orphanDecrements_ += lowered;
        if (!lowered && !endedFadeWasOrphan_)
            fail("a pair of the game on the board faded with nothing left to count off");
        if (lowered && game.pairsLeft == 0 && !(game.running == 0 && game.congratsShown == 1))
            fail("the last pair vanished but the game was not completed");
        if (game.running != lastRunning_) {
            if (game.pairsLeft != 0)
                fail("the game stopped after a fade with %d pairs left", game.pairsLeft);
            ++cov_.completions[boardSize];
        }
        if (lowered && game.pairsLeft == 0 && endedFadeWasOrphan_)
            ++cov_.lateCompletions;
        lastRunning_ = game.running;
    }
    if (game.running != lastRunning_) {
        // A Start or a Stop, caught at its first reading of the calendar, before the deal.
        // Pairs still fading belong to the deal before.
        lastRunning_ = game.running;
        dealStage_ = 1;
        for (Fade& fade : fades_)
            fade.orphan = true;
        orphanDecrements_ = 0;
        if (game.running) {
            ++cov_.starts[boardSize];
            ++cov_.startsByChoice[stepPlayersChoice(game.playersChoice, 0)];
        }
        if (!fades_.empty())
            ++(game.running ? cov_.startsInFade : cov_.stopsInFade);
        return;
    }
    if (game.hits != lastHits_) {
        if (game.hits != lastHits_ + 1)
            fail("hits went from %d to %d", lastHits_, game.hits);
        if (!onBoard(game.firstCardX, game.firstCardY) || !onBoard(game.secondCardX, game.secondCardY))
            fail("a hit on (%d,%d) and (%d,%d), off the board", game.firstCardX, game.firstCardY,
                 game.secondCardX, game.secondCardY);
        const Card& first = board[game.firstCardX][game.firstCardY];
        const Card& second = board[game.secondCardX][game.secondCardY];
        if (!first.removed || !second.removed || first.face != second.face)
            fail("a hit on (%d,%d) and (%d,%d) did not remove a matching pair", game.firstCardX,
                 game.firstCardY, game.secondCardX, game.secondCardY);
        fades_.push_back(Fade{0, false});
        ++cov_.hits;
        if (static_cast<long>(fades_.size()) > cov_.deepestFade)
            cov_.deepestFade = static_cast<long>(fades_.size());
    }
    lastHits_ = game.hits;
}

std::time_t Monkey::calendar()
{
    observeSeam();
    // A modal screen holds the clock, the game loop and every fade until it closes.
    if (modal_)
        fail("the clock was read while a modal screen was open");
    return now_;
}

void Monkey::wait(std::uint32_t ms)
{
    observeSeam();
    wallMs_ += ms;
    if (modal_ && ms != IDLE_WAIT_MS)
        fail("a pause of %u ms while a modal screen was open", ms);
    if (ms == expected::FADE_STEP_MS) {
        // Nested fades run to their end before the outer one pauses, so every pause belongs
        // to the innermost fade.
        if (fades_.empty())
            fail("a 10 ms pause outside any fade");
        if (++fades_.back().steps == expected::FADE_STEPS) {
            fadeJustEnded_ = true;
            endedFadeWasOrphan_ = fades_.back().orphan;
            pairsLeftAtFadeEnd_ = game.pairsLeft;
            fades_.pop_back();
        }
    } else if (ms == expected::MISS_PAUSE_MS) {
        if (!onBoard(game.firstCardX, game.firstCardY) || !onBoard(game.secondCardX, game.secondCardY))
            fail("a miss on (%d,%d) and (%d,%d), off the board", game.firstCardX, game.firstCardY,
                 game.secondCardX, game.secondCardY);
        const Card& first = board[game.firstCardX][game.firstCardY];
        const Card& second = board[game.secondCardX][game.secondCardY];
        if (!first.faceUp || !second.faceUp || first.removed || second.removed || first.face == second.face ||
            game.oneCardUp != 0)
            fail("the miss pause does not show two different faces");
        ++cov_.misses;
    } else if (ms == IDLE_WAIT_MS) {
        if (!lastPollEmpty_)
            fail("an idle rest after a poll that found an event");
    } else {
        fail("an unexpected pause of %u ms", ms);
    }
}

void Monkey::followScreen(const SDL_Event& e)
{
    // Which loop takes the next event follows from the events handed out so far: the main
    // screen opens a modal screen on e and h, and on presses on Help and Select while they
    // are active; a modal screen ends only on its Close button. (The screen's pixels cannot
    // tell: a redraw while a pair fades blends the background over what was there.)
    const bool press = e.type == SDL_MOUSEBUTTONDOWN;
    if (modal_) {
        // Return, keypad Enter and Escape close either screen as its Close button does.
        const bool closingKey =
            e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER ||
                                      e.key.keysym.sym == SDLK_ESCAPE);
        if (closingKey)
            ++cov_.modalKeyCloses;
        if (closingKey || (press && pictureSetClose.area.contains(e.button.x, e.button.y)))
            modal_ = false;
        return;
    }
    const bool idle = !game.running && !logoShown;
    const bool wasModal = modal_;
    if (game.paused)
        return; // a paused game opens no screen: e and h rest, and Help and Select rest in any game
    if ((e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_e) ||
        (press && idle && mainEntry(MainControl::Select).press.contains(e.button.x, e.button.y))) {
        modal_ = true;
        selecting_ = true;
        ++cov_.selectOpened;
    } else if ((e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_h) ||
               (press && idle && mainEntry(MainControl::Help).press.contains(e.button.x, e.button.y))) {
        modal_ = true;
        selecting_ = false;
        ++cov_.helpOpened;
    }
    // Every way back from a modal screen takes the Close highlight down.
    if (modal_ && !wasModal && game.hoverClose)
        fail("Close is highlighted as a modal screen opens");
}

void Monkey::checkPause()
{
    // The clock stands while paused and goes on from the second it showed: the monkey's
    // calendar moves on meanwhile, and none of it may reach the count.
    if (game.paused && !wasPaused_) {
        ++cov_.pauses;
        pausedSeconds_ = game.elapsedSeconds;
    } else if (game.paused && game.elapsedSeconds != pausedSeconds_) {
        fail("the clock went from %d to %d while paused", pausedSeconds_, game.elapsedSeconds);
    } else if (!game.paused && wasPaused_ && game.running) {
        ++cov_.goOns;
        if (game.elapsedSeconds != pausedSeconds_)
            fail("the clock went on at %d, not at the %d it showed when paused", game.elapsedSeconds,
                 pausedSeconds_);
    }
    wasPaused_ = game.paused != 0;
    if (!game.paused || modal_)
        return;
    // A paused board never shows a face, nor a cover.
    for (int x = 0; x < boardSize; ++x)
        for (int y = 0; y < boardSize; ++y) {
            const Card& card = board[x][y];
            const SDL_Rect cell = cellRect(x, y);
            const Rgb seen = screenPixel(cell.x + CELL_SIZE / 2, cell.y + CELL_SIZE / 2);
            if ((card.face > 0 && seen == fixture::faceColour(iconSet, card.face)) ||
                seen == fixture::coverColour())
                fail("the paused board shows card (%d,%d)", x, y);
        }
}

void Monkey::noteChanges()
{
    if (logoShown != lastLogoShown_)
        ++cov_.logoToggles;
    if (volume != lastVolume_)
        ++cov_.volumeSteps;
    if (iconSet != lastPictureSet_ && iconSet >= 0 && iconSet < BUILT_IN_SET_COUNT)
        ++cov_.setChosen[iconSet];
    if (iconSet != lastPictureSet_ && iconSet >= BUILT_IN_SET_COUNT)
        ++cov_.ownSetsChosen;
    lastLogoShown_ = logoShown;
    lastVolume_ = volume;
    lastPictureSet_ = iconSet;
}

void Monkey::checkEnding()
{
    if (!quitSent_)
        fail("the game ended before it was asked to");
}

void Monkey::checkState()
{
    const expected::Origin* origin =
        std::find_if(std::begin(expected::BOARD_ORIGINS), std::end(expected::BOARD_ORIGINS),
                     [](const expected::Origin& o) { return o.size == boardSize; });
    if (origin == std::end(expected::BOARD_ORIGINS))
        fail("boardSize is %d", boardSize);
    if (boardOriginX != origin->x || boardOriginY != origin->y)
        fail("the origin (%d,%d) does not match a board of %d", boardOriginX, boardOriginY, boardSize);
    if (iconSet < 0 || iconSet >= pictureSetCount())
        fail("iconSet is %d", iconSet);

    const struct {
        const char* name;
        int value;
    } flags[] = {
        {"running", game.running},         {"congratsShown", game.congratsShown},
        {"oneCardUp", game.oneCardUp},     {"redrawPending", redrawPending},
        {"hoverQuit", game.hoverQuit},     {"hoverHelp", game.hoverHelp},
        {"hoverSelect", game.hoverSelect}, {"hoverStartStop", game.hoverStartStop},
        {"hoverSmall", game.hoverSmall},   {"hoverMedium", game.hoverMedium},
        {"hoverLarge", game.hoverLarge},   {"hoverNext", game.hoverNext},
        {"hoverPrev", game.hoverPrev},     {"hoverClose", game.hoverClose},
        {"logoShown", logoShown},
    };
    for (const auto& flag : flags)
        if (flag.value != 0 && flag.value != 1)
            fail("%s is %d", flag.name, flag.value);

    if (game.hits < 0 || game.misses < 0 || game.elapsedSeconds < 0 || game.pairsLeft < 0)
        fail("a counter is negative");
    if (volume != 230 && volume != 50 && volume != 1)
        fail("volume is %d", volume);
    if (nextChannel < 0 || nextChannel >= MIXER_CHANNELS)
        fail("nextChannel is %d", nextChannel);

    int dealt = 0, standing = 0, upStanding = 0;
    // An own set's pairs are numbered like the built-in faces, up to its count.
    const int faceCount = setFaceCount(iconSet);
    int perFace[MAX_SET_PAIRS + 1] = {};
    int removedPerFace[MAX_SET_PAIRS + 1] = {};
    int sidesPerFace[MAX_SET_PAIRS + 1] = {};
    for (int x = 0; x < boardSize; ++x)
        for (int y = 0; y < boardSize; ++y) {
            const Card& card = board[x][y];
            if (card.face < 0 || card.face > faceCount || (card.faceUp != 0 && card.faceUp != 1) ||
                (card.removed != 0 && card.removed != 1))
                fail("card (%d,%d) holds face %d, faceUp %d, removed %d", x, y, card.face, card.faceUp,
                     card.removed);
            if (card.face == 0) {
                if (card.faceUp || card.removed)
                    fail("undealt card (%d,%d) is turned or removed", x, y);
                continue;
            }
            ++dealt;
            ++perFace[card.face];
            sidesPerFace[card.face] += card.side;
            if (card.removed) {
                ++removedPerFace[card.face];
                if (!card.faceUp)
                    fail("removed card (%d,%d) is face down", x, y);
            } else {
                ++standing;
                upStanding += card.faceUp;
            }
        }

    const int cells = boardSize * boardSize;
    if (dealt != 0 && dealt != cells)
        fail("only %d of %d cells are dealt", dealt, cells);
    int nonOrphans = 0;
    for (const Fade& fade : fades_)
        nonOrphans += fade.orphan ? 0 : 1;
    if (dealt == cells) {
        int faces = 0;
        for (int f = 1; f <= faceCount; ++f) {
            if (perFace[f] == 0)
                continue;
            ++faces;
            if (perFace[f] != 2)
                fail("face %d lies on %d cells", f, perFace[f]);
            if (sidesPerFace[f] != 1)
                fail("the two cards of face %d do not show its two sides", f);
            if (removedPerFace[f] == 1)
                fail("only one card of face %d is removed", f);
        }
        if (faces != cells / 2)
            fail("%d distinct faces on a board of %d cells", faces, cells);
        // Each pair still fading is removed but not yet counted off; pairs that faded out of
        // a replaced deal took one off this deal's count each.
        const int expected = standing / 2 + nonOrphans - orphanDecrements_;
        if (game.pairsLeft != expected)
            fail("pairsLeft is %d, expected %d (%d pairs standing, %d fading, %d taken off by older fades)",
                 game.pairsLeft, expected, standing / 2, nonOrphans, orphanDecrements_);
    } else {
        if (game.running)
            fail("a game runs on a board that is not dealt");
        if (nonOrphans != 0)
            fail("a pair of a running game fades on a board that is not dealt");
    }

    if (upStanding != game.oneCardUp)
        fail("%d cards face up and in play, oneCardUp %d", upStanding, game.oneCardUp);
    if (game.oneCardUp) {
        if (!game.running)
            fail("a card waits for its partner with no game running");
        if (game.firstCardX < 0 || game.firstCardX >= boardSize || game.firstCardY < 0 ||
            game.firstCardY >= boardSize)
            fail("the first card (%d,%d) lies off the board", game.firstCardX, game.firstCardY);
        const Card& first = board[game.firstCardX][game.firstCardY];
        if (!first.faceUp || first.removed)
            fail("the first card (%d,%d) is not face up in play", game.firstCardX, game.firstCardY);
    }
    if (game.congratsShown && game.running)
        fail("the congratulations panel is up during a game");
    // Every pair and every try belongs to one seat, the seats are those of the game's choice,
    // and only a game against the computer gives it a turn.
    if (totalPairs(turns) != game.hits || totalTries(turns) != game.hits + game.misses)
        fail("the seats hold %d pairs and %d tries, the game %d hits and %d misses", totalPairs(turns),
             totalTries(turns), game.hits, game.misses);
    if (turns.choice < 0 || turns.choice >= PLAYERS_CHOICE_COUNT ||
        turns.players != playersChoices[turns.choice].players ||
        turns.computerLevel != playersChoices[turns.choice].computerLevel || turns.current < 0 ||
        turns.current >= turns.players)
        fail("seat %d of %d, computer level %d, in a game of choice %d", turns.current, turns.players,
             turns.computerLevel, turns.choice);
    if (game.playersChoice < 0 || game.playersChoice >= PLAYERS_CHOICE_COUNT)
        fail("the players choice is %d", game.playersChoice);
    if (game.running && turns.choice != game.playersChoice)
        fail("the players choice changed to %d during a game of choice %d", game.playersChoice, turns.choice);
    // A card turned up since the last poll, with no event handed out that could press it,
    // was the computer's: it moves only in its own turn.
    if (game.running && !game.paused && upStanding > upCardsSeen_ && !lastEventCouldTurn_) {
        if (!computerHasTurn(turns))
            fail("a card turned with no press while seat %d has the turn", turns.current);
        ++cov_.computerCards;
    }
    upCardsSeen_ = upStanding;
    if ((game.paused || game.pauseAsked) && !game.running)
        fail("paused %d, pause asked %d with no game running", game.paused, game.pauseAsked);
    if (game.paused && game.pauseAsked)
        fail("a pause is asked for while the game is paused");
    if (game.paused && keyboardFocusShown())
        fail("the keyboard focus shows on a paused board");

    if (keyboardFocusShown()) {
        const FocusCell focus = keyboardFocusCell();
        if (!game.running || !onBoard(focus.x, focus.y))
            fail("the keyboard focus rests on (%d,%d) with running %d", focus.x, focus.y, game.running);
        // Whatever drew over the cell since, its frame was drawn again; a modal screen dims it.
        if (!modal_) {
            const SDL_Rect cell = cellRect(focus.x, focus.y);
            for (int inset = 0; inset < FRAME_WIDTH; ++inset) {
                const SDL_Color want = inset < FRAME_LINE_WIDTH ? FOCUS_LIGHT : FOCUS_DARK;
                const int far = CELL_SIZE - 1 - inset;
                const int mid = CELL_SIZE / 2;
                const int samples[][2] = {{inset, inset}, {far, inset}, {inset, far}, {far, far},
                                          {mid, inset},   {inset, mid}, {far, mid},   {mid, far}};
                for (const auto& [dx, dy] : samples) {
                    const Rgb seen = screenPixel(cell.x + dx, cell.y + dy);
                    if (!(seen == Rgb{want.r, want.g, want.b}))
                        fail("the focus frame on (%d,%d) is broken at (%d,%d): %d,%d,%d", focus.x, focus.y,
                             cell.x + dx, cell.y + dy, seen.r, seen.g, seen.b);
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// The player

int Monkey::poll(SDL_Event* event)
{
    observeSeam();
    checkState();
    checkPause();
    noteChanges();
    if (quitSent_)
        fail("the game went on after it was asked to quit");
    wallMs_ += uniform(0, 120);
    if (taken_ >= budget_) {
        printCoverage();
        checkReach();
        *event = wayOut();
        quitSent_ = true;
        lastPollEmpty_ = false;
        return 1;
    }
    maybeChangeMood();
    moveCalendar();
    if (chance(30)) {
        ++cov_.emptyPolls;
        lastPollEmpty_ = true;
        return 0;
    }
    *event = nextEvent();
    if (pressWouldQuit(*event))
        *event = motionAt(event->button.x, event->button.y);
    if (event->type == SDL_KEYDOWN && event->key.keysym.sym == SDLK_q)
        event->key.keysym.sym = SDLK_w;
    if (!fades_.empty())
        ++cov_.fadePolls;
    if (!modal_ && redrawPending) {
        ++cov_.redraws;
        cov_.redrawsInFade += fades_.empty() ? 0 : 1;
    }
    followScreen(*event);
    lastEventCouldTurn_ = event->type == SDL_MOUSEBUTTONDOWN || event->type == SDL_KEYDOWN;
    switch (event->type) {
    case SDL_MOUSEMOTION: ++cov_.motions; break;
    case SDL_MOUSEBUTTONDOWN: ++cov_.presses; break;
    case SDL_KEYDOWN: ++cov_.keys; break;
    default: ++cov_.others; break;
    }
    ++taken_;
    lastPollEmpty_ = false;
    return 1;
}

bool Monkey::pressWouldQuit(const SDL_Event& e) const
{
    return e.type == SDL_MOUSEBUTTONDOWN && !modal_ && !logoShown &&
           mainEntry(MainControl::Quit).press.contains(e.button.x, e.button.y);
}

SDL_Event Monkey::wayOut()
{
    // Every screen ends on q and on the window's close request; the Quit button only on the
    // main screen while the big logo does not swallow presses.
    const int ways = !modal_ && !logoShown ? 3 : 2;
    switch (uniform(0, ways - 1)) {
    case 0: return keyDown(SDLK_q);
    case 1: return quitEvent();
    default: {
        const Region& quit = mainEntry(MainControl::Quit).press;
        return pressAt(uniform(quit.left, quit.right), uniform(quit.top, quit.bottom));
    }
    }
}

void Monkey::maybeChangeMood()
{
    // A mood mostly lasts a game: a player who got bored halfway would never see a large
    // board to its end.
    if (game.running ? uniform(0, 4999) != 0 : !chance(5))
        return;
    const int roll = uniform(0, 99);
    mood_ = roll < 45 ? Mood::Player : roll < 75 ? Mood::Chaos : roll < 90 ? Mood::Explorer : Mood::Fidget;
}

void Monkey::moveCalendar()
{
    const int roll = uniform(0, 99'999);
    std::time_t step = 0;
    if (roll < 3000)
        step = 1;
    else if (roll < 3030)
        step = -uniform(1, 3);
    else if (roll < 3033)
        step = uniform(-2'000'000'000, 2'000'000'000);
    if (step == 0)
        return;
    now_ += step;
    if (now_ < 0)
        now_ = 0;
    ++cov_.calendarMoves;
}

int Monkey::moodWeight(int player, int chaos, int explorer, int fidget) const
{
    switch (mood_) {
    case Mood::Player: return player;
    case Mood::Chaos: return chaos;
    case Mood::Explorer: return explorer;
    default: return fidget;
    }
}

int Monkey::pickWeighted(const std::vector<int>& weights)
{
    int total = 0;
    for (int w : weights)
        total += w;
    int roll = uniform(0, total - 1);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (roll < weights[i])
            return static_cast<int>(i);
        roll -= weights[i];
    }
    return 0;
}

SDL_Event Monkey::noise()
{
    // Fields the game should never read carry rubbish, as they might from a real queue.
    SDL_Event e;
    auto* bytes = reinterpret_cast<unsigned char*>(&e);
    for (std::size_t i = 0; i < sizeof e; ++i)
        bytes[i] = static_cast<unsigned char>(rng_());
    return e;
}

SDL_Event Monkey::motionAt(int x, int y)
{
    SDL_Event e = noise();
    e.type = SDL_MOUSEMOTION;
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Uint16>(x);
    e.motion.y = static_cast<Uint16>(y);
    return e;
}

SDL_Event Monkey::pressAt(int x, int y)
{
    SDL_Event e = noise();
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.type = SDL_MOUSEBUTTONDOWN;
    e.button.state = SDL_PRESSED;
    // Any button presses: left, middle, right, the two wheel steps, now and then stranger ones.
    e.button.button = static_cast<Uint8>(chance(20) ? uniform(0, 9) : uniform(1, 5));
    e.button.x = static_cast<Uint16>(x);
    e.button.y = static_cast<Uint16>(y);
    return e;
}

SDL_Event Monkey::keyDown(SDLKey key)
{
    SDL_Event e = noise();
    e.type = SDL_KEYDOWN;
    e.key.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    static const SDLMod mods[] = {KMOD_NONE,
                                  KMOD_NONE,
                                  KMOD_LSHIFT,
                                  KMOD_RCTRL,
                                  KMOD_LALT,
                                  KMOD_CAPS,
                                  static_cast<SDLMod>(KMOD_LSHIFT | KMOD_NUM)};
    e.key.keysym.mod = pickOf(mods);
    return e;
}

SDL_Event Monkey::windowEvent()
{
    // Everything SDL can queue besides input the game acts on, the close request excepted.
    static const Uint8 types[] = {
        SDL_NOEVENT,         SDL_ACTIVEEVENT,     SDL_KEYUP,         SDL_MOUSEBUTTONUP, SDL_JOYAXISMOTION,
        SDL_JOYBALLMOTION,   SDL_JOYHATMOTION,    SDL_JOYBUTTONDOWN, SDL_JOYBUTTONUP,   SDL_SYSWMEVENT,
        SDL_EVENT_RESERVEDA, SDL_EVENT_RESERVEDB, SDL_VIDEORESIZE,   SDL_VIDEOEXPOSE,   SDL_EVENT_RESERVED2,
        SDL_EVENT_RESERVED7, SDL_USEREVENT,       SDL_USEREVENT + 3, SDL_NUMEVENTS - 1};
    SDL_Event e = noise();
    e.type = pickOf(types);
    if (e.type == SDL_KEYUP)
        e.key.keysym.sym = randomKey();
    if (e.type == SDL_VIDEORESIZE) {
        static const int sizes[] = {0, 1, 640, 800, 1024, 65535};
        e.resize.w = pickOf(sizes);
        e.resize.h = pickOf(sizes);
    }
    return e;
}

SDL_Event Monkey::activeEvent(bool gain)
{
    // Minimised or back: SDL says the application is active or not, often with the input and
    // mouse focus in the same event.
    SDL_Event e = noise();
    e.type = SDL_ACTIVEEVENT;
    e.active.type = SDL_ACTIVEEVENT;
    e.active.gain = gain ? 1 : 0;
    static const Uint8 states[] = {SDL_APPACTIVE, SDL_APPACTIVE | SDL_APPINPUTFOCUS,
                                   SDL_APPACTIVE | SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS, SDL_APPINPUTFOCUS,
                                   SDL_APPMOUSEFOCUS};
    e.active.state = pickOf(states);
    return e;
}

SDL_Event Monkey::goOnEvent()
{
    // p, the Pause key, or a press anywhere on the panel, its edges included.
    if (chance(400))
        return keyDown(chance(500) ? SDLK_p : SDLK_PAUSE);
    int x = 0, y = 0;
    pointIn(pausePanelArea, &x, &y);
    return chance(100) ? motionAt(x, y) : pressAt(x, y);
}

SDLKey Monkey::randomKey()
{
    static const SDLKey hot[] = {SDLK_e, SDLK_f, SDLK_h, SDLK_n, SDLK_s, SDLK_v, SDLK_q, SDLK_p, SDLK_PAUSE};
    if (chance(300))
        return pickOf(hot);
    if (chance(300))
        return playingKey().key.keysym.sym;
    return static_cast<SDLKey>(uniform(0, SDLK_LAST - 1));
}

int Monkey::anyX()
{
    static const int edges[] = {0, 1, 798, 799, 800, 801, 1023, 32767, 32768, 65534, 65535};
    return chance(150) ? pickOf(edges) : uniform(0, SCREEN_W - 1);
}

int Monkey::anyY()
{
    static const int edges[] = {0, 1, 598, 599, 600, 601, 1023, 32767, 32768, 65534, 65535};
    return chance(150) ? pickOf(edges) : uniform(0, SCREEN_H - 1);
}

void Monkey::pointIn(const Region& r, int* x, int* y)
{
    const int roll = uniform(0, 99);
    *x = uniform(r.left, r.right);
    *y = uniform(r.top, r.bottom);
    if (roll < 6) // on a vertical border, where off-by-one mistakes live
        *x = uniform(0, 1) ? r.left : r.right;
    else if (roll < 12) // on a horizontal one
        *y = uniform(0, 1) ? r.top : r.bottom;
    else if (roll < 15) // just beside
        *x = uniform(0, 1) ? r.left - 1 : r.right + 1;
    else if (roll < 18) // just above or below
        *y = uniform(0, 1) ? r.top - 1 : r.bottom + 1;
    *x = std::max(*x, 0);
    *y = std::max(*y, 0);
}

void Monkey::pointInCell(int cx, int cy, int* x, int* y)
{
    static const int edges[] = {0, 1, 72, 73};
    *x = boardOriginX + CELL_SIZE * cx + (chance(100) ? pickOf(edges) : uniform(0, CELL_SIZE - 1));
    *y = boardOriginY + CELL_SIZE * cy + (chance(100) ? pickOf(edges) : uniform(0, CELL_SIZE - 1));
}

SDL_Event Monkey::playCard()
{
    // Turns cards as a player with a good memory would, most of the time: the partner of the
    // card that is up, or a fresh card to start a turn.
    int x = 0, y = 0;
    if (game.oneCardUp && chance(750)) {
        const Card& first = board[game.firstCardX][game.firstCardY];
        for (int cx = 0; cx < boardSize; ++cx)
            for (int cy = 0; cy < boardSize; ++cy)
                if ((cx != game.firstCardX || cy != game.firstCardY) && board[cx][cy].face == first.face &&
                    !board[cx][cy].removed) {
                    pointInCell(cx, cy, &x, &y);
                    return pressAt(x, y);
                }
    }
    std::vector<std::pair<int, int>> standing;
    for (int cx = 0; cx < boardSize; ++cx)
        for (int cy = 0; cy < boardSize; ++cy)
            if (!board[cx][cy].removed && !(game.oneCardUp && cx == game.firstCardX && cy == game.firstCardY))
                standing.emplace_back(cx, cy);
    if (standing.empty())
        return pokeBoard();
    const auto& cell = standing[uniform(0, static_cast<int>(standing.size()) - 1)];
    pointInCell(cell.first, cell.second, &x, &y);
    return pressAt(x, y);
}

SDL_Event Monkey::playingKey()
{
    // Every key that stands for a press or moves the focus on some screen.
    static const SDLKey keys[] = {SDLK_LEFT,   SDLK_RIGHT,    SDLK_UP,     SDLK_DOWN,   SDLK_SPACE,
                                  SDLK_RETURN, SDLK_KP_ENTER, SDLK_ESCAPE, SDLK_PAGEUP, SDLK_PAGEDOWN,
                                  SDLK_1,      SDLK_2,        SDLK_3,      SDLK_KP1,    SDLK_KP2,
                                  SDLK_KP3,    SDLK_l};
    return keyDown(pickOf(keys));
}

SDL_Event Monkey::playByKeys()
{
    // A keyboard player: heads for a card with the arrows, one cell a key, and turns it with
    // Space, Return or keypad Enter; the partner of the card that is up when it knows it.
    static const SDLKey arrows[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN};
    static const SDLKey turns[] = {SDLK_SPACE, SDLK_RETURN, SDLK_KP_ENTER};
    if (!keyboardFocusShown())
        return keyDown(pickOf(arrows));
    if (chance(50))
        return keyDown(chance(500) ? pickOf(arrows) : pickOf(turns)); // fumbles, at the edges too
    const FocusCell focus = keyboardFocusCell();
    if (game.oneCardUp && chance(750)) {
        for (int cx = 0; cx < boardSize; ++cx)
            for (int cy = 0; cy < boardSize; ++cy)
                if ((cx != game.firstCardX || cy != game.firstCardY) &&
                    board[cx][cy].face == board[game.firstCardX][game.firstCardY].face &&
                    !board[cx][cy].removed)
                    targetX_ = cx, targetY_ = cy;
    }
    const bool stale = !onBoard(targetX_, targetY_) || board[targetX_][targetY_].removed ||
                       (game.oneCardUp && targetX_ == game.firstCardX && targetY_ == game.firstCardY);
    if (stale) {
        targetX_ = uniform(0, boardSize - 1);
        targetY_ = uniform(0, boardSize - 1);
    }
    if (focus.x == targetX_ && focus.y == targetY_) {
        ++cov_.keyTurns;
        targetX_ = -1;
        return keyDown(pickOf(turns));
    }
    ++cov_.focusMoves;
    if (focus.x != targetX_ && (focus.y == targetY_ || chance(500)))
        return keyDown(focus.x < targetX_ ? SDLK_RIGHT : SDLK_LEFT);
    return keyDown(focus.y < targetY_ ? SDLK_DOWN : SDLK_UP);
}

SDL_Event Monkey::pokeBoard()
{
    // Presses the board takes and ignores, or just misses.
    int x = 0, y = 0;
    switch (uniform(0, 5)) {
    case 0: // the card already up
        if (game.oneCardUp) {
            pointInCell(game.firstCardX, game.firstCardY, &x, &y);
            break;
        }
        [[fallthrough]];
    case 1: // any cell of the square, beside a small board too
        pointInCell(uniform(0, MAX_BOARD_SIZE - 1), uniform(0, MAX_BOARD_SIZE - 1), &x, &y);
        break;
    case 2: // the far edge of the square maps to column or row 6
        x = boardOriginX + (uniform(0, 1) ? BOARD_EXTENT : uniform(0, BOARD_EXTENT));
        y = boardOriginY + (uniform(0, 1) ? BOARD_EXTENT : uniform(0, BOARD_EXTENT));
        break;
    case 3: // just outside the square
        x = boardOriginX + uniform(-1, BOARD_EXTENT + 1);
        y = boardOriginY + uniform(-1, BOARD_EXTENT + 1);
        if (uniform(0, 1))
            x = boardOriginX + (uniform(0, 1) ? -1 : BOARD_EXTENT + 1);
        else
            y = boardOriginY + (uniform(0, 1) ? -1 : BOARD_EXTENT + 1);
        break;
    default: { // a pair already found
        std::vector<std::pair<int, int>> gone;
        for (int cx = 0; cx < boardSize; ++cx)
            for (int cy = 0; cy < boardSize; ++cy)
                if (board[cx][cy].removed)
                    gone.emplace_back(cx, cy);
        if (gone.empty()) {
            pointInCell(uniform(0, boardSize - 1), uniform(0, boardSize - 1), &x, &y);
        } else {
            const auto& cell = gone[uniform(0, static_cast<int>(gone.size()) - 1)];
            pointInCell(cell.first, cell.second, &x, &y);
        }
    }
    }
    return chance(200) ? motionAt(x, y) : pressAt(x, y);
}

SDL_Event Monkey::mainControlEvent(MainControl control, bool press)
{
    const MainScreenEntry& entry = mainEntry(control);
    int x = 0, y = 0;
    pointIn(press ? entry.press : entry.hoverRegion, &x, &y);
    return press ? pressAt(x, y) : motionAt(x, y);
}

SDL_Event Monkey::modalEvent(ModalAim aim)
{
    int x = 0, y = 0;
    switch (aim) {
    case ModalAim::Close: pointIn(pictureSetClose.area, &x, &y); return pressAt(x, y);
    case ModalAim::Scroll: {
        // Help is mostly read forwards; the selection's pages are gone through both ways, so
        // the built-in sets are reached as often from a player's set's page as the reverse.
        const HelpButton scroll = chance(selecting_ ? 500 : 600) ? HelpButton::Next : HelpButton::Prev;
        pointIn(helpButtons[static_cast<int>(scroll)].area, &x, &y);
        return pressAt(x, y);
    }
    case ModalAim::Set:
        if (chance(150)) { // the gaps between the rows
            x = uniform(347, 545);
            static const int gaps[] = {58, 122, 166, 210, 274, 360, 424};
            y = pickOf(gaps);
        } else {
            pointIn(sampleRows[uniform(0, BUILT_IN_SET_COUNT - 1)].area, &x, &y);
        }
        return pressAt(x, y);
    default:
        pointIn(helpButtons[uniform(0, 2)].area, &x, &y);
        if (chance(250))
            pointIn(panelArea, &x, &y);
        return motionAt(x, y);
    }
}

SDL_Event Monkey::nextEvent()
{
    enum Kind {
        MoveAnywhere,
        MoveToControl,
        MoveOverBoard,
        PressAnywhere,
        Release,
        OtherKey,
        KeyUp,
        Window,
        FullScreen,
        PlayCard,
        PokeBoard,
        StartStop,
        SizeButton,
        OpenModal,
        Volume,
        LogoIcon,
        ModalClose,
        ModalScroll,
        ModalSet,
        ModalMove,
        IgnoredHotKey,
        KeyPlay,
        PlayingKey,
        PauseKey,
        Minimise,
        Restore,
        GoOn,
        Players,
        KindCount
    };
    // Weights in thousandths of a moment's attention. A player moves the mouse a lot and
    // clicks now and then, finishes games and rarely restarts one while a pair fades; the
    // other moods stop games, open screens and fidget.
    std::vector<int> w(KindCount, 0);
    const bool running = game.running != 0;
    const bool logo = logoShown != 0;
    const bool fading = !fades_.empty();
    w[MoveAnywhere] = moodWeight(60, 80, 50, 300);
    w[PressAnywhere] = moodWeight(10, 40, 20, 10);
    w[Release] = 20;
    w[OtherKey] = 10;
    w[KeyUp] = 10;
    w[Window] = 15;
    w[FullScreen] = 3;
    w[PlayingKey] = moodWeight(10, 40, 30, 10);
    if (modal_) {
        w[ModalClose] = moodWeight(150, 60, 25, 30);
        // A player looks through the selection's pages for the set wanted; help is closed sooner.
        w[ModalScroll] = moodWeight(selecting_ ? 40 : 10, 50, 250, 10);
        w[ModalSet] = moodWeight(30, 60, 80, 5);
        w[ModalMove] = moodWeight(60, 100, 100, 250);
        w[IgnoredHotKey] = 10;
    } else {
        w[MoveToControl] = moodWeight(50, 80, 60, 300);
        w[MoveOverBoard] = running ? moodWeight(200, 60, 30, 150) : 5;
        w[PokeBoard] = running ? moodWeight(15, 50, 15, 5) : 5;
        w[Volume] = moodWeight(10, 20, 10, 5);
        w[PauseKey] = running ? moodWeight(3, 10, 5, 5) : 1;
        w[Minimise] = moodWeight(2, 8, 3, 3);
        w[Restore] = moodWeight(2, 8, 3, 3);
        // A player who paused comes back before long; the others take their time.
        if (game.paused)
            w[GoOn] = moodWeight(400, 60, 100, 50);
        if (running) {
            w[PlayCard] = logo ? 5 : moodWeight(40, 40, 15, 5);
            w[KeyPlay] = logo ? 5 : moodWeight(60, 30, 15, 5);
            if (logo) // the big logo swallows presses: stop, take it away, start again
                w[StartStop] = moodWeight(300, 50, 50, 50);
            else
                w[StartStop] = fading ? moodWeight(0, 5, 1, 0) : moodWeight(0, 10, 3, 0);
            w[SizeButton] = 5;
            w[OpenModal] = moodWeight(0, 10, 30, 0);
            w[LogoIcon] = 5;
        } else {
            w[StartStop] = fading ? moodWeight(2, 5, 1, 0) : moodWeight(250, 60, 30, 10);
            w[SizeButton] = moodWeight(60, 60, 30, 10);
            w[Players] = moodWeight(40, 40, 30, 10);
            w[OpenModal] = moodWeight(10, 40, 250, 10);
            w[LogoIcon] = logo ? moodWeight(400, 50, 50, 20) : moodWeight(0, 30, 20, 20);
        }
    }

    int x = 0, y = 0;
    switch (pickWeighted(w)) {
    case MoveAnywhere: return motionAt(anyX(), anyY());
    case MoveToControl: {
        static const MainControl hovered[] = {
            MainControl::Quit,   MainControl::StartStop, MainControl::Help,
            MainControl::Select, MainControl::Small,     MainControl::Medium,
            MainControl::Large,  MainControl::Volume,    MainControl::Players};
        return mainControlEvent(pickOf(hovered), false);
    }
    case MoveOverBoard:
        pointInCell(uniform(0, MAX_BOARD_SIZE - 1), uniform(0, MAX_BOARD_SIZE - 1), &x, &y);
        return motionAt(x, y);
    case PressAnywhere: return pressAt(anyX(), anyY());
    case Release: {
        SDL_Event e = pressAt(anyX(), anyY());
        e.type = e.button.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        return e;
    }
    case OtherKey: return keyDown(randomKey());
    case KeyUp: {
        SDL_Event e = keyDown(randomKey());
        e.type = e.key.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        return e;
    }
    case Window: return windowEvent();
    case FullScreen: return keyDown(SDLK_f);
    case PlayCard: return playCard();
    case PokeBoard: return pokeBoard();
    case StartStop: return chance(500) ? keyDown(SDLK_s) : mainControlEvent(MainControl::StartStop, true);
    case SizeButton: {
        static const MainControl sizes[] = {MainControl::Small, MainControl::Medium, MainControl::Large};
        return mainControlEvent(pickOf(sizes), true);
    }
    case OpenModal:
        switch (uniform(0, 3)) {
        case 0: return keyDown(SDLK_e);
        case 1: return keyDown(SDLK_h);
        case 2: return mainControlEvent(MainControl::Select, true);
        default: return mainControlEvent(MainControl::Help, true);
        }
    case Volume: return chance(500) ? keyDown(SDLK_v) : mainControlEvent(MainControl::Volume, true);
    case LogoIcon:
        x = uniform(0, std::max(logoHotWidth - 1, 0));
        y = uniform(logoIconY + 1, SCREEN_H - 1);
        if (chance(100)) // the corners of the hot area
            x = uniform(0, 1) ? logoHotWidth - 1 : logoHotWidth,
            y = uniform(0, 1) ? logoIconY : logoIconY + 1;
        return chance(150) ? motionAt(x, y) : pressAt(x, y);
    case ModalClose: return modalEvent(ModalAim::Close);
    case ModalScroll: return modalEvent(ModalAim::Scroll);
    case ModalSet: return modalEvent(ModalAim::Set);
    case ModalMove: return modalEvent(ModalAim::Hover);
    case KeyPlay: return playByKeys();
    case PlayingKey: return playingKey();
    case PauseKey: return keyDown(chance(500) ? SDLK_p : SDLK_PAUSE);
    case Minimise: ++cov_.minimises; return activeEvent(false);
    case Restore: return activeEvent(true);
    case GoOn: return goOnEvent();
    // n, Shift+n (keyDown gives Shift now and then) or the label: every choice, every way.
    case Players: return chance(500) ? keyDown(SDLK_n) : mainControlEvent(MainControl::Players, true);
    default: {
        static const SDLKey ignored[] = {SDLK_e, SDLK_h, SDLK_s, SDLK_v};
        return keyDown(pickOf(ignored));
    }
    }
}

void Monkey::printCoverage() const
{
    std::printf(
        "monkey seed %u: %ld events (%ld motions, %ld presses, %ld keys, %ld others), %ld empty polls\n"
        "  %ld events inside a fade, %ld full redraws (%ld inside a fade)\n"
        "  games started 2x2/4x4/6x6: %ld/%ld/%ld, completed: %ld/%ld/%ld; %ld hits, %ld misses\n"
        "  deepest fade nesting %ld, stops in a fade %ld, starts in a fade %ld, completions by an "
        "older fade %ld\n"
        "  selection screen %ld times, help %ld times, sets chosen %ld/%ld/%ld, volume steps %ld, logo "
        "toggles %ld, calendar moves %ld\n"
        "  focus moves %ld, cards turned by keys %ld, modal screens closed by keys %ld, own sets chosen "
        "%ld\n"
        "  pauses %ld, gone on %ld, minimised %ld times\n"
        "  games started per players choice: %ld/%ld/%ld/%ld/%ld/%ld/%ld, cards the computer turned %ld\n",
        seed_, taken_, cov_.motions, cov_.presses, cov_.keys, cov_.others, cov_.emptyPolls, cov_.fadePolls,
        cov_.redraws, cov_.redrawsInFade, cov_.starts[2], cov_.starts[4], cov_.starts[6], cov_.completions[2],
        cov_.completions[4], cov_.completions[6], cov_.hits, cov_.misses, cov_.deepestFade, cov_.stopsInFade,
        cov_.startsInFade, cov_.lateCompletions, cov_.selectOpened, cov_.helpOpened, cov_.setChosen[0],
        cov_.setChosen[1], cov_.setChosen[2], cov_.volumeSteps, cov_.logoToggles, cov_.calendarMoves,
        cov_.focusMoves, cov_.keyTurns, cov_.modalKeyCloses, cov_.ownSetsChosen, cov_.pauses, cov_.goOns,
        cov_.minimises, cov_.startsByChoice[0], cov_.startsByChoice[1], cov_.startsByChoice[2],
        cov_.startsByChoice[3], cov_.startsByChoice[4], cov_.startsByChoice[5], cov_.startsByChoice[6],
        cov_.computerCards);
    std::fflush(stdout);
}

void Monkey::checkReach()
{
    // A run this long that never got somewhere says the monkey no longer plays the game,
    // whatever the invariants say.
    if (budget_ < REACH_EVENTS)
        return;
    for (int size : {2, 4, 6})
        if (cov_.completions[size] == 0)
            fail("the run never completed a game on a board of %d", size);
    if (cov_.selectOpened == 0 || cov_.helpOpened == 0)
        fail("the run never opened both modal screens");
    for (int set = 0; set < BUILT_IN_SET_COUNT; ++set)
        if (cov_.setChosen[set] == 0)
            fail("the run never chose picture set %d", set);
    if (pictureSetCount() > BUILT_IN_SET_COUNT && cov_.ownSetsChosen == 0)
        fail("the run never chose one of the own sets present");
    if (cov_.stopsInFade == 0 || cov_.startsInFade == 0)
        fail("the run never stopped and started a game while a pair faded");
    if (cov_.misses == 0 || cov_.logoToggles == 0 || cov_.volumeSteps == 0)
        fail("the run never missed, showed the logo or changed the volume");
    if (cov_.focusMoves == 0 || cov_.keyTurns == 0 || cov_.modalKeyCloses == 0)
        fail("the run never moved the focus, turned a card by key or closed a screen by key");
    if (cov_.pauses == 0 || cov_.goOns == 0 || cov_.minimises == 0)
        fail("the run never paused a game, went on or minimised the window");
    for (int choice = 0; choice < PLAYERS_CHOICE_COUNT; ++choice)
        if (cov_.startsByChoice[choice] == 0)
            fail("the run never started a game as \"%s\"", playersChoices[choice].label);
    if (cov_.computerCards == 0)
        fail("the computer never turned a card");
}

long parseLong(const char* text, long fallback)
{
    if (!text || !*text)
        return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end && *end == '\0' && value >= 0 ? value : fallback;
}

} // namespace

bool monkeyReplaySeed(std::uint32_t* seed)
{
    const long value = parseLong(std::getenv("PAIRVANE_MONKEY_SEED"), -1);
    if (value < 0)
        return false;
    *seed = static_cast<std::uint32_t>(value);
    return true;
}

long monkeyEventsPerSeed(long fallback) { return parseLong(std::getenv("PAIRVANE_MONKEY_EVENTS"), fallback); }

void runMonkey(std::uint32_t seed, long events, const char* ownSetsHome)
{
    resetGame();
    if (ownSetsHome) {
        setenv("XDG_DATA_HOME", ownSetsHome, 1);
        listOwnSets();
    }
    static Monkey monkey(seed, events);
    monkey.install();
    // Runs before the engine's exit handlers, which were registered first.
    std::atexit([] { active->checkEnding(); });
    mainLoop();
}
