// Playing by ear, in-process through the real event path: what the game says for each key
// and each turn of a game, how one utterance cuts the last short but the end of a game is
// heard whole, the log of what was said, and that speech off costs and says nothing.
#include "support/GameHarness.h"
#include "support/ScratchFolder.h"
#include "support/SpokenLines.h"

#include "engine/BrovikEngine.h"
#include "engine/Platform.h"
#include "engine/Sound.h"
#include "game/model/Board.h"
#include "game/model/Layout.h"
#include "game/model/SpokenTexts.h"
#include "game/model/Turns.h"
#include "game/play/ComputerTurn.h"
#include "game/screens/MainScreen.h"
#include "game/text/Speech.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Kind = ServiceCall::Kind;

SDL_Event key(SDLKey k) { return keyEvent(k); }
// Shift is carried in the event's own modifier field, so the key's handler has to read it from
// there to tell n from Shift+n.
SDL_Event shiftKey(SDLKey k)
{
    SDL_Event e = keyEvent(k);
    e.key.keysym.mod = KMOD_LSHIFT;
    return e;
}
SDL_Event pressStartStop() { return pressEvent(150, 440); }
// An event every screen takes and ignores: it fills one step of a fade.
SDL_Event idleEvent() { return keyEvent(SDLK_x, false); }

std::string lastSpoken()
{
    const std::vector<std::string> texts = spokenTexts();
    return texts.empty() ? std::string("(nothing)") : texts.back();
}

// Reads the board and the chosen set at the moment of the call, so it gives a useful name only
// once the cards are dealt. The steps below therefore call it inside their lambdas and not while
// the list is being built.
std::string name(Cell c) { return builtInFaceNameInEnglish(iconSet, board[c.x][c.y].face); }

std::vector<std::string> readLines(const std::string& path)
{
    // A file that cannot be opened gives no lines, so the caller's comparison fails instead of the
    // test stopping here.
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class Speech : public GameTest {
protected:
    // The log variable, the service and the library name belong to the whole process. They are put
    // back here so that a test which broke one of them does not decide what the next one hears.
    void TearDown() override
    {
        unsetenv("PAIRVANE_SPEECH_LOG");
        useRecordingService();
        useSpeechLibrary("libspeechd.so.2");
    }
};

// One key on the main screen, with speech on: what it says.
struct KeyCase {
    const char* what;
    // Runs after the reset and before the script, so what it sets is the state the key finds.
    std::function<void()> before;
    SDL_Event event;
    std::string said;
};

TEST_F(Speech, EachKeyOfTheMainScreenSaysWhatItChanged)
{
    const KeyCase cases[] = {
        {"1: the small board", [] {}, key(SDLK_1), "2 by 2"},
        {"3: the large board", [] {}, key(SDLK_3), "6 by 6"},
        {"n: the next players", [] {}, key(SDLK_n), "2 players"},
        {"Shift+n from one player: the last choice", [] {}, shiftKey(SDLK_n), "vs hard"},
        {"v from high", [] {}, key(SDLK_v), "Volume medium."},
        {"v from low goes round", [] { volume = 1; }, key(SDLK_v), "Volume high."},
        {"c with no game", [] {}, key(SDLK_c), "No game is on. 4 by 4, food, 1 player."},
        {"c with another set chosen", [] { iconSet = 0; }, key(SDLK_c),
         "No game is on. 4 by 4, animals, 1 player."},
    };
    // Each case starts from a reset game, which the table's texts rely on: 4 by 4, food, 1 player.
    // Without the reset, the small board of the first case would still be there for the later
    // ones.
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        resetGame();
        c.before();
        // The t that switches speech on speaks too. Its calls are cleared before the key under
        // test, so the count of one below belongs to that key alone.
        runScript({key(SDLK_t), [] { clearServiceCalls(); }, c.event});
        EXPECT_EQ(lastSpoken(), c.said);
        EXPECT_EQ(spokenTexts().size(), 1u);
    }
}

