// The shipped data tree (data/), loaded through the game's own loaders: every file the game
// reads is there and loads, and the pictures, font and sounds keep the rules the screens
// depend on (sizes, the clock's digit widths, an opaque big logo, readable labels over the
// background, sounds of sensible length and level, card faces that cannot be mistaken).
#include "engine/BrovikEngine.h"
#include "support/FixtureTree.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct Colour {
    double r, g, b, a;
};

bool fileExists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The loaders end the program on a missing file; check first so a gap is a test failure.
#define ASSERT_DATA_FILE(path) ASSERT_TRUE(fileExists(path)) << "missing from the data tree: " << (path)

Colour pixelAt(SDL_Surface* s, int x, int y)
{
    const SDL_PixelFormat* f = s->format;
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + x * f->BytesPerPixel, f->BytesPerPixel);
    Uint8 r = 0, g = 0, b = 0, a = 255;
    SDL_GetRGBA(value, s->format, &r, &g, &b, &a);
    if ((s->flags & SDL_SRCCOLORKEY) && value == f->colorkey)
        a = 0;
    return Colour{double(r), double(g), double(b), double(a)};
}

// All pixels of a surface, row by row.
std::vector<Colour> pixelsOf(SDL_Surface* s)
{
    std::vector<Colour> out;
    out.reserve(std::size_t(s->w) * std::size_t(s->h));
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            out.push_back(pixelAt(s, x, y));
    SDL_UnlockSurface(s);
    return out;
}

// WCAG 2 relative luminance and contrast ratio.
double channelToLinear(double c)
{
    c /= 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(double r, double g, double b)
{
    return 0.2126 * channelToLinear(r) + 0.7152 * channelToLinear(g) + 0.0722 * channelToLinear(b);
}
double contrast(double l1, double l2) { return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05); }

struct LabelColour {
    const char* name;
    int r, g, b;
};
const LabelColour labelColours[] = {
    {"resting red", 160, 0, 0}, {"hover magenta", 183, 13, 165}, {"panel brown", 90, 10, 0}};

// Background boxes that carry text in the label colours. A label's box is its top-left
// corner plus room for the rendered word (160 x 50), widened over its press region.
struct TextBox {
    const char* what;
    int x0, y0, x1, y1; // x1, y1 exclusive
};
const TextBox textBoxes[] = {
    {"Quit (40pt at 112,475)", 108, 473, 272, 525},   {"Start/Stop (40pt at 105,425)", 101, 423, 265, 475},
    {"Small (32pt at 100,160)", 96, 158, 260, 210},   {"Medium (32pt at 110,230)", 106, 228, 275, 280},
    {"Large (32pt at 95,300)", 91, 298, 255, 350},    {"Help (32pt at 321,540)", 317, 538, 481, 590},
    {"Select (32pt at 471,540)", 467, 538, 631, 590}, {"help/selection panel", 318, 42, 758, 482},
    {"Prev (32pt at 327,445)", 323, 443, 408, 495},   {"Close (32pt at 480,445)", 476, 443, 578, 495},
    {"Next (32pt at 651,445)", 647, 443, 748, 495},   {"congratulations text", 315, 50, 759, 330},
};

const char* const digitNames[10] = {"zero", "one", "two",   "three", "four",
                                    "five", "six", "seven", "eight", "nine"};

std::string facePath(int set, int number)
{
    return "pics/set" + std::to_string(set) + "/" + std::to_string(number) + ".png";
}

// A picture shrunk to 8 x 8 by area averaging after laying it on white, as colour and grey.
struct Thumb {
    double rgb[8][8][3];
    double grey[8][8];
};

Thumb thumbnail(SDL_Surface* s)
{
    Thumb t{};
    std::vector<Colour> px = pixelsOf(s);
    for (int cy = 0; cy < 8; ++cy) {
        for (int cx = 0; cx < 8; ++cx) {
            const int x0 = cx * s->w / 8, x1 = (cx + 1) * s->w / 8;
            const int y0 = cy * s->h / 8, y1 = (cy + 1) * s->h / 8;
            double sum[3] = {0, 0, 0}, greySum = 0;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const Colour& c = px[std::size_t(y) * s->w + x];
                    const double a = c.a / 255.0;
                    const double r = c.r * a + 255 * (1 - a), g = c.g * a + 255 * (1 - a),
                                 b = c.b * a + 255 * (1 - a);
                    sum[0] += r;
                    sum[1] += g;
                    sum[2] += b;
                    greySum += 0.299 * r + 0.587 * g + 0.114 * b;
                }
            }
            const double n = double((x1 - x0) * (y1 - y0));
            for (int k = 0; k < 3; ++k)
                t.rgb[cy][cx][k] = sum[k] / n;
            t.grey[cy][cx] = greySum / n;
        }
    }
    return t;
}

