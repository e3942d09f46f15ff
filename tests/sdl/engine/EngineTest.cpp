// The engine started in-process on the fixture tree: what start-up leaves behind, the
// loaders and their failures, the error reporter, the way out, and drawing one card.
#include "engine/BrovikEngine.h"
#include "game/board/BoardCells.h"
#include "game/canvas/GamePictures.h"
#include "support/GameHarness.h"

#include <SDL_mixer.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Standard error of `body`, written through a temporary file standing in for descriptor 2.
std::string captureStderr(const std::function<void()>& body)
{
    // Text already buffered belongs to the real standard error, so it is pushed out before
    // descriptor 2 changes hands. The second flush after `body` does the same for the text meant
    // for the file.
    std::fflush(stderr);
    FILE* sink = std::tmpfile();
    // The duplicate keeps the original destination open while descriptor 2 points at the file, and
    // closing it after the restore keeps repeated calls from using up descriptors. `body` has to
    // return normally, because the restore runs only then.
    const int saved = dup(2);
    dup2(fileno(sink), 2);
    body();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    // The writes through descriptor 2 moved the offset that the two descriptors share to the end
    // of the file, so reading without the rewind would yield nothing.
    std::rewind(sink);
    // `c` is an int so that EOF stays distinct from a byte of value 0xFF.
    for (int c; (c = std::fgetc(sink)) != EOF;)
        text.push_back(static_cast<char>(c));
    std::fclose(sink);
    return text;
}

// A death test's standard error compared as a whole, not as a pattern.
::testing::Matcher<const std::string&> exactly(const std::string& text)
{
    // A bare string given to a death test is taken as a regular expression, in which the dots of a
    // path match other characters and an empty pattern matches whatever was printed. The explicit
    // matcher compares for equality, so `exactly("")` demands silence.
    return ::testing::Matcher<const std::string&>(text);
}

// A failed ASSERT in a helper returns from the helper alone, so the calling test goes on after the
// failure is recorded.
void paintBackground() { ASSERT_EQ(SDL_BlitSurface(background, nullptr, screen, nullptr), 0); }

std::string describe(Rgb c)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Every pixel inside `area` has `inside`; every other pixel of the screen shows the background.
::testing::AssertionResult screenShowsOnly(SDL_Rect area, Rgb inside)
{
    // Scans row by row and stops at the first wrong pixel, so a failure prints one position
    // instead of up to 480,000.
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            // The right and bottom edges are exclusive: a cell at x 395 with width 74 covers
            // columns 395 to 468, and column 469 must already show the background.
            const bool in = x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
            const Rgb expected = in ? inside : fixture::backgroundPixel(x, y);
            const Rgb actual = screenPixel(x, y);
            if (!(actual == expected))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") " << describe(actual) << " instead of "
                       << describe(expected) << (in ? " inside the cell" : " outside the cell");
        }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult screenShowsOnlyBackground()
{
    // An area of zero width and height contains no pixel, so the colour passed along is never
    // compared.
    return screenShowsOnly(SDL_Rect{0, 0, 0, 0}, Rgb{});
}

// Compares depth and channel masks rather than the pointers, since two surfaces can hold separate
// format structures that describe the same layout. Equal masks also mean that raw pixel values can
// be compared across the surfaces.
bool sameFormat(const SDL_PixelFormat* a, const SDL_PixelFormat* b)
{
    return a->BitsPerPixel == b->BitsPerPixel && a->Rmask == b->Rmask && a->Gmask == b->Gmask &&
           a->Bmask == b->Bmask && a->Amask == b->Amask;
}

Uint32 rawPixel(SDL_Surface* surface, int x, int y)
{
    // SDL guarantees access to `pixels` only between lock and unlock for surfaces that need
    // locking. Rows are found through `pitch`, because a row may be longer than its width times
    // the pixel size.
    SDL_LockSurface(surface);
    const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    // Starts at zero because a pixel of fewer than four bytes fills only part of the value.
    // Copying the bytes also avoids a misaligned 32-bit read.
    Uint32 value = 0;
    std::memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
    SDL_UnlockSurface(surface);
    return value;
}

// A heap buffer holding `text`, so that overwriting and freeing it after a call shows
// whether the callee kept a pointer into it.
std::vector<char> temporaryBuffer(const std::string& text)
{
    // The extra element is the terminating zero, which lets `data()` be passed as a C string. An
    // empty text gives a buffer of one byte.
    return std::vector<char>(text.c_str(), text.c_str() + text.size() + 1);
}

