// The real game, started the way the player starts it, with a script in the player's seat:
// whole games of every size (a miss first, then every pair), both modal screens, volume
// cycles, the logo and a thousand hover changes, then the q key. Waits are instant and the
// calendar follows the script, so a run is the same every time and takes no wall-clock
// pauses. The robustness tests run it under valgrind and without an audio device; each
// milestone is written to standard output so a test can tell the script really got there.
//
//   pairvane_scripted tour        the whole tour
//   pairvane_scripted volume N    N presses of the v key, then q
#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "engine/Logo.h"
#include "engine/Platform.h"
#include "engine/Sound.h"
#include "game/board/FadingCards.h"
#include "game/model/HelpText.h"
#include "game/model/Layout.h"
#include "game/start/Entry.h"
#include "support/Events.h"
#include "support/Script.h"
#include "support/Sounds.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

int buttonsLit = 0;

// A check of the script's own: a failure ends the run with a status the game never uses.
void check(bool holds, const std::string& what)
{
    if (holds)
        return;
    std::fprintf(stderr, "script check failed: %s\n", what.c_str());
    std::exit(3);
}

void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// One second of game time every fifty polls: the clock ticks through every game.
std::time_t scriptCalendar() { return 1'700'000'000 + scriptPolls() / 50; }

void noWait(std::uint32_t) {}

SDL_Event motion(int x, int y) { return motionEvent(x, y); }
SDL_Event press(int x, int y) { return pressEvent(x, y); }
SDL_Event key(SDLKey sym) { return keyEvent(sym); }

// The script is built whole before the game starts; actions add what depends on the deal.
std::vector<ScriptStep> script;
void add(ScriptStep step) { script.push_back(std::move(step)); }

SDL_Event pressCentre(const Region& r) { return press((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
SDL_Event moveToCentre(const Region& r) { return motion((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

const Region& pressRegion(MainControl control) { return mainEntry(control).press; }

// A point over no control, no card and not the logo's corner.
const SDL_Event nowhere = motion(30, 100);

int soundsLoaded()
{
    int loaded = 0;
    for (const SoundSlot& sound : SOUND_SLOTS)
        loaded += game.*sound.slot != nullptr;
    return loaded;
}

void addHoverChanges(int changes)
{
    const MainControl buttons[] = {MainControl::Quit,   MainControl::StartStop, MainControl::Help,
                                   MainControl::Select, MainControl::Small,     MainControl::Medium,
                                   MainControl::Large};
    for (int i = 0; i < changes / 2; ++i) {
        const MainScreenEntry& entry = mainEntry(buttons[i % 7]);
        add(moveToCentre(entry.hoverRegion));
        add([&entry] {
            check(game.*entry.hoverFlag == 1, std::string(entry.idleText) + " lights up under the pointer");
            ++buttonsLit;
        });
        add(nowhere);
    }
    add([changes] {
        for (const auto& entry : mainScreen)
            check(!entry.hoverFlag || game.*entry.hoverFlag == 0, "no label stays lit once the pointer left");
        check(buttonsLit == changes / 2, "every move onto a button lit it");
        say("hover changes: " + std::to_string(changes));
    });
}

void addVolumeCycles(int cycles)
{
    for (int i = 0; i < cycles; ++i)
        add(i % 2 == 0 ? key(SDLK_v) : pressCentre(pressRegion(MainControl::Volume)));
    add([cycles] {
        const int levels[] = {230, 50, 1};
        check(volume == levels[cycles % 3], "the volume went round its three levels");
        say("volume cycles: " + std::to_string(cycles) + ", level " + std::to_string(volume));
    });
}

void addLogo()
{
    add([] { runNext({press(logoHotWidth / 2, logoIconY + 5)}); });
    add([] { check(logoShown == 1, "the big logo shows"); });
    add(pressCentre(pressRegion(MainControl::Quit))); // ignored while the logo shows
    add([] { runNext({press(logoHotWidth / 2, logoIconY + 5)}); });
    add([] {
        check(logoShown == 0, "the big logo hides again");
        say("logo shown and hidden");
    });
}

void addHelpScreen(const SDL_Event& opener)
{
    const Region& prev = helpButtons[static_cast<int>(HelpButton::Prev)].area;
    const Region& next = helpButtons[static_cast<int>(HelpButton::Next)].area;
    const Region& close = helpButtons[static_cast<int>(HelpButton::Close)].area;
    add(opener);
    add(moveToCentre(next));
    for (int i = 0; i < HELP_LINE_COUNT; ++i) // past the last page, which stays put
        add(pressCentre(next));
    add(moveToCentre(prev));
    for (int i = 0; i < HELP_LINE_COUNT; ++i)
        add(pressCentre(prev));
    add(moveToCentre(close));
    add(nowhere);
    add(key(SDLK_x)); // a key the help screen does not know
    add(moveToCentre(close));
    add(pressCentre(close));
    add([] {
        // Prev and Next keep their highlight into the next opening; only Close is taken back.
        check(game.hoverClose == 0, "Close rests after closing");
        say("help screen closed");
    });
}

void addPictureSetScreen(const SDL_Event& opener, int chosen)
{
    add(opener);
    add(moveToCentre(pictureSetClose.area));
    add(nowhere);
    for (int row : {2, 0, 1, chosen})
        add(pressCentre(sampleRows[row].area));
    add(press(20, 20)); // outside every row: nothing
    add(pressCentre(pictureSetClose.area));
    add([chosen] {
        check(iconSet == chosen, "the chosen picture set is kept");
        say("picture set " + std::to_string(chosen) + " chosen");
    });
}

// Played when the game loop first polls after the deal: one miss, then every pair in turn,
// each followed by the polls of its fade so the next press lands in the game loop again.
void playDealtBoard()
{
    check(game.running == 1, "a game runs after Start");
    std::map<int, std::vector<std::pair<int, int>>> cells;
    for (int x = 0; x < boardSize; ++x)
        for (int y = 0; y < boardSize; ++y)
            cells[board[x][y].face].push_back({x, y});
    check(static_cast<int>(cells.size()) == pairsFor(boardSize), "every face is dealt twice");

    std::vector<ScriptStep> steps;
    const auto first = cells.begin()->second[0];
    const auto other = std::next(cells.begin())->second[0];
    steps.push_back(pressCell({first.first, first.second}));
    steps.push_back(pressCell({other.first, other.second}));
    for (const auto& [face, pair] : cells) {
        check(pair.size() == 2, "face " + std::to_string(face) + " is dealt as a pair");
        steps.push_back(pressCell({pair[0].first, pair[0].second}));
        steps.push_back(pressCell({pair[1].first, pair[1].second}));
        steps.push_back(ScriptStep::idle(FADE_STEPS));
    }
    runNext(std::move(steps));
}

void addGame(MainControl size, int side)
{
    add(pressCentre(pressRegion(size)));
    add(pressCentre(pressRegion(MainControl::StartStop)));
    add(playDealtBoard);
    add([side] {
        check(game.running == 0 && game.congratsShown == 1, "the last pair ends the game");
        check(game.hits == pairsFor(side) && game.misses == 1 && game.pairsLeft == 0, "every try is counted");
        check(game.elapsedSeconds > 0, "the clock ran");
        say("completed " + std::to_string(side) + "x" + std::to_string(side) + ": " +
            std::to_string(game.hits) + " pairs, " + std::to_string(game.misses) + " miss");
    });
}

void addStoppedGame()
{
    add(key(SDLK_s));
    add([] { runNext({pressCell({0, 0}), pressCentre(pressRegion(MainControl::StartStop))}); });
    add([] {
        check(game.running == 0 && game.congratsShown == 0, "Stop ends the game without the panel");
        say("game stopped");
    });
}

void buildTour()
{
    add([] { say("sound effects loaded: " + std::to_string(soundsLoaded())); });
    addHoverChanges(1000);
    addVolumeCycles(50);
    addLogo();
    addHelpScreen(pressCentre(pressRegion(MainControl::Help)));
    addHelpScreen(key(SDLK_h));
    addPictureSetScreen(key(SDLK_e), 0);
    addPictureSetScreen(pressCentre(pressRegion(MainControl::Select)), 2);
    addGame(MainControl::Small, 2);
    addGame(MainControl::Medium, 4);
    addGame(MainControl::Large, 6);
    addStoppedGame();
    add([] { say("tour done"); });
    add(key(SDLK_q));
}

void buildVolumePresses(int presses)
{
    for (int i = 0; i < presses; ++i)
        add(key(SDLK_v));
    add([presses] { say("volume cycles: " + std::to_string(presses)); });
    add(key(SDLK_q));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "tour") == 0) {
        buildTour();
    } else if (argc == 3 && std::strcmp(argv[1], "volume") == 0) {
        buildVolumePresses(std::atoi(argv[2]));
    } else {
        std::fprintf(stderr, "usage: %s tour | volume N\n", argv[0]);
        return 2;
    }
    setWaitFunction(noWait);
    setCalendarSource(scriptCalendar);
    startScript(std::move(script));
    try {
        runPairvane();
    } catch (const ScriptExhausted&) {
        check(false, "the script ran out before the game ended");
    }
}