TEST_F(Speech, TSaysWhereThePlayerIsAndSwitchesOffAgain)
{
    runScript({key(SDLK_t)});
    ASSERT_TRUE(speechOn());
    ASSERT_FALSE(serviceCalls().empty());
    EXPECT_EQ(serviceCalls().front().kind, Kind::Open);
    EXPECT_EQ(lastSpoken(), spokenSpeechOn(SpokenPlace::MainScreen));
    // The line above compares with the text builder itself and would follow it through a change of
    // wording. This one pins the opening words as the player hears them.
    EXPECT_EQ(lastSpoken().rfind("Speech on. Main screen.", 0), 0u) << lastSpoken();

    runScript({key(SDLK_t)});
    EXPECT_FALSE(speechOn());
    EXPECT_EQ(lastSpoken(), "Speech off.");
    // The farewell has to be spoken before the connection is closed, so Close comes last and
    // "Speech off." is still the last text.
    EXPECT_EQ(serviceCalls().back().kind, Kind::Close);

    // Off, a game and its keys say nothing and reach no service.
    clearServiceCalls();
    // The keys cover both states: size, players and c with no game on, then the arrow, Space and c
    // inside a game that is started and stopped again.
    runScript({key(SDLK_2), key(SDLK_n), key(SDLK_c), pressStartStop(), key(SDLK_RIGHT), key(SDLK_SPACE),
               key(SDLK_c), pressStartStop()});
    EXPECT_TRUE(serviceCalls().empty());
}

TEST_F(Speech, AGameIsToldFromItsStartToItsEnd)
{
    setBoardSize(2);
    // The pairs are worked out before the script starts the game, because the steps need the cells
    // when the list is built. a and a2 hold one pair, b and b2 the other, so a with b is a sure
    // miss.
    const auto pairs = foreseePairs(2);
    const Cell a = pairs[0].first, a2 = pairs[0].second, b = pairs[1].first, b2 = pairs[1].second;
    std::vector<ScriptStep> steps = {
        key(SDLK_t),
        [] { clearServiceCalls(); },
        pressStartStop(),
        [] { EXPECT_EQ(lastSpoken(), "2 by 2, food, 1 player."); },
        // The first arrow shows the frame in the top left cell and says it.
        key(SDLK_RIGHT),
        [] { EXPECT_EQ(lastSpoken(), "Row 1, column 1: face down."); },
        pressCell(a),
        [&] { EXPECT_EQ(lastSpoken(), name(a) + "."); },
        pressCell(b),
        [&] { EXPECT_EQ(lastSpoken(), name(b) + ". No pair."); },
        key(SDLK_c),
        [] { EXPECT_EQ(lastSpoken(), "0 seconds, 1 try, 2 pairs left."); },
        pressCell(a),
        pressCell(a2),
        [&] { EXPECT_EQ(lastSpoken(), name(a2) + ". Pair: " + name(a) + ". 1 pair left."); },
    };
    for (int i = 0; i < 20; ++i)
        steps.push_back(idleEvent());
    // The frame has been in the top left cell since the first arrow; the presses on cells did not
    // move it. Left cannot go further, but the cell is spoken all the same.
    steps.push_back(key(SDLK_LEFT)); // at the edge: said again, the pair now gone from the cell
    steps.push_back([&] {
        const Cell focus{0, 0};
        // The deal decides which pair covers the corner. If a or a2 lies at 0, 0 the cell is empty
        // by now; otherwise b or b2 is there, still face down.
        const bool found = (focus.x == a.x && focus.y == a.y) || (focus.x == a2.x && focus.y == a2.y);
        EXPECT_EQ(lastSpoken(), std::string("Row 1, column 1: ") + (found ? "empty." : "face down."));
    });
    steps.push_back(pressCell(b));
    steps.push_back(pressCell(b2));
    // Both fades run out: the second began inside the first.
    for (int i = 0; i < 80; ++i)
        steps.push_back(idleEvent());
    runScript(steps);

    // The last pair and the end panel, in one utterance heard to its end.
    ASSERT_FALSE(serviceCalls().empty());
    const ServiceCall& end = serviceCalls().back();
    EXPECT_EQ(end.kind, Kind::SayWhole);
    // Only the start is compared, up to the words before the time taken. The total is looked for
    // separately because it comes after that part.
    EXPECT_EQ(end.text.rfind(
                  name(b2) + ". Pair: " + name(b) + ". 0 pairs left. Congratulations! You completed in", 0),
              0u)
        << end.text;
    EXPECT_NE(end.text.find("Total pairs: 2"), std::string::npos) << end.text;

    // The end is not cut short by the next utterance; the one after that cuts as ever.
    clearServiceCalls();
    // Two keys are needed to see the rule and its end: c gives a Say with no Cancel before it, and
    // 2 gives a Cancel and then a Say, which makes three calls.
    runScript({key(SDLK_c), key(SDLK_2)});
    const std::vector<ServiceCall> calls = serviceCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, Kind::Say) << "no cancel before the first utterance after the end";
    EXPECT_NE(calls[0].text.find("Congratulations!"), std::string::npos) << "c repeats the end panel";
    EXPECT_EQ(calls[1].kind, Kind::Cancel);
    EXPECT_EQ(calls[2].text, "4 by 4");
}