void scribble(std::vector<char>& buffer)
{
    // The terminator is spared, so a pointer that was wrongly kept would read as a row of # signs
    // of the old length.
    std::memset(buffer.data(), '#', buffer.size() - 1);
    // Assigning a new empty vector gives the storage back, whereas `clear()` would keep the
    // capacity allocated.
    buffer = std::vector<char>();
}

} // namespace

// ---------------------------------------------------------------------------------------
// Start-up

class EngineStartTest : public GameTest {};

TEST_F(EngineStartTest, WindowCarriesTheCaptionAsTitleAndIconTitle)
{
    char* title = nullptr;
    char* icon = nullptr;
    // SDL hands back pointers to its own strings, so they are not freed here. Title and icon title
    // are separate strings and are checked one by one.
    SDL_WM_GetCaption(&title, &icon);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(icon, nullptr);
    EXPECT_STREQ(title, "Pairvane 1.1");
    EXPECT_STREQ(icon, "Pairvane 1.1");
}

TEST_F(EngineStartTest, OpensAWindowedScreenAndTheMixerAsAgreed)
{
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->w, 800);
    EXPECT_EQ(screen->h, 600);
    EXPECT_EQ(screen->format->BitsPerPixel, 32);
    EXPECT_EQ(screen->flags & SDL_FULLSCREEN, 0u);

    EXPECT_EQ(audioUnavailable, 0);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Mix_QuerySpec returns how many times the device has been opened, so 1 means open exactly
    // once, and 0 would mean not open.
    ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
    EXPECT_EQ(frequency, 22050);
    EXPECT_EQ(format, AUDIO_S16SYS);
    EXPECT_EQ(channels, 2);
    // A count of -1 changes nothing and just returns the number of mixing channels at present.
    EXPECT_EQ(Mix_AllocateChannels(-1), 8);
}

TEST_F(EngineStartTest, BackgroundIsTheWholePictureInTheScreenFormat)
{
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->w, 800);
    EXPECT_EQ(background->h, 600);
    // With the same format on both sides, restoring a region from the background needs no pixel
    // conversion.
    EXPECT_TRUE(sameFormat(background->format, screen->format));
    paintBackground();
    EXPECT_TRUE(screenShowsOnlyBackground());
}

// Every region of the screen is restored from the background, so a picture of another size
// is laid on a black canvas of the screen's size: cut where it is larger, black where smaller.
TEST_F(EngineStartTest, BackgroundOfAnotherSizeIsLaidOnAScreenSizedCanvas)
{
    const Rgb colour{1, 2, 3};
    const Rgb black{0, 0, 0};
    // 300 x 200 is smaller than the screen in both directions and 900 x 700 larger in both, so one
    // round shows the black filling and the other the cutting.
    for (const auto& [width, height] : {std::pair{300, 200}, std::pair{900, 700}}) {
        writePng(fixtureTree().path("extra/other-background.png"), solidPicture(width, height, colour));
        // Picks the colour expected beyond the small picture. Its last own pixel is (299, 199), so
        // (300, 0) and (799, 599) are black for 300 x 200 but still picture colour for 900 x 700.
        // In the child, status 2 means that start-up failed and 3 that a size, format or pixel was
        // wrong.
        const bool smaller = width < 800;
        // Started again in a child, which reports what it found through its exit status.
        EXPECT_EXIT(
            {
                engineSetBackground("extra/other-background.png");
                if (engineInit() != 0)
                    std::exit(2);
                const bool fits = background->w == 800 && background->h == 600 &&
                                  sameFormat(background->format, screen->format) &&
                                  surfacePixel(background, 0, 0) == colour &&
                                  surfacePixel(background, 299, 199) == colour &&
                                  surfacePixel(background, 799, 599) == (smaller ? black : colour) &&
                                  surfacePixel(background, 300, 0) == (smaller ? black : colour);
                std::exit(fits ? 0 : 3);
            },
            ::testing::ExitedWithCode(0), exactly(""))
            << width << " x " << height;
    }
}

