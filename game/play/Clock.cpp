// The game clock.
#include "game/play/Clock.h"

#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "engine/Platform.h"
#include "engine/Sound.h"
#include "game/canvas/GamePictures.h"
#include "game/model/Turns.h"
#include "game/play/PlayersBox.h"

#include <climits>

namespace {

// Whole seconds of play since the deal's calendar second. Without a pause it is the calendar's
// count, as the clock has always been; a pause shifts the count by its length to the
// millisecond, so however many pauses come at whatever moment, no played time is lost and no
// paused time gained.
std::int64_t playedSeconds()
{
    if (game.pausedMilliseconds == 0)
        return calendarSeconds() - game.startTime;
    const std::int64_t played = calendarMilliseconds() - game.pausedMilliseconds;
    // Rounded down below zero too: a calendar set back is a count below zero, not zero.
    const std::int64_t second = played >= 0 ? played / 1000 : -((999 - played) / 1000);
    return second - game.startTime;
}

} // namespace

void clockTick()
{
    // A finished game keeps the seconds its panel and its record show; a paused one stands.
    if (game.running == 0 || game.paused)
        return;
    std::int64_t elapsed = playedSeconds();
    // The calendar can be set back while a game runs; the clock then waits at zero.
    if (elapsed < 0)
        elapsed = 0;
    if (elapsed > INT_MAX)
        elapsed = INT_MAX;
    if (elapsed == game.elapsedSeconds)
        return;
    playSound(game.tickSound);
    game.elapsedSeconds = static_cast<std::int32_t>(elapsed);
    drawClock();
}

std::uint32_t millisecondsToNextClockSecond()
{
    // Pauses of whole seconds keep the count on the calendar's second.
    const std::int64_t shift = game.pausedMilliseconds % 1000;
    if (shift == 0)
        return millisecondsToNextSecond();
    const std::int64_t intoSecond = ((calendarMilliseconds() - shift) % 1000 + 1000) % 1000;
    return static_cast<std::uint32_t>(1000 - intoSecond);
}

void drawClock()
{
    SDL_Rect region{CLOCK_REGION_X, CLOCK_REGION_Y, CLOCK_REGION_W, CLOCK_REGION_H};
    SDL_Rect restore = region;
    if (SDL_BlitSurface(background, &region, screen, &restore) < 0)
        reportError("A blit failed.");
    // The players box reaches under a clock of four digits, which is drawn over it.
    const bool withPlayers = severalPlayers(turns);
    if (withPlayers)
        drawPlayersBox();

    DigitPlacement digits[12];
    const int count =
        placeClockDigits(game.elapsedSeconds, digitPictures[0]->w, digitPictures[1]->w, digits, 12);
    for (int i = 0; i < count; ++i) {
        SDL_Rect place{static_cast<Sint16>(digits[i].x), CLOCK_REGION_Y, 0, 0};
        if (SDL_BlitSurface(digitPictures[digits[i].digit], nullptr, screen, &place) < 0)
            reportError("A blit failed.");
    }
    if (withPlayers)
        updateScreenPartUnwaited(PLAYERS_BOX.left, CLOCK_REGION_Y,
                                 CLOCK_REGION_X + CLOCK_REGION_W - PLAYERS_BOX.left, CLOCK_REGION_H);
    else
        updateScreenPartUnwaited(CLOCK_REGION_X, CLOCK_REGION_Y, CLOCK_REGION_W, CLOCK_REGION_H);
}