// Root-mean-square distance on the 0-255 scale: the smaller of the colour and grey ones,
// so two pictures that differ only in hue still count as alike.
double thumbDistance(const Thumb& a, const Thumb& b)
{
    double colour = 0, grey = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            for (int k = 0; k < 3; ++k)
                colour += std::pow(a.rgb[y][x][k] - b.rgb[y][x][k], 2);
            grey += std::pow(a.grey[y][x] - b.grey[y][x], 2);
        }
    }
    return std::min(std::sqrt(colour / (64 * 3)), std::sqrt(grey / 64));
}

// Samples of a chunk as the mixer holds them, folded to mono by taking the louder channel.
struct Decoded {
    std::vector<double> samples; // -1 .. 1
    int clipped = 0;
    double seconds = 0;
    double rate = 0;
};

// One second-order section, a0 normalised to 1.
struct Biquad {
    double b0, b1, b2, a1, a2;
};

// The loudness meters' K-weighting (a high shelf of about +4 dB above 2 kHz, then a high-pass
// near 38 Hz) is published as two sections for 48 kHz. Each is a bilinear transform of an
// analogue section, so its corner, Q and gains can be read back from the coefficients and the
// section built again for the mixer's own rate.
Biquad kWeightingSectionAt(const Biquad& at48k, double rate)
{
    const Biquad& s = at48k;
    const double k = std::sqrt((1 + s.a1 + s.a2) / (1 - s.a1 + s.a2)); // tan(pi f0 / 48000)
    const double kOverQ = 2 * (1 - s.a2) / (1 - s.a1 + s.a2);
    const double q = k / kOverQ;
    const double lowGain = (s.b0 + s.b1 + s.b2) / (1 + s.a1 + s.a2);
    const double bandGain = (s.b0 - s.b2) / (1 - s.a2);
    const double highGain = (s.b0 - s.b1 + s.b2) / (1 - s.a1 + s.a2);
    const double corner = 48000 / M_PI * std::atan(k);
    const double kr = std::tan(M_PI * corner / rate);
    const double a0 = 1 + kr / q + kr * kr;
    return Biquad{(highGain + bandGain * kr / q + lowGain * kr * kr) / a0,
                  2 * (lowGain * kr * kr - highGain) / a0,
                  (highGain - bandGain * kr / q + lowGain * kr * kr) / a0, 2 * (kr * kr - 1) / a0,
                  (1 - kr / q + kr * kr) / a0};
}

// Mean square of the K-weighted signal over its whole length, in dB (a full-scale 1 kHz sine
// reads about -2.3). No gating: an effect is short and all of it is heard.
double kWeightedLevel(const std::vector<double>& samples, double rate)
{
    const Biquad shelf48k{1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241,
                          0.73248077421585};
    const Biquad highPass48k{1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};
    std::vector<double> x = samples;
    for (const Biquad& s : {kWeightingSectionAt(shelf48k, rate), kWeightingSectionAt(highPass48k, rate)}) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : x) {
            const double y = s.b0 * v + s.b1 * x1 + s.b2 * x2 - s.a1 * y1 - s.a2 * y2;
            x2 = x1, x1 = v, y2 = y1, y1 = y;
            v = y;
        }
    }
    double sum = 0;
    for (double v : x)
        sum += v * v;
    return 10 * std::log10(std::max(sum / double(std::max<std::size_t>(x.size(), 1)), 1e-20));
}

// How loud each effect plays, by how welcome it is and how often it comes: a found pair and
// the cheering stand out, a turn and a press are plain, a miss is soft and the clock's tick
// and the hover click stay in the background. Ordered from the loudest group down.
struct SoundGroup {
    const char* group;
    double targetDb;
    std::vector<const char*> effects;
};
const SoundGroup soundGroups[] = {
    {"reward", -14, {"hit", "hit2", "hit3", "cheering"}},
    {"action", -18, {"flip-piece", "click2"}},
    {"miss", -20, {"miss", "miss2", "miss3"}},
    {"background", -24, {"click", "tick"}},
};

