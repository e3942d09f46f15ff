// Memory over a long run: ten thousand full redraws of the main screen in its different
// states and a thousand volume cycles leave the resident set where the first hundred left it.
// Everything the game loads stays loaded, so what could grow is what a redraw or a cycle
// allocates: rendered labels, panel lines and the volume picture.
#include "support/GameHarness.h"

#include "engine/Sound.h"
#include "game/screens/MainScreen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <string>

namespace {

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string field; status >> field;) {
        if (field == "VmRSS:") {
            long kib = -1;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

// Idle on the medium board; a large game running with half its faces up and the clock on;
// a finished game with the congratulations panel and a lit label.
void setScene(int scene, int redraw)
{
    game.running = 0;
    game.congratsShown = 0;
    game.hoverQuit = 0;
    switch (scene) {
    case 0: setBoardSize(4); break;
    case 1:
        setBoardSize(6);
        resetBoard();
        game.pairsLeft = dealBoard();
        for (int x = 0; x < boardSize; ++x)
            for (int y = 0; y < boardSize; y += 2)
                board[x][y].faceUp = 1;
        game.running = 1;
        break;
    case 2:
        game.congratsShown = 1;
        game.elapsedSeconds = redraw;
        game.hits = 18;
        game.misses = redraw % 97;
        game.hoverQuit = 1;
        break;
    }
}

class LongRunMemory : public GameTest {};

TEST_F(LongRunMemory, ResidentSetStaysWithinOneMebibyteOfTheFirstHundredRedraws)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP()
        << "AddressSanitizer holds freed memory in quarantine, so the resident set says nothing here";
#endif
    constexpr int REDRAWS = 10'000;
    constexpr int REDRAWS_PER_VOLUME_CYCLE = 10;
    constexpr int REDRAWS_PER_SCENE = 500;
    long afterFirstHundred = -1;
    for (int redraw = 1; redraw <= REDRAWS; ++redraw) {
        if (redraw % REDRAWS_PER_SCENE == 1)
            setScene((redraw / REDRAWS_PER_SCENE) % 3, redraw);
        game.elapsedSeconds = redraw;
        drawMainScreen();
        if (redraw % REDRAWS_PER_VOLUME_CYCLE == 0)
            cycleVolume();
        if (redraw == 100)
            afterFirstHundred = residentKiB();
    }
    const long atTheEnd = residentKiB();

    ASSERT_GT(afterFirstHundred, 0) << "no VmRSS in /proc/self/status";
    std::cout << "resident set: " << afterFirstHundred << " KiB after 100 redraws, " << atTheEnd
              << " KiB after " << REDRAWS << " redraws and " << REDRAWS / REDRAWS_PER_VOLUME_CYCLE
              << " volume cycles\n";
    RecordProperty("rss_kib_after_first_hundred", std::to_string(afterFirstHundred));
    RecordProperty("rss_kib_at_the_end", std::to_string(atTheEnd));
    EXPECT_LE(atTheEnd - afterFirstHundred, 1024);
}

} // namespace
