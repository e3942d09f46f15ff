// BrovikEngine start-up, shutdown, loaders and the error reporter.

// A null name handed to a setter must abort in release builds too, so assertions stay on here.
#undef NDEBUG
#include "engine/BrovikEngine.h"

#include "engine/HeldKeys.h"
#include "engine/Logo.h"
#include "engine/MixerLibrary.h"
#include "engine/Platform.h"
#include "engine/Sound.h"
#include "engine/WindowIcon.h"
#include "engine/WindowPut.h"

#include <SDL_image.h>

#include <cassert>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

char* windowCaption = nullptr;
char* backgroundFile = nullptr;
SDL_Surface* screen = nullptr;
SDL_Surface* background = nullptr;
int audioUnavailable = 0;
int nextChannel = 0;

namespace {

char* storeName(const char* name)
{
    assert(name != NULL);
    const std::size_t length = std::strlen(name);
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (!copy) {
        std::fwrite("Out Of Memory.", 1, 14, stderr);
        std::exit(1);
    }
    std::memcpy(copy, name, length + 1);
    return copy;
}

// What a loader writes when it has no memory for its path copy. The engine's three
// out-of-memory texts differ on purpose, and each stays the one its loader has always
// written, so a report tells which loader gave up: "Out of memory." through the error
// reporter for pictures and fonts, a bare "Out of memory!" line for sounds, and
// "Out Of Memory." for the stored names (storeName).
struct NoMemoryText {
    const char* text;
    bool throughReporter; // else written to standard error as it stands
};
constexpr NoMemoryText PICTURE_NO_MEMORY{"Out of memory.", true};
constexpr NoMemoryText SOUND_NO_MEMORY{"Out of memory!\n", false};

// The loaders hand the libraries a copy of the path, so a caller's temporary buffer is fine.
// Without memory for the copy the process ends with the loader's own text.
char* copyPath(const char* path, const NoMemoryText& noMemory)
{
    char* copy = static_cast<char*>(std::malloc(std::strlen(path) + 1));
    if (!copy) {
        if (noMemory.throughReporter)
            reportError("%s", noMemory.text);
        else
            std::fwrite(noMemory.text, 1, std::strlen(noMemory.text), stderr);
        std::exit(1);
    }
    copy[0] = '\0';
    std::strcat(copy, path);
    return copy;
}

void progress(const char* line)
{
    std::fwrite(line, 1, std::strlen(line), stdout);
    std::fflush(stdout);
}

[[noreturn]] void giveUpLoading(char* copy)
{
    reportError("Unable to load: %s", copy);
    std::free(copy);
    std::exit(1);
}

// Every region of the screen is restored from the background, so it must cover the screen
// exactly. A picture of another size is laid on a black screen-sized canvas.
SDL_Surface* fitToScreen(SDL_Surface* picture)
{
    if (!picture || !screen || (picture->w == screen->w && picture->h == screen->h))
        return picture;
    SDL_Surface* canvas =
        SDL_CreateRGBSurface(SDL_SWSURFACE, screen->w, screen->h, screen->format->BitsPerPixel,
                             screen->format->Rmask, screen->format->Gmask, screen->format->Bmask, 0);
    if (!canvas)
        return picture;
    SDL_FillRect(canvas, nullptr, SDL_MapRGB(canvas->format, 0, 0, 0));
    SDL_BlitSurface(picture, nullptr, canvas, nullptr);
    SDL_FreeSurface(picture);
    return canvas;
}

} // namespace

void engineSetCaption(const char* name)
{
    char* copy = storeName(name);
    std::free(windowCaption);
    windowCaption = copy;
}

void engineSetBackground(const char* name)
{
    char* copy = storeName(name);
    std::free(backgroundFile);
    backgroundFile = copy;
}

void reportError(const char* format, ...)
{
    char message[1024];
    va_list arguments;
    va_start(arguments, format);
    // A message longer than the buffer is cut rather than written past it.
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    std::fprintf(stderr, "BrovikEngine Error: %s\n", message);
}

void openMixer()
{
    nextChannel = 0;
    const MixerCalls* mixer = mixerLibrary();
    if (!mixer) {
        audioUnavailable = 1;
        std::fprintf(stderr, "Could not initialize SDL_Mixer: %s.\n", mixerLibraryError());
        return;
    }
    audioUnavailable = mixer->openAudio(22050, AUDIO_S16SYS, 2, 2048) != 0 ? 1 : 0;
    if (audioUnavailable)
        std::fprintf(stderr, "Could not initialize SDL_Mixer: %s.\n", SDL_GetError());
}