class DataTree : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO), 0) << SDL_GetError();
        // Another suite in this process may own the window and the mixer already.
        if (!SDL_GetVideoSurface())
            screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, 32, SDL_ANYFORMAT);
        ASSERT_NE(SDL_GetVideoSurface(), nullptr) << SDL_GetError();
        if (!TTF_WasInit()) {
            ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        }
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        if (!Mix_QuerySpec(&frequency, &format, &channels)) {
            ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 2048), 0) << Mix_GetError();
        }
        audioUnavailable = 0;
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        previousDirectory = here;
        ASSERT_EQ(chdir(PAIRVANE_DATA_DIR), 0) << "cannot enter " << PAIRVANE_DATA_DIR;
    }

    static void TearDownTestSuite()
    {
        // Other suites in the same process work in their own tree.
        if (!previousDirectory.empty() && chdir(previousDirectory.c_str()) != 0)
            std::abort();
    }

    static SDL_Surface* picture(const std::string& path)
    {
        EXPECT_TRUE(fileExists(path)) << "missing from the data tree: " << path;
        return fileExists(path) ? loadPicture(path.c_str()) : nullptr;
    }

    static Decoded decode(Mix_Chunk* chunk)
    {
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        Decoded d;
        if (format != AUDIO_S16SYS || channels < 1 || frequency <= 0)
            return d;
        const std::size_t frames = chunk->alen / (2 * std::size_t(channels));
        const Sint16* s = reinterpret_cast<const Sint16*>(chunk->abuf);
        d.rate = frequency;
        d.seconds = double(frames) / frequency;
        for (std::size_t i = 0; i < frames; ++i) {
            double loudest = 0;
            for (int c = 0; c < channels; ++c) {
                const int v = s[i * channels + c];
                if (v >= 32767 || v <= -32768)
                    ++d.clipped;
                if (std::abs(v / 32768.0) > std::abs(loudest))
                    loudest = v / 32768.0;
            }
            d.samples.push_back(loudest);
        }
        return d;
    }

    // An effect of the data tree read through the game's loader and decoded; no samples when
    // the file is missing, does not load or the mixer is not 16-bit (each said as a failure).
    static Decoded decodeSound(const char* name)
    {
        const std::string path = std::string("sounds/") + name + ".ogg";
        if (!fileExists(path)) {
            ADD_FAILURE() << "missing from the data tree: " << path;
            return {};
        }
        Mix_Chunk* chunk = loadSound(path.c_str());
        if (!chunk) {
            ADD_FAILURE() << "the game's loader could not load " << path;
            return {};
        }
        const Decoded d = decode(chunk);
        Mix_FreeChunk(chunk);
        if (d.samples.empty())
            ADD_FAILURE() << "the mixer is not 16-bit";
        return d;
    }

    static std::string previousDirectory;
};
std::string DataTree::previousDirectory;

TEST_F(DataTree, EveryFileTheGameReadsLoadsThroughItsLoader)
{
    for (const std::string& path : dataFiles()) {
        SCOPED_TRACE(path);
        ASSERT_DATA_FILE(path);
        const std::string ext = path.substr(path.rfind('.'));
        if (ext == ".png") {
            SDL_Surface* p = loadPicture(path.c_str());
            ASSERT_NE(p, nullptr);
            EXPECT_GT(p->w, 0);
            EXPECT_GT(p->h, 0);
            SDL_FreeSurface(p);
        } else if (ext == ".ttf") {
            TTF_Font* f = loadFont(path.c_str(), 32);
            ASSERT_NE(f, nullptr);
            TTF_CloseFont(f);
        } else if (ext == ".ogg") {
            Mix_Chunk* c = loadSound(path.c_str());
            ASSERT_NE(c, nullptr) << "not playable as Ogg Vorbis";
            EXPECT_GT(c->alen, 0u);
            Mix_FreeChunk(c);
        } else {
            ADD_FAILURE() << "unexpected kind of file";
        }
    }
}