TEST_F(Speech, EveryUtteranceButAfterTheEndCancelsTheOneBefore)
{
    runScript({key(SDLK_t), key(SDLK_1), key(SDLK_2), key(SDLK_n)});
    const std::vector<ServiceCall>& calls = serviceCalls();
    int says = 0;
    for (std::size_t k = 0; k < calls.size(); ++k) {
        // Open and Cancel are passed over; only the spoken calls are held to the rule.
        if (calls[k].kind != Kind::Say)
            continue;
        ++says;
        // Guards the k - 1 below, which would wrap round for an unsigned k of 0. Even the first
        // utterance, after the Open, is expected to have a Cancel before it.
        ASSERT_GT(k, 0u);
        EXPECT_EQ(calls[k - 1].kind, Kind::Cancel) << calls[k].text;
    }
    // One for each of t, 1, 2 and n. Without this count the loop would pass if nothing had been
    // said.
    EXPECT_EQ(says, 4);
}

TEST_F(Speech, SeveralPlayersHearWhoseTurnItIsAndTheComputersCards)
{
    game.playersChoice = 6; // vs hard
    setBoardSize(2);
    const auto pairs = foreseePairs(2);
    // The first cards of two different pairs: turned together they miss, and the miss is what
    // hands the turn to the computer.
    const Cell a = pairs[0].first, b = pairs[1].first;
    // The clock is pinned, so the computer's pause is not waited for: a step moves the clock on by
    // COMPUTER_MOVE_MS, and the idle pass after it is the one in which the card is turned.
    runScript({
        key(SDLK_t),
        pressStartStop(),
        [] { EXPECT_EQ(lastSpoken(), "2 by 2, food, vs hard. Your turn."); },
        pressCell(a),
        pressCell(b),
        [&] { EXPECT_EQ(lastSpoken(), name(b) + ". No pair. The computer's turn."); },
        key(SDLK_c),
        [] {
            EXPECT_EQ(lastSpoken(), "0 seconds, 1 try, 2 pairs left. You: 0 pairs. The computer: 0 pairs.");
        },
        ScriptStep::idle(1),
        [] { pinnedWallClockMs += COMPUTER_MOVE_MS; },
        ScriptStep::idle(1),
        [] {
            // The computer's first card: where it lies, and what it is.
            ASSERT_TRUE(game.oneCardUp);
            const Cell first{game.firstCardX, game.firstCardY};
            // Which card the computer picks is not known beforehand, so the expected text is built
            // from the game's own record of it. Cells count from 0 and speech from 1, row from y
            // and column from x: x 1, y 0 is "Row 1, column 2".
            EXPECT_EQ(lastSpoken(), "Row " + std::to_string(first.y + 1) + ", column " +
                                        std::to_string(first.x + 1) + ": " + name(first) + ".");
        },
        pressStartStop(),
        [] { EXPECT_EQ(lastSpoken(), "Game stopped."); },
    });
}

TEST_F(Speech, PauseHelpAndSelectionAreSaid)
{
    // The pairs of t switch speech off and on again inside a screen, which makes the game name the
    // place it is in: first the help, later the pause. The set moved to with Down stays chosen
    // after Escape, so the main screen then names things.
    runScript({
        key(SDLK_t),
        key(SDLK_h),
        [] { EXPECT_EQ(lastSpoken().rfind("Objective: Click on an icon", 0), 0u) << lastSpoken(); },
        key(SDLK_RIGHT),
        [] { EXPECT_EQ(lastSpoken().rfind("Click on an icon", 0), 0u) << "one line on: " << lastSpoken(); },
        key(SDLK_t),
        key(SDLK_t),
        [] { EXPECT_EQ(lastSpoken().rfind("Speech on. Help.", 0), 0u) << lastSpoken(); },
        key(SDLK_ESCAPE),
        key(SDLK_e),
        key(SDLK_DOWN),
        [] { EXPECT_EQ(lastSpoken(), "things: 30 pairs. Page 1 of 1."); },
        key(SDLK_ESCAPE),
        [] { EXPECT_EQ(lastSpoken(), "4 by 4, things, 1 player."); },
        pressStartStop(),
        key(SDLK_p),
        ScriptStep::idle(1),
        [] { EXPECT_EQ(lastSpoken(), "Paused. p goes on."); },
        key(SDLK_t),
        key(SDLK_t),
        [] { EXPECT_EQ(lastSpoken().rfind("Speech on. The game is paused.", 0), 0u) << lastSpoken(); },
        key(SDLK_p),
        [] { EXPECT_EQ(lastSpoken(), "Going on."); },
        pressStartStop(),
    });
}