// Under sdl12-compat, SDL 2 shows the window through a renderer, by default an OpenGL one:
// on a machine without a graphics card that is Mesa's software rasteriser, with its own
// threads and several round trips to the X server for every update, so a game in progress
// woke about ten times a second instead of twice. Its software renderer puts the picture
// straight into the window through a shared-memory image, as the classic library does. The
// classic library reads neither setting, and a player's own settings win.
namespace {

void preferPlainRenderer()
{
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
}

// The game reads keys, never text, so the input method's table of composed characters is no
// use to it, and reading that table is most of what opening the display costs: under a UTF-8
// locale Xlib parses the locale's whole Compose file, thousands of lines, about 9 ms here on
// either library. With an empty table a key pressed after a dead key also comes as itself,
// not swallowed into a composed character. A player's own XCOMPOSEFILE wins.
void skipComposeTable() { setenv("XCOMPOSEFILE", "/dev/null", 0); }

} // namespace

namespace {

bool inScreenFormat(const SDL_Surface* picture)
{
    const SDL_PixelFormat* have = picture->format;
    const SDL_PixelFormat* want = screen->format;
    return !have->palette && !want->palette && have->BitsPerPixel == want->BitsPerPixel &&
           have->Rmask == want->Rmask && have->Gmask == want->Gmask && have->Bmask == want->Bmask &&
           have->Amask == want->Amask &&
           (picture->flags & (SDL_HWSURFACE | SDL_SRCALPHA | SDL_RLEACCEL)) == 0 &&
           (screen->flags & SDL_HWSURFACE) == 0;
}

// The second half of loadDisplayPicture, on a picture decoded from the path in `copy`; frees
// the copy.
SDL_Surface* toDisplayFormat(SDL_Surface* picture, char* copy)
{
    if (!picture)
        giveUpLoading(copy);
    // A picture the decoder thread has already brought to the screen's format is used as it
    // is: another copy would cost more than it does, in fresh memory to fill.
    SDL_Surface* converted = inScreenFormat(picture) ? picture : SDL_DisplayFormat(picture);
    if (converted != picture)
        SDL_FreeSurface(picture);
    // A failed conversion would leave a null picture behind for every later blit.
    if (!converted)
        giveUpLoading(copy);
    // A transparent colour in the file survives the conversion as a colour key, and a blit
    // would skip those pixels: a region restored from the background would keep what the
    // screen showed there before. These pictures are drawn whole, so the key goes.
    SDL_SetColorKey(converted, 0, 0);
    std::free(copy);
    return converted;
}

// The largest pictures loaded before the first frame, the background and the big logo,
// decoded in turn on a thread of their own while SDL starts and opens the window. Decoding
// touches no SDL state but the new surfaces; the final conversion to the display's format
// waits for the main thread, and happens where each picture has always been loaded, so a
// missing file is still reported in the same order. Joined before anything that may end the process, so no
// exit handler runs beside it.
class EarlyDecoder {
public:
    static constexpr int BACKGROUND = 0;
    static constexpr int BIG_LOGO = 1;

    void start(const char* backgroundPath)
    {
        copies_[BACKGROUND] = copyPath(backgroundPath, PICTURE_NO_MEMORY);
        copies_[BIG_LOGO] = copyPath(BIG_LOGO_FILE, PICTURE_NO_MEMORY);
        // Set up the PNG decoder here, once, rather than racing the logo's loads to it.
        IMG_Init(IMG_INIT_PNG);
        thread_ = std::thread([this] {
            SDL_Surface* likeDisplay =
                SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, DISPLAY_R, DISPLAY_G, DISPLAY_B, 0);
            for (int i = 0; i < PICTURE_COUNT; ++i)
                decoded_[i] = toLikelyDisplayFormat(IMG_Load(copies_[i]), likeDisplay);
            SDL_FreeSurface(likeDisplay);
        });
    }
    void join()
    {
        if (thread_.joinable())
            thread_.join();
    }
    SDL_Surface* displayPicture(int which)
    {
        join();
        return toDisplayFormat(decoded_[which], copies_[which]);
    }
    ~EarlyDecoder() { join(); }

private:
    // The format the window's screen almost always has. Converted to it here, a picture is
    // used as it is at the join; converted there, the main thread would fill a fresh copy,
    // and on a virtual machine the first touch of each page of fresh memory alone costs
    // about 5 ms for the background. On a display of another format the conversion at the
    // join does the rest, as before.
    static constexpr Uint32 DISPLAY_R = 0x00ff0000;
    static constexpr Uint32 DISPLAY_G = 0x0000ff00;
    static constexpr Uint32 DISPLAY_B = 0x000000ff;
    static SDL_Surface* toLikelyDisplayFormat(SDL_Surface* picture, SDL_Surface* likeDisplay)
    {
        if (!picture || !likeDisplay)
            return picture;
        SDL_Surface* converted = SDL_ConvertSurface(picture, likeDisplay->format, SDL_SWSURFACE);
        if (!converted)
            return picture;
        SDL_FreeSurface(picture);
        return converted;
    }