TEST_F(DataTree, BackgroundCoversTheScreenInDisplayFormat)
{
    ASSERT_DATA_FILE("pics/background.png");
    SDL_Surface* raw = loadPicture("pics/background.png");
    EXPECT_EQ(raw->w, SCREEN_WIDTH);
    EXPECT_EQ(raw->h, SCREEN_HEIGHT);
    // Every screen region is restored from it, so no part of it may be see-through.
    SDL_LockSurface(raw);
    int seeThrough = 0;
    for (int y = 0; y < raw->h; ++y)
        for (int x = 0; x < raw->w; ++x)
            seeThrough += pixelAt(raw, x, y).a < 255;
    SDL_UnlockSurface(raw);
    EXPECT_EQ(seeThrough, 0) << "pixels of the background that are not opaque";
    SDL_FreeSurface(raw);
}

TEST_F(DataTree, PictureSizesFitTheirPlacesOnScreen)
{
    struct Case {
        std::string path;
        int minW, minH, maxW, maxH;
    };
    std::vector<Case> cases = {
        {"pics/cover.png", 74, 74, 10000, 10000},
        {"pics/sound_high.png", 1, 1, 73, 73},
        {"pics/sound_medium.png", 1, 1, 73, 73},
        {"pics/sound_low.png", 1, 1, 73, 73},
        // Shown centred over the screen, and in the corner from (0,520) to the screen's edge.
        {"pics/rizirazavuz.png", 100, 80, SCREEN_WIDTH, SCREEN_HEIGHT},
        {"pics/bk_icon.png", 20, 20, 120, 80},
    };
    for (int set = 1; set <= 3; ++set)
        for (int n = 1; n <= 30; ++n)
            cases.push_back({facePath(set, n), 74, 74, 10000, 10000});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SDL_Surface* p = picture(c.path);
        if (!p)
            continue;
        EXPECT_GE(p->w, c.minW);
        EXPECT_GE(p->h, c.minH);
        EXPECT_LE(p->w, c.maxW);
        EXPECT_LE(p->h, c.maxH);
        SDL_FreeSurface(p);
    }
}

TEST_F(DataTree, ClockDigitsShareAHeightAndTheOneIsNarrowAsTheClockExpects)
{
    int widths[10] = {}, heights[10] = {};
    for (int d = 0; d < 10; ++d) {
        SDL_Surface* p = picture(std::string("pics/") + digitNames[d] + ".png");
        ASSERT_NE(p, nullptr);
        widths[d] = p->w;
        heights[d] = p->h;
        SDL_FreeSurface(p);
    }
    for (int d = 0; d < 10; ++d) {
        EXPECT_EQ(heights[d], heights[0]) << digitNames[d] << " is not as tall as zero";
        EXPECT_LE(heights[d], 100) << digitNames[d] << " overflows the clock's 100-pixel band";
        if (d != 1) {
            EXPECT_EQ(widths[d], widths[0]) << digitNames[d] << " is not as wide as zero";
        }
    }
    // The clock places digits assuming width(one) - 10 == (width(zero) - width(one)) / 2.
    EXPECT_EQ(widths[0], 3 * widths[1] - 20) << "zero " << widths[0] << " wide, one " << widths[1];
    EXPECT_LT(widths[1], widths[0]);
}