TEST_F(Speech, TheLogHoldsEveryUtteranceALineWithOrWithoutAService)
{
    ScratchFolder folder("speech-log");
    const std::string log = folder.root() + "/said.log";
    setenv("PAIRVANE_SPEECH_LOG", log.c_str(), 1);
    // Makes every try to connect fail with this reason, so the log has to be filled without any
    // voice.
    setServiceState(false, false, "nobody listens");
    testing::internal::CaptureStderr();
    runScript({key(SDLK_t), key(SDLK_2), key(SDLK_t), key(SDLK_t), key(SDLK_1)});
    const std::string errors = testing::internal::GetCapturedStderr();
    // One line for each of the five keys in their order, the farewell included. Switching speech
    // off and on adds to the file and does not start it anew.
    EXPECT_EQ(readLines(log),
              (std::vector<std::string>{spokenSpeechOn(SpokenPlace::MainScreen), "4 by 4", "Speech off.",
                                        spokenSpeechOn(SpokenPlace::MainScreen), "2 by 2"}));
    // Said once in the run, however often speech is switched on.
    EXPECT_EQ(errors, "pairvane: speech is not available: nobody listens; the speech log is still written\n");
    for (const ServiceCall& call : serviceCalls())
        EXPECT_EQ(call.kind, Kind::Open) << "nothing but the tries to connect";
}

TEST_F(Speech, ALogThatCannotBeWrittenIsSaidOnceAndHoldsNothingUp)
{
    ScratchFolder folder("speech-log");
    const std::string fifo = folder.root() + "/nobody-reads";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A pipe with no reader would block an open for writing; a folder cannot be opened so.
    for (const std::string& log : {fifo, folder.root()}) {
        SCOPED_TRACE(log);
        // The first round ends with speech on. Each round takes a new recording service so that
        // its t switches speech on, not off, and the complaint about the log is due again.
        useRecordingService();
        setenv("PAIRVANE_SPEECH_LOG", log.c_str(), 1);
        testing::internal::CaptureStderr();
        runScript({key(SDLK_t), key(SDLK_2), key(SDLK_1)});
        const std::string errors = testing::internal::GetCapturedStderr();
        // The system's own reason follows the last colon and is left open, as it differs between
        // the pipe and the folder.
        EXPECT_EQ(errors.rfind("pairvane: cannot write the speech log " + log + ": ", 0), 0u) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_EQ(lastSpoken(), "2 by 2") << "the voice goes on without the log";
    }
}

TEST_F(Speech, AServiceThatGoesAwayEndsSpeechWithOneLineAndTheGameGoesOn)
{
    testing::internal::CaptureStderr();
    // The service breaks only after speech is on, so the utterance for 2 is the first to meet the
    // failure.
    runScript({key(SDLK_t), [] { setServiceState(true, true); }, key(SDLK_2), key(SDLK_n), key(SDLK_3)});
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors, "pairvane: the speech service went away; speech is off\n");
    EXPECT_FALSE(speechOn());
    EXPECT_EQ(boardSize, 6) << "the keys after it still work";
    EXPECT_EQ(game.playersChoice, 1);
    // The recorder keeps the text of the call that failed. Had n or 3 still tried to speak, "2
    // players" or "6 by 6" would be the last one.
    EXPECT_EQ(lastSpoken(), "4 by 4") << "nothing tried after the failure";
}

TEST_F(Speech, WithoutTheLibraryTOnlySaysSoAndNothingElseChanges)
{
    // With the recording service taken away, t goes through the real loading of a library, here
    // under a name that is not to be found.
    useSpeechService(nullptr);
    useSpeechLibrary("libpairvane-no-such-speech.so.2");
    drawMainScreen();
    // Copies whole rows, pitch times height, because a row of a surface may be longer than its
    // visible pixels.
    const std::vector<Uint8> before(static_cast<Uint8*>(screen->pixels),
                                    static_cast<Uint8*>(screen->pixels) + screen->pitch * screen->h);
    testing::internal::CaptureStderr();
    runScript({key(SDLK_t)});
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("pairvane: speech is not available: speech-dispatcher's library is not installed "
                          "(libpairvane-no-such-speech.so.2)"),
              std::string::npos)
        << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1);
    // Drawn again before the second copy, so that a change in the game's state would show as well
    // as a change already on the screen.
    drawMainScreen();
    const std::vector<Uint8> after(static_cast<Uint8*>(screen->pixels),
                                   static_cast<Uint8*>(screen->pixels) + screen->pitch * screen->h);
    EXPECT_TRUE(before == after) << "the screen is the same";
}

} // namespace