TEST_F(EngineStartTest, ShadeSurfaceIsABlackCopyOfTheBackgroundsShape)
{
    ASSERT_NE(shadeSurface, nullptr);
    // A second pointer to the background would pass the size and format checks below, so the two
    // surfaces are first shown to be distinct.
    ASSERT_NE(shadeSurface, background);
    EXPECT_EQ(shadeSurface->w, background->w);
    EXPECT_EQ(shadeSurface->h, background->h);
    EXPECT_TRUE(sameFormat(shadeSurface->format, background->format));
    // Comparing raw values is stricter than comparing colours, since bits outside the colour masks
    // must be zero too. The ASSERT ends the test at the first difference.
    for (int y = 0; y < shadeSurface->h; ++y)
        for (int x = 0; x < shadeSurface->w; ++x)
            ASSERT_EQ(rawPixel(shadeSurface, x, y), 0u) << "at (" << x << ", " << y << ")";
}

// The engine keeps its own copies of the names it is given, so callers may pass a buffer
// that goes away.
TEST_F(EngineStartTest, SettersKeepTheirOwnCopyOfTheName)
{
    // Ties a setter to the global pointer it stores into. `kept` points at that pointer, so it is
    // read afresh after each call and a newly allocated copy is seen. `restore` is the name put
    // back at the end of a round.
    struct Setter {
        void (*set)(const char*);
        char** kept;
        const char* restore;
    };
    const Setter setters[] = {{engineSetCaption, &windowCaption, "Pairvane 1.1"},
                              {engineSetBackground, &backgroundFile, "pics/background.png"}};
    // The empty name is tried as well: it must be kept as an empty string, not as a null pointer.
    for (const Setter& setter : setters)
        for (const std::string name : {"Another name 1.1", ""}) {
            std::vector<char> buffer = temporaryBuffer(name);
            const char* given = buffer.data();
            setter.set(given);
            ASSERT_NE(*setter.kept, nullptr);
            EXPECT_NE(*setter.kept, given);
            EXPECT_STREQ(buffer.data(), name.c_str()) << "the caller's name was changed";
            // The order matters here: only after the caller's buffer is overwritten and released
            // does the comparison below prove that the engine holds a copy of its own.
            scribble(buffer);
            EXPECT_STREQ(*setter.kept, name.c_str());
            // The name is a global that outlives this test, so it is put back for whatever runs
            // next in the same process.
            setter.set(setter.restore);
        }
}

// The child must die by SIGABRT, so this needs a build in which the engine's assertion is active.
// The output is matched by a pattern because assertion text usually carries details such as a line
// number.
TEST_F(EngineStartTest, NullNameFailsTheAssertion)
{
    // An aborted child runs no destructors, so it clears its own data tree first.
    EXPECT_EXIT(
        {
            removeTree(fixtureTree().root());
            engineSetCaption(nullptr);
        },
        ::testing::KilledBySignal(SIGABRT), "BrovikEngine.*name");
    EXPECT_EXIT(
        {
            removeTree(fixtureTree().root());
            engineSetBackground(nullptr);
        },
        ::testing::KilledBySignal(SIGABRT), "BrovikEngine.*name");
}

TEST_F(EngineStartTest, QuitEndsWithStatusOneWhateverSurfacesAreLeft)
{
    // The lambdas run inside the death test's child, so clearing `background` or `screen` there
    // leaves the surfaces of the parent process in place.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"both surfaces", [] {}},
        {"no background", [] { background = nullptr; }},
        {"neither surface",
         [] {
             background = nullptr;
             screen = nullptr;
         }},
    };
    // Status 1 is how this way out ends even when nothing went wrong, so the empty standard error
    // is what tells it apart from a failed load, which also exits with 1.
    for (const auto& [name, before] : cases)
        EXPECT_EXIT(
            {
                before();
                engineQuit();
            },
            ::testing::ExitedWithCode(1), exactly(""))
            << name;
}

// ---------------------------------------------------------------------------------------
// Loaders

class LoaderTest : public GameTest {};