TEST_F(DataTree, ClockDigitsStandOutFromTheBackgroundBehindThem)
{
    ASSERT_DATA_FILE("pics/background.png");
    SDL_Surface* bg = loadDisplayPicture("pics/background.png");
    SDL_LockSurface(bg);
    for (int d = 0; d < 10; ++d) {
        SDL_Surface* p = picture(std::string("pics/") + digitNames[d] + ".png");
        ASSERT_NE(p, nullptr);
        // The ink is every nearly opaque pixel; its rows fix the band of background it covers.
        std::vector<Colour> px = pixelsOf(p);
        double r = 0, g = 0, b = 0;
        int ink = 0, top = p->h, bottom = -1;
        for (int y = 0; y < p->h; ++y) {
            for (int x = 0; x < p->w; ++x) {
                const Colour& c = px[std::size_t(y) * p->w + x];
                if (c.a < 240)
                    continue;
                r += c.r, g += c.g, b += c.b, ++ink;
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        ASSERT_GT(ink, 50) << digitNames[d] << " has almost no ink";
        const double inkLuminance = luminance(r / ink, g / ink, b / ink);
        double worst = 1e9;
        for (int y = 500 + top; y <= 500 + bottom && y < bg->h; ++y)
            for (int x = 400; x < 750; ++x) {
                const Colour c = pixelAt(bg, x, y);
                worst = std::min(worst, contrast(inkLuminance, luminance(c.r, c.g, c.b)));
            }
        EXPECT_GE(worst, 3.0) << digitNames[d] << " is hard to read on the clock's background";
        SDL_FreeSurface(p);
    }
    SDL_UnlockSurface(bg);
    SDL_FreeSurface(bg);
}

TEST_F(DataTree, BigLogoIsOpaqueBecauseTheGameDropsItsAlpha)
{
    SDL_Surface* p = picture("pics/rizirazavuz.png");
    ASSERT_NE(p, nullptr);
    int seeThrough = 0;
    for (const Colour& c : pixelsOf(p))
        seeThrough += c.a < 255;
    EXPECT_EQ(seeThrough, 0) << "transparent pixels would show as garbage after SDL_DisplayFormat";
    SDL_FreeSurface(p);
}

TEST_F(DataTree, VolumePicturesShowFewerWavesAsTheVolumeDrops)
{
    const char* const paths[3] = {"pics/sound_high.png", "pics/sound_medium.png", "pics/sound_low.png"};
    int drawn[3] = {};
    for (int i = 0; i < 3; ++i) {
        SDL_Surface* p = picture(paths[i]);
        ASSERT_NE(p, nullptr);
        for (const Colour& c : pixelsOf(p))
            drawn[i] += c.a >= 128;
        SDL_FreeSurface(p);
    }
    EXPECT_GT(drawn[2], 0) << "the low picture is empty: the player would lose the control";
    EXPECT_GT(drawn[0], drawn[1]) << "high should draw more waves than medium";
    EXPECT_GT(drawn[1], drawn[2]) << "medium should draw more than low";
}

TEST_F(DataTree, LabelsAndPanelTextKeepAContrastOfAtLeast4Point5)
{
    ASSERT_DATA_FILE("pics/background.png");
    SDL_Surface* bg = loadDisplayPicture("pics/background.png");
    ASSERT_EQ(bg->w, SCREEN_WIDTH);
    ASSERT_EQ(bg->h, SCREEN_HEIGHT);
    SDL_LockSurface(bg);
    for (const TextBox& box : textBoxes) {
        for (const LabelColour& colour : labelColours) {
            const double text = luminance(colour.r, colour.g, colour.b);
            double worst = 1e9;
            int worstX = -1, worstY = -1;
            for (int y = box.y0; y < box.y1; ++y) {
                for (int x = box.x0; x < box.x1; ++x) {
                    const Colour c = pixelAt(bg, x, y);
                    const double ratio = contrast(text, luminance(c.r, c.g, c.b));
                    if (ratio < worst)
                        worst = ratio, worstX = x, worstY = y;
                }
            }
            EXPECT_GE(worst, 4.5) << box.what << " in " << colour.name << ": contrast " << worst << " at ("
                                  << worstX << "," << worstY << ")";
        }
    }
    SDL_UnlockSurface(bg);
    SDL_FreeSurface(bg);
}

TEST_F(DataTree, FontIsTrueTypeCoversLatin1AndLabelsFitTheirPlaces)
{
    ASSERT_DATA_FILE("fonts/bluestone.ttf");
    // TrueType outlines (a 'glyf' table), not CFF: read the sfnt table directory.
    std::ifstream in("fonts/bluestone.ttf", std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 12u);
    const unsigned tables = unsigned(bytes[4]) << 8 | bytes[5];
    ASSERT_GE(bytes.size(), 12u + 16u * tables);
    std::set<std::string> tags;
    for (unsigned i = 0; i < tables; ++i)
        tags.insert(std::string(reinterpret_cast<const char*>(&bytes[12 + 16 * i]), 4));
    EXPECT_EQ(bytes[0] << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3], 0x00010000) << "not TrueType";
    EXPECT_TRUE(tags.count("glyf")) << "no glyf outlines";
    EXPECT_FALSE(tags.count("CFF ")) << "CFF outlines";

    struct Label {
        const char* text;
        int points;
        int boxWidth;
    };
    const Label labels[] = {{"Quit", 40, 160},  {"Start", 40, 160},  {"Stop", 40, 160},
                            {"Small", 32, 160}, {"Medium", 32, 160}, {"Large", 32, 160},
                            {"Help", 32, 160},  {"Select", 32, 160}, {"Prev", 32, 85},
                            {"Close", 32, 98},  {"Next", 32, 97},    {"Selected", 32, 178}};
    for (int points : {20, 32, 40}) {
        TTF_Font* font = loadFont("fonts/bluestone.ttf", points);
        ASSERT_NE(font, nullptr);
        for (Uint16 ch = 0x20; ch <= 0xFF; ++ch) {
            if (ch >= 0x7F && ch < 0xA0)
                continue;
            EXPECT_TRUE(TTF_GlyphIsProvided(font, ch)) << "no glyph for U+" << std::hex << ch;
        }
        // Labels are drawn inside 50-pixel-high places.
        EXPECT_LE(TTF_FontHeight(font), 52) << points << "pt";
        for (const Label& l : labels) {
            if (l.points != points)
                continue;
            int w = 0, h = 0;
            ASSERT_EQ(TTF_SizeText(font, l.text, &w, &h), 0);
            EXPECT_LE(w, l.boxWidth) << l.text << " at " << points << "pt is wider than its light place";
            EXPECT_LE(h, 52) << l.text;
        }
        TTF_CloseFont(font);
    }
}

TEST_F(DataTree, SoundsHaveTheirLengthsLevelsAndSoftEnds)
{
    struct Case {
        const char* name;
        double minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"flip-piece", 0.03, 0.15}, {"hit", 0.2, 0.8},      {"hit2", 0.2, 0.8},      {"hit3", 0.2, 0.8},
        {"miss", 0.15, 0.6},        {"miss2", 0.15, 0.6},   {"miss3", 0.15, 0.6},    {"tick", 0.01, 0.08},
        {"cheering", 1.5, 3.0},     {"click", 0.005, 0.06}, {"click2", 0.005, 0.06},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = decodeSound(c.name);
        ASSERT_FALSE(d.samples.empty());
        EXPECT_GE(d.seconds, c.minSeconds);
        EXPECT_LT(d.seconds, c.maxSeconds);
        double peak = 0;
        for (double s : d.samples)
            peak = std::max(peak, std::abs(s));
        const double peakDb = 20 * std::log10(std::max(peak, 1e-9));
        // How loud an effect sounds is its K-weighted level; the peak only has to leave headroom.
        EXPECT_LT(peakDb, -1.0) << "too loud";
        EXPECT_EQ(d.clipped, 0) << "clipped samples";
        // Fades: no step at either end, nothing loud in the first quarter millisecond, and
        // the last 5 ms have died away.
        const std::size_t n = d.samples.size();
        const std::size_t head = std::min<std::size_t>(6, n), tail = std::min<std::size_t>(110, n);
        double headPeak = 0, tailPeak = 0;
        for (std::size_t i = 0; i < head; ++i)
            headPeak = std::max(headPeak, std::abs(d.samples[i]));
        for (std::size_t i = n - tail; i < n; ++i)
            tailPeak = std::max(tailPeak, std::abs(d.samples[i]));
        EXPECT_LE(std::abs(d.samples.front()), 0.03) << "starts with a click";
        EXPECT_LE(std::abs(d.samples.back()), 0.03) << "ends with a click";
        EXPECT_LE(headPeak, 0.25 * peak) << "no fade-in";
        EXPECT_LE(tailPeak, 0.05 * peak) << "no fade-out";
    }
}

