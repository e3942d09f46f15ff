// Program entry: hand the engine its settings, load every data file, then play forever.
#include "game/start/Entry.h"

#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "engine/Sound.h"
#include "game/canvas/GamePictures.h"
#include "game/screens/MainScreen.h"
#include "game/sets/PictureSets.h"
#include "game/start/CommandLine.h"
#include "game/text/Speech.h"
#include "game/text/TextFonts.h"

#include <cstdio>
#include <cstring>

namespace {

struct SoundSlot {
    Mix_Chunk* GameState::*slot;
    const char* file;
};

const SoundSlot soundSlots[] = {
    {&GameState::flipSound, "sounds/flip-piece.ogg"},   {&GameState::hitSound, "sounds/hit.ogg"},
    {&GameState::hit2Sound, "sounds/hit2.ogg"},         {&GameState::hit3Sound, "sounds/hit3.ogg"},
    {&GameState::missSound, "sounds/miss.ogg"},         {&GameState::miss2Sound, "sounds/miss2.ogg"},
    {&GameState::miss3Sound, "sounds/miss3.ogg"},       {&GameState::tickSound, "sounds/tick.ogg"},
    {&GameState::cheeringSound, "sounds/cheering.ogg"}, {&GameState::clickSound, "sounds/click.ogg"},
    {&GameState::click2Sound, "sounds/click2.ogg"},
};

// Loaded one to nine, then zero, into the slot of each digit.
const struct {
    int digit;
    const char* file;
} digitFiles[] = {
    {1, "pics/one.png"},  {2, "pics/two.png"},  {3, "pics/three.png"}, {4, "pics/four.png"},
    {5, "pics/five.png"}, {6, "pics/six.png"},  {7, "pics/seven.png"}, {8, "pics/eight.png"},
    {9, "pics/nine.png"}, {0, "pics/zero.png"},
};

void createShadeSurface()
{
    shadeSurface = SDL_CreateRGBSurface(0, background->w, background->h, background->format->BitsPerPixel,
                                        background->format->Rmask, background->format->Gmask,
                                        background->format->Bmask, background->format->Amask);
    if (!shadeSurface) {
        // The modal screens then open without dimming; nothing else uses the shade.
        reportError("Unable to create the shade surface: %s", SDL_GetError());
        return;
    }
    SDL_FillRect(shadeSurface, nullptr, 0);
}

} // namespace

// Cards and digits are drawn on every full redraw. In the display's own pixel layout (alpha
// kept) they blend on the fast path instead of being converted pixel by pixel on each blit;
// what they look like does not change.
SDL_Surface* loadDrawnPicture(const char* path)
{
    SDL_Surface* loaded = loadPicture(path);
    SDL_Surface* converted = SDL_DisplayFormatAlpha(loaded);
    if (!converted)
        return loaded;
    SDL_FreeSurface(loaded);
    return converted;
}

namespace {

// What the main screen shows besides the engine's pictures: the labels' fonts and the cover
// of the face-down board. The digits, small, come before the cover as they always have, so
// a tree missing both still names the same file.
void loadMainScreenAssets()
{
    largeFont = loadFont("fonts/bluestone.ttf", 40);
    mediumFont = loadFont("fonts/bluestone.ttf", 32);
    smallFont = loadFont("fonts/bluestone.ttf", 20);

    for (const auto& digit : digitFiles)
        digitPictures[digit.digit] = loadDrawnPicture(digit.file);

    SDL_Surface* cover = loadDrawnPicture("pics/cover.png");
    for (auto& set : iconSets)
        set[0] = cover;
}

// Everything else: the sound, the shade and the faces. Loaded once the main screen shows,
// and before its first event is taken, so nothing ever finds them missing.
void loadRestOfAssets()
{
    engineOpenSound();
    for (const auto& sound : soundSlots)
        game.*sound.slot = loadSound(sound.file);

    createShadeSurface();

    // Face by face, each set in turn.
    char path[32];
    for (int n = 1; n <= FACES_PER_SET; ++n)
        for (int k = 0; k < BUILT_IN_SET_COUNT; ++k) {
            std::snprintf(path, sizeof path, "pics/set%d/%d.png", k + 1, n);
            iconSets[k][n] = loadDrawnPicture(path);
        }
}

} // namespace

void mainLoop()
{
    for (;;)
        if (!handleMainEvent())
            waitForInput(NO_DEADLINE);
}

void quitGame()
{
    endSpeech();
    engineQuit();
}

void startPairvane()
{
    engineSetCaption("Pairvane " PAIRVANE_VERSION);
    engineSetBackground("pics/background.png");
    volumeIconX = VOLUME_ICON_X;
    volumeIconY = VOLUME_ICON_Y;
    if (engineInit() != 0)
        engineQuit();
    loadMainScreenAssets();
    // The main screen shows at once, while the rest loads: the player sees the game start.
    resetBoard();
    drawMainScreen();
    loadRestOfAssets();
    listOwnSets();
    const char* ready = "Initiatization Complete. Starting Game.\n";
    std::fwrite(ready, 1, std::strlen(ready), stdout);
    std::fflush(stdout);
}

void runPairvane()
{
    startPairvane();
    if (speakFromStart)
        startSpeech();
    mainLoop();
}