TEST_F(LoaderTest, PictureKeepsItsAlphaAndDisplayPictureDropsIt)
{
    // Three pixels wide and two high, so indexes 1 and 2 lie in the first row. The alpha is the
    // lowest byte of a packed value: 0x20406080 carries 0x80. The second row stays opaque.
    Picture picture = solidPicture(3, 2, Rgb{200, 100, 50}, true);
    picture.rgba[1] = 0x20406080; // half transparent
    picture.rgba[2] = 0x20406000; // fully transparent
    writePng(fixtureTree().path("extra/alpha.png"), picture);

    SDL_Surface* asLoaded = loadPicture("extra/alpha.png");
    ASSERT_NE(asLoaded, nullptr);
    EXPECT_NE(asLoaded->format->Amask, 0u);
    const Uint8 expectedAlpha[3] = {255, 0x80, 0};
    for (int x = 0; x < 3; ++x) {
        Uint8 r, g, b, a;
        // Works from the raw pixel and the surface's own masks, since the loaded picture need not
        // share the screen's layout.
        SDL_GetRGBA(rawPixel(asLoaded, x, 0), asLoaded->format, &r, &g, &b, &a);
        EXPECT_EQ(a, expectedAlpha[x]) << "pixel " << x;
    }

    SDL_Surface* converted = loadDisplayPicture("extra/alpha.png");
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->format->Amask, 0u);
    EXPECT_TRUE(sameFormat(converted->format, screen->format));
    // (0, 1) lies in the untouched opaque row, so its colour is the same with or without alpha.
    EXPECT_EQ(surfacePixel(converted, 0, 1), (Rgb{200, 100, 50}));

    // Both loaders pass ownership to the caller, so each surface is freed separately.
    SDL_FreeSurface(asLoaded);
    SDL_FreeSurface(converted);
}

// The loaders hand the libraries a copy: the caller's buffer is left as it was and may go
// away right after the call.
TEST_F(LoaderTest, CallersPathBufferIsNeitherChangedNorKept)
{
    std::vector<char> path = temporaryBuffer("pics/set1/5.png");
    SDL_Surface* picture = loadPicture(path.data());
    EXPECT_STREQ(path.data(), "pics/set1/5.png");
    // The buffer is destroyed before the picture is looked at, so a loader that still depended on
    // the path would be caught by the checks that follow.
    scribble(path);
    ASSERT_NE(picture, nullptr);
    // Set numbers in paths start at 1 but indexes at 0, so picture 5 of `set1` has the colour of
    // set 0.
    EXPECT_EQ(surfacePixel(picture, 10, 10), fixture::faceColour(0, 5));
    SDL_FreeSurface(picture);

    path = temporaryBuffer("pics/cover.png");
    SDL_Surface* converted = loadDisplayPicture(path.data());
    EXPECT_STREQ(path.data(), "pics/cover.png");
    scribble(path);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(surfacePixel(converted, 10, 10), fixture::coverColour());
    SDL_FreeSurface(converted);

    path = temporaryBuffer("fonts/bluestone.ttf");
    TTF_Font* font = loadFont(path.data(), 20);
    EXPECT_STREQ(path.data(), "fonts/bluestone.ttf");
    scribble(path);
    ASSERT_NE(font, nullptr);
    // Rendering makes the font fetch its glyphs now, after the path has gone, which merely having
    // a font pointer would not show.
    SDL_Surface* text = TTF_RenderText_Blended(font, "Quit", SDL_Color{160, 0, 0, 255});
    EXPECT_NE(text, nullptr);
    SDL_FreeSurface(text);
    TTF_CloseFont(font);

    path = temporaryBuffer("sounds/hit.ogg");
    Mix_Chunk* sound = nullptr;
    // The load is captured because a good sound must also leave standard error empty.
    const std::string err = captureStderr([&] { sound = loadSound(path.data()); });
    EXPECT_STREQ(path.data(), "sounds/hit.ogg");
    scribble(path);
    EXPECT_EQ(err, "");
    ASSERT_NE(sound, nullptr);
    EXPECT_GT(sound->alen, 0u);
    Mix_FreeChunk(sound);
}