// The meter itself, on full-scale sines at the mixer's rate: flat near 1 kHz, cut in the bass
// and lifted by about 4 dB in the treble. Using the 48 kHz sections unchanged at 22050 Hz
// would put the shelf near 770 Hz and misread the 1 kHz tone by about 2 dB.
TEST(KWeighting, ReadsSinesAsTheLoudnessMetersDo)
{
    struct Case {
        double hertz, expectedDb; // a sine's mean square is -3.01 dB, plus the filter's gain
    };
    const Case cases[] = {{997, -3.01 + 0.69}, {40, -3.01 - 5.57}, {100, -3.01 - 1.13}, {8000, -3.01 + 4.04}};
    const double rate = 22050;
    for (const Case& c : cases) {
        // Two seconds, so the filters' start-up is lost in the average.
        std::vector<double> sine(std::size_t(2 * rate));
        for (std::size_t i = 0; i < sine.size(); ++i)
            sine[i] = std::sin(2 * M_PI * c.hertz * double(i) / rate);
        EXPECT_NEAR(kWeightedLevel(sine, rate), c.expectedDb, 0.1) << c.hertz << " Hz";
    }
}

TEST_F(DataTree, EachSoundPlaysAtItsGroupsLevelAndTheGroupsKeepTheirOrder)
{
    // Loudest and quietest effect of each group, to check that the groups do not overlap.
    std::vector<double> loudest, quietest;
    for (const SoundGroup& g : soundGroups) {
        double top = -1e9, bottom = 1e9;
        for (const char* name : g.effects) {
            SCOPED_TRACE(name);
            const Decoded d = decodeSound(name);
            ASSERT_FALSE(d.samples.empty());
            const double level = kWeightedLevel(d.samples, d.rate);
            EXPECT_NEAR(level, g.targetDb, 1.0) << name << " in the " << g.group << " group";
            top = std::max(top, level);
            bottom = std::min(bottom, level);
        }
        loudest.push_back(top);
        quietest.push_back(bottom);
    }
    for (std::size_t i = 1; i < loudest.size(); ++i)
        EXPECT_GT(quietest[i - 1], loudest[i])
            << "the quietest " << soundGroups[i - 1].group << " sound (" << quietest[i - 1]
            << " dB) is not above the loudest " << soundGroups[i].group << " sound (" << loudest[i] << " dB)";
}