    static constexpr int PICTURE_COUNT = 2;
    char* copies_[PICTURE_COUNT] = {};
    SDL_Surface* decoded_[PICTURE_COUNT] = {};
    std::thread thread_;
};

// sdl12-compat leaves the screen's pixels untouched until the first drawing, which then
// waits for the system to map each page of them: about 5 ms on a virtual machine, spent
// before anything can show. A thread of its own has them mapped meanwhile, while the main
// thread loads the main screen's pictures and fonts. Mapping leaves every byte as it is, so
// drawing need not wait for it; the thread touches nothing else and is let go. The classic
// library's screen is memory it shares with the X server, mapped already; on an older kernel
// the call does nothing.
void warmScreenMemory()
{
#ifdef MADV_POPULATE_WRITE
    if (!carriedBySdl2() || !screen || !screen->pixels)
        return;
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(screen->pixels);
    const std::uintptr_t firstPage = start - start % static_cast<std::uintptr_t>(pageSize);
    const std::size_t length = static_cast<std::size_t>(screen->h) * screen->pitch + (start - firstPage);
    std::thread([firstPage, length] {
        madvise(reinterpret_cast<void*>(firstPage), length, MADV_POPULATE_WRITE);
    }).detach();
#endif
}

} // namespace

int engineInit()
{
    progress("Initiating SDL...\n");
    preferPlainRenderer();
    skipComposeTable();
    // The decoding needs no more of SDL than its surfaces, which it makes before SDL_Init
    // as well: started first, it has SDL's start to work in as well as the window's.
    EarlyDecoder early;
    early.start(backgroundFile);
    // Video alone: the audio driver starts with the mixer, once the main screen shows
    // (SDL_OpenAudio starts it when it is not running, as it does again after each rest of
    // the device), since finding one costs several milliseconds even where there is none.
    // Its failure is the mixer's one "no sound" line, never the game's end.
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "Unable to initialize SDL: %s\n", SDL_GetError());
        return 1;
    }
    // The line keeps its place among the start-up lines; the mixer itself opens once the
    // main screen shows (engineOpenSound), as nothing sounds before the first input.
    progress("Initiating Audio Mixer...\n");
    SDL_WM_SetCaption(windowCaption, windowCaption);
    setWindowIcon();
    if (TTF_Init() < 0) {
        std::fprintf(stderr, "TTF_Init: %s\n", SDL_GetError());
        return 2;
    }
    screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, 32, SDL_ANYFORMAT);
    if (!screen) {
        std::fprintf(stderr, "Unable to set video mode: %s\n", SDL_GetError());
        return 1;
    }
    forgetWindowPutCheck();
    warmScreenMemory();
    completeWindowIcon();
    keepHeldKeysFromRepeating();
    std::srand(static_cast<unsigned>(calendarSeconds()));
    early.join();
    std::atexit(TTF_Quit);
    std::atexit(SDL_Quit);
    initLogo(screen, early.displayPicture(EarlyDecoder::BIG_LOGO));
    volumeIcon = loadPicture("pics/sound_high.png");
    background = fitToScreen(early.displayPicture(EarlyDecoder::BACKGROUND));
    return 0;
}

void engineOpenSound()
{
    openMixer();
    setVolume(volume);
}

bool carriedBySdl2()
{
    // sdl12-compat reports 1.2.50 and later.
    const SDL_version* linked = SDL_Linked_Version();
    return linked && linked->major == 1 && linked->minor == 2 && linked->patch >= 50;
}

void engineQuit()
{
    // Freeing the display surface is a no-op inside SDL; the background really goes.
    SDL_FreeSurface(screen);
    SDL_FreeSurface(background);
    std::exit(1);
}

SDL_Surface* loadPicture(const char* path)
{
    char* copy = copyPath(path, PICTURE_NO_MEMORY);
    SDL_Surface* picture = IMG_Load(copy);
    if (!picture)
        giveUpLoading(copy);
    std::free(copy);
    return picture;
}

SDL_Surface* loadDisplayPicture(const char* path)
{
    char* copy = copyPath(path, PICTURE_NO_MEMORY);
    return toDisplayFormat(IMG_Load(copy), copy);
}

TTF_Font* loadFont(const char* path, int pointSize)
{
    char* copy = copyPath(path, PICTURE_NO_MEMORY);
    TTF_Font* font = TTF_OpenFont(copy, pointSize);
    if (!font)
        giveUpLoading(copy);
    std::free(copy);
    return font;
}

Mix_Chunk* loadSound(const char* path)
{
    if (audioUnavailable)
        return nullptr;
    char* copy = copyPath(path, SOUND_NO_MEMORY);
    SDL_RWops* stream = SDL_RWFromFile(copy, "rb");
    Mix_Chunk* sound = stream ? mixerLibrary()->loadWavRw(stream, 1) : nullptr;
    if (!sound)
        std::fprintf(stderr, "Could not load sound file: %s.\n", copy);
    std::free(copy);
    return sound;
}