// A required file that cannot be read ends the process after one line naming the path as
// given, even when the path looks like a format.
TEST_F(LoaderTest, RequiredFileThatCannotBeReadEndsTheProcess)
{
    // Files that exist but hold the wrong content reach the decoding failure, while the missing
    // ones fail at opening. Both must give the same message.
    writeFile(fixtureTree().path("extra/not-a-picture.png"), "plain text, not a picture\n");
    writeFile(fixtureTree().path("extra/not-a-font.ttf"), "plain text, not a font\n");
    struct Case {
        const char* path;
        std::function<void(const char*)> load;
    };
    // The results are dropped because the calls are not meant to return. Should one return, the
    // death test fails, since its child did not exit.
    const auto picture = [](const char* p) { loadPicture(p); };
    const auto displayPicture = [](const char* p) { loadDisplayPicture(p); };
    const auto font = [](const char* p) { loadFont(p, 32); };
    const Case cases[] = {
        {"pics/missing.png", picture},
        {"./pics/../pics/no such dir/%s %d 100%.png", picture},
        {"extra/not-a-picture.png", picture},
        {"pics/missing-background.png", displayPicture},
        {"extra/not-a-picture.png", displayPicture},
        {"fonts/missing.ttf", font},
        {"extra/not-a-font.ttf", font},
    };
    // The expected text is built from the path exactly as passed, so `./pics/../pics` must not be
    // shortened, and `%s` must come out as two characters.
    for (const Case& c : cases)
        EXPECT_EXIT(c.load(c.path), ::testing::ExitedWithCode(1),
                    exactly(std::string("BrovikEngine Error: Unable to load: ") + c.path + "\n"))
            << c.path;
}

TEST_F(LoaderTest, SoundThatCannotBeReadIsReportedAndNull)
{
    writeFile(fixtureTree().path("extra/not-a-sound.ogg"), "plain text, not a sound\n");
    for (const char* path : {"extra/not-a-sound.ogg", "sounds/missing %s.ogg"}) {
        Mix_Chunk* sound = nullptr;
        const std::string err = captureStderr([&] { sound = loadSound(path); });
        EXPECT_EQ(sound, nullptr) << path;
        // Unlike a required file, a sound is reported without the engine's error prefix and with a
        // closing full stop, and the process carries on.
        EXPECT_EQ(err, std::string("Could not load sound file: ") + path + ".\n");
    }
}

TEST_F(LoaderTest, WithoutAudioEverySoundIsNullAndSilent)
{
    writeFile(fixtureTree().path("extra/not-a-sound.ogg"), "plain text, not a sound\n");
    // The destructor puts the flag back however the test body is left, so later tests find the
    // audio available again.
    struct AudioOff {
        AudioOff() { audioUnavailable = 1; }
        ~AudioOff() { audioUnavailable = 0; }
    } off;
    // A good file, an unreadable one and a missing one must behave alike: the flag alone decides,
    // and not even the two bad files are reported.
    for (const char* path : {"sounds/click.ogg", "extra/not-a-sound.ogg", "sounds/missing.ogg"}) {
        Mix_Chunk* sound = nullptr;
        const std::string err = captureStderr([&] { sound = loadSound(path); });
        EXPECT_EQ(sound, nullptr) << path;
        EXPECT_EQ(err, "") << path;
    }
}

// ---------------------------------------------------------------------------------------
// The error reporter

class ReportErrorTest : public GameTest {};

TEST_F(ReportErrorTest, WritesOneLineAndReturns)
{
    struct Case {
        std::function<void()> report;
        const char* line;
    };
    // The third case passes `%s` as an argument: it must come out literally, which fails if the
    // finished message is used as a format a second time. The last shows that an empty message
    // still gives the prefix and a line end.
    const Case cases[] = {
        {[] { reportError("Unable to load: %s", "pics/cover.png"); },
         "BrovikEngine Error: Unable to load: pics/cover.png\n"},
        {[] { reportError("A blit failed."); }, "BrovikEngine Error: A blit failed.\n"},
        {[] { reportError("%d of %s", 3, "%s"); }, "BrovikEngine Error: 3 of %s\n"},
        {[] { reportError("%s", ""); }, "BrovikEngine Error: \n"},
    };
    for (const Case& c : cases) {
        // Set only after the reporter comes back, which separates it from the loaders' fatal path,
        // where control does not return.
        bool returned = false;
        const std::string err = captureStderr([&] {
            c.report();
            returned = true;
        });
        EXPECT_TRUE(returned);
        EXPECT_EQ(err, c.line);
    }
}