TEST_F(DataTree, SoundsThatShareARoleAreNotCopiesOfEachOther)
{
    // The game picks one of each family at random; two near-identical files would make the
    // variety a pretence. Compared by waveform correlation over the shorter length.
    const std::vector<std::vector<const char*>> families = {
        {"click", "click2"}, {"hit", "hit2", "hit3"}, {"miss", "miss2", "miss3"}};
    for (const auto& family : families) {
        std::vector<Decoded> decoded;
        for (const char* name : family) {
            decoded.push_back(decodeSound(name));
            ASSERT_FALSE(decoded.back().samples.empty()) << name;
        }
        for (std::size_t i = 0; i < family.size(); ++i) {
            for (std::size_t j = i + 1; j < family.size(); ++j) {
                const auto& a = decoded[i].samples;
                const auto& b = decoded[j].samples;
                const std::size_t n = std::min(a.size(), b.size());
                double ab = 0, aa = 0, bb = 0;
                for (std::size_t k = 0; k < n; ++k)
                    ab += a[k] * b[k], aa += a[k] * a[k], bb += b[k] * b[k];
                const double correlation = ab / std::sqrt(std::max(aa * bb, 1e-12));
                EXPECT_LT(std::abs(correlation), 0.8) << family[i] << " and " << family[j] << " sound alike";
            }
        }
    }
}

TEST_F(DataTree, CardFacesAreRichPicturesAndNoTwoInASetLookAlike)
{
    SDL_Surface* coverPicture = picture("pics/cover.png");
    ASSERT_NE(coverPicture, nullptr);
    const Thumb cover = thumbnail(coverPicture);
    SDL_FreeSurface(coverPicture);
    for (int set = 1; set <= 3; ++set) {
        std::vector<Thumb> thumbs;
        for (int n = 1; n <= 30; ++n) {
            SCOPED_TRACE(facePath(set, n));
            SDL_Surface* p = picture(facePath(set, n));
            ASSERT_NE(p, nullptr);
            // Only the top-left 74 x 74 shows on a card.
            SDL_Rect shown{0, 0, 74, 74};
            SDL_Surface* card = SDL_CreateRGBSurface(SDL_SWSURFACE, 74, 74, 32, 0x00FF0000, 0x0000FF00,
                                                     0x000000FF, 0xFF000000);
            SDL_SetAlpha(p, 0, 255); // copy the alpha as it is
            SDL_BlitSurface(p, &shown, card, nullptr);
            SDL_FreeSurface(p);
            // An illustration, not a flat placeholder: many distinct colours.
            std::set<std::uint32_t> colours;
            for (const Colour& c : pixelsOf(card))
                if (c.a > 200)
                    colours.insert(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | std::uint32_t(c.b));
            EXPECT_GE(colours.size(), 400u) << "looks like a placeholder, not an illustration";
            thumbs.push_back(thumbnail(card));
            SDL_FreeSurface(card);
            EXPECT_GE(thumbDistance(thumbs.back(), cover), 40.0) << "too close to the card back";
        }
        for (int i = 0; i < 30; ++i)
            for (int j = i + 1; j < 30; ++j)
                EXPECT_GE(thumbDistance(thumbs[i], thumbs[j]), 8.0)
                    << facePath(set, i + 1) << " and " << facePath(set, j + 1) << " look alike";
    }
}

} // namespace