// The message is formatted into 1024 bytes: a longer one loses its tail, never overruns.
TEST_F(ReportErrorTest, LongMessageIsCutToTheBuffer)
{
    // 1024 bytes hold 1023 characters and the terminator. Lengths 1022 and 1023 therefore arrive
    // whole, 1024 loses its last character and 5000 keeps its first 1023.
    for (const std::size_t length : {1022u, 1023u, 1024u, 5000u}) {
        std::string message;
        for (std::size_t i = 0; i < length; ++i)
            message.push_back(static_cast<char>('a' + i % 26));
        const std::string err = captureStderr([&] { reportError("%s", message.c_str()); });
        // `substr` returns the whole text when it is shorter than 1023. The prefix and the line
        // end come on top, so they do not count against the limit.
        EXPECT_EQ(err, "BrovikEngine Error: " + message.substr(0, 1023) + "\n") << "length " << length;
    }
}

// ---------------------------------------------------------------------------------------
// Drawing a card

class DrawCardTest : public GameTest {};

TEST_F(DrawCardTest, DrawsTheTopLeftOfThePictureIntoItsCellOnly)
{
    struct Case {
        int size, originX, originY;
        int set, picture, cellX, cellY;
    };
    // The origin moves with the size so that the boards share one centre: 395 + 2 * 74, 321 + 3 *
    // 74 and 469 + 74 all give x 543, and the same sums from 119, 45 and 193 give y 267.
    const Case cases[] = {
        {4, 395, 119, 1, 1, 0, 0}, {4, 395, 119, 0, 17, 3, 2}, {4, 395, 119, 2, 30, 3, 3},
        {6, 321, 45, 1, 5, 5, 5},  {6, 321, 45, 2, 12, 0, 4},  {2, 469, 193, 0, 30, 1, 1},
        {2, 469, 193, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        // Size and set are globals that `drawCard` reads, so they are set first. The background is
        // repainted in each round, or the previous card would count as a stray pixel.
        setBoardSize(c.size);
        iconSet = c.set;
        paintBackground();
        drawCard(c.cellX, c.cellY, c.picture);
        // Cell (3, 2) on a board of 4 starts at 395 + 222 = 617 and 119 + 148 = 267. The casts are
        // needed because SDL_Rect stores 16-bit positions and braces reject a narrowing
        // conversion.
        const SDL_Rect cell{static_cast<Sint16>(c.originX + 74 * c.cellX),
                            static_cast<Sint16>(c.originY + 74 * c.cellY), 74, 74};
        // Picture 0 is the cover, whose colour does not depend on the set.
        const Rgb colour = c.picture == 0 ? fixture::coverColour() : fixture::faceColour(c.set, c.picture);
        EXPECT_TRUE(screenShowsOnly(cell, colour))
            << "set " << c.set << " picture " << c.picture << " at (" << c.cellX << ", " << c.cellY
            << ") on a board of " << c.size;
    }
}

TEST_F(DrawCardTest, CoverIsTheSameInEverySet)
{
    // Compares the stored entries themselves, not their pixels: the sets refer to one and the same
    // cover.
    EXPECT_EQ(iconSets[0][0], iconSets[1][0]);
    EXPECT_EQ(iconSets[1][0], iconSets[2][0]);
    for (int set = 0; set < 3; ++set) {
        iconSet = set;
        paintBackground();
        drawCard(2, 1, 0);
        EXPECT_TRUE(screenShowsOnly(SDL_Rect{395 + 148, 119 + 74, 74, 74}, fixture::coverColour()))
            << "set " << set;
    }
}

TEST_F(DrawCardTest, UnknownPictureSetDrawsNothing)
{
    // Valid sets are 0 to 2, so -1 and 3 are the nearest values outside on either side. Such a set
    // is skipped silently, without an error line.
    for (const int set : {-1, 3, 1000}) {
        iconSet = set;
        paintBackground();
        const std::string err = captureStderr([] { drawCard(1, 1, 7); });
        EXPECT_TRUE(screenShowsOnlyBackground()) << "set " << set;
        EXPECT_EQ(err, "") << "set " << set;
    }
}

TEST_F(DrawCardTest, FailedBlitIsReported)
{
    // Painted before the lock, because this blit would be refused as well once the screen is
    // locked.
    paintBackground();
    // SDL refuses to blit onto a locked surface.
    ASSERT_EQ(SDL_LockSurface(screen), 0);
    const std::string err = captureStderr([] { drawCard(0, 0, 3); });
    // Unlocked before any check, so the screen is usable again for the pixel comparison and for
    // later tests.
    SDL_UnlockSurface(screen);
    EXPECT_EQ(err, "BrovikEngine Error: A blit failed.\n");
    EXPECT_TRUE(screenShowsOnlyBackground());
}
