// Writes the fixture data tree: PNG pictures of known colours, a font, WAV sounds.
#include "support/FixtureTree.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace fixture {
// Generates a complete game data folder under /tmp, with pictures whose colours tell a test which
// file, and for the background which pixel, it is looking at. The fixture colour functions serve
// both the generator and tests that compare pixels. Pictures are held as packed RGBA words, turned
// into PNG bytes by writePng and stored through writeFile, which also takes the generated sounds
// and the copied font. The constructor fills the folder, remove and replace then damage single
// files, and the destructor deletes it all.
Rgb backgroundPixel(int x, int y)
{
    // Blue tells the 256-pixel blocks apart, so no two pixels of the 800 by 600 background share a
    // colour: (300, 10) gives 44, 10, 140.
    return Rgb{static_cast<std::uint8_t>(x % 256), static_cast<std::uint8_t>(y % 256),
               static_cast<std::uint8_t>(100 + (x / 256) * 40 + (y / 256) * 10)};
}
Rgb coverColour() { return Rgb{10, 20, 30}; }
Rgb faceColour(int set, int face)
{
    // Sets count from 0 here and faces from 1 to 30, which keeps the channels within a byte: set
    // 2, face 30 is 160, 240, 10.
    return Rgb{static_cast<std::uint8_t>(40 + 60 * set), static_cast<std::uint8_t>(8 * face),
               static_cast<std::uint8_t>(250 - 8 * face)};
}
Rgb outsideCardColour() { return Rgb{255, 0, 255}; }
Rgb digitColour(int digit) { return Rgb{static_cast<std::uint8_t>(20 * digit), 200, 5}; }
Rgb volumeColour(int level)
{
    // Level 0 is high, 1 medium and 2 low; the index is not checked, so other values are not
    // allowed.
    static const Rgb colours[3] = {{220, 30, 30}, {30, 220, 30}, {30, 30, 220}};
    return colours[level];
}
Rgb bigLogoColour() { return Rgb{0, 128, 255}; }
Rgb iconColour() { return Rgb{255, 255, 0}; }
} // namespace fixture

namespace {

std::uint32_t pack(Rgb c, std::uint8_t a = 255)
{
    // Red sits in the top byte and alpha in the lowest, the order writePng relies on: 10, 20, 30
    // opaque becomes 0x0A141EFF.
    return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | a;
}

void putBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xff));
}

void putChunk(std::string& out, const char* type, const std::string& data)
{
    // The length counts the data alone, while the checksum covers the four type letters and the
    // data.
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    putBigEndian(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                       static_cast<uInt>(body.size()))));
}

Picture cardPicture(Rgb card)
{
    // The card fills the top left 74 by 74 pixels; what lies beyond keeps a marker colour that
    // shows up if too much of the picture is drawn.
    Picture p = solidPicture(fixture::PICTURE_SIDE, fixture::PICTURE_SIDE, fixture::outsideCardColour());
    for (int y = 0; y < 74; ++y)
        for (int x = 0; x < 74; ++x)
            p.rgba[static_cast<std::size_t>(y * p.width + x)] = pack(card);
    return p;
}

const char* const digitNames[10] = {"zero", "one", "two",   "three", "four",
                                    "five", "six", "seven", "eight", "nine"};

} // namespace

Picture solidPicture(int width, int height, Rgb colour, bool alpha)
{
    Picture p;
    p.width = width;
    p.height = height;
    p.alpha = alpha;
    p.rgba.assign(static_cast<std::size_t>(width * height), pack(colour));
    return p;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    // An output stream does not create folders, so they must exist before it opens. A failed open
    // also ends in the throw below.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path)
{
    // A file that cannot be opened gives an empty string, not an exception.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writePng(const std::string& path, const Picture& picture)
{
    const int channels = picture.alpha ? 4 : 3;
    std::string raw;
    for (int y = 0; y < picture.height; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t v = picture.rgba[static_cast<std::size_t>(y * picture.width + x)];
            // Takes bytes from the top down, so with three channels the alpha byte is left out.
            for (int c = 0; c < channels; ++c)
                raw.push_back(static_cast<char>((v >> (24 - 8 * c)) & 0xff));
        }
    }
    // compressBound gives the worst case; compress2 then stores the real size in packedSize, and
    // the resize cuts off the unused tail.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(&packed[0]), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 6);
    packed.resize(packedSize);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putBigEndian(header, static_cast<std::uint32_t>(picture.width));
    putBigEndian(header, static_cast<std::uint32_t>(picture.height));
    // Eight bits per channel, then colour type 6 with alpha or 2 without; the braces make this
    // five single characters.
    header += std::string{8, static_cast<char>(picture.alpha ? 6 : 2), 0, 0, 0};
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", "");
    writeFile(path, png);
}

void writeSolidPictures(const std::string& folder, int count, int side,
                        const std::function<Rgb(int)>& colourOf)
{
    for (int i = 0; i < count; ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "/p%02d.png", i);
        writePng(folder + file, solidPicture(side, side, colourOf(i)));
    }
}

void writeWav(const std::string& path, int milliseconds, int frequency)
{
    const int rate = 22050;
    const int samples = rate * milliseconds / 1000;
    std::string data;
    for (int i = 0; i < samples; ++i) {
        // The division counts half periods and its parity picks the sign: at 500 Hz samples 0 to
        // 22 are low and sample 23 is the first high one.
        const int v = ((i * frequency * 2 / rate) % 2) ? 3000 : -3000;
        data.push_back(static_cast<char>(v & 0xff));
        data.push_back(static_cast<char>((v >> 8) & 0xff));
    }
    std::string wav = "RIFF";
    auto put32 = [&wav](std::uint32_t v) {
        for (int s = 0; s < 32; s += 8)
            wav.push_back(static_cast<char>((v >> s) & 0xff));
    };
    auto put16 = [&wav](std::uint16_t v) {
        wav.push_back(static_cast<char>(v & 0xff));
        wav.push_back(static_cast<char>(v >> 8));
    };
    // This size counts what follows it: 4 bytes of WAVE, 24 of format chunk, 8 of data chunk
    // header, then the samples.
    put32(static_cast<std::uint32_t>(36 + data.size()));
    wav += "WAVEfmt ";
    put32(16);
    // Uncompressed samples, one channel; each is 16 bits, hence two bytes per sample and rate * 2
    // bytes per second.
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    wav += "data";
    put32(static_cast<std::uint32_t>(data.size()));
    wav += data;
    writeFile(path, wav);
}

const std::vector<std::string>& dataFiles()
{
    // Built on the first call and kept, so the returned reference stays valid. Its pictures and
    // font follow the load order the start-up tests expect.
    static const std::vector<std::string> files = [] {
        std::vector<std::string> f = {"pics/rizirazavuz.png", "pics/bk_icon.png", "pics/sound_high.png",
                                      "pics/background.png", "fonts/bluestone.ttf"};
        for (const char* s : {"flip-piece", "hit", "hit2", "hit3", "miss", "miss2", "miss3", "tick",
                              "cheering", "click", "click2"})
            f.push_back(std::string("sounds/") + s + ".ogg");
        for (int d : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0})
            f.push_back(std::string("pics/") + digitNames[d] + ".png");
        f.push_back("pics/cover.png");
        // The face number is the outer loop: face 1 of all three sets comes before face 2 of any.
        for (int n = 1; n <= 30; ++n)
            for (int k = 1; k <= 3; ++k)
                f.push_back("pics/set" + std::to_string(k) + "/" + std::to_string(n) + ".png");
        f.push_back("pics/sound_medium.png");
        f.push_back("pics/sound_low.png");
        return f;
    }();
    return files;
}

FixtureTree::FixtureTree()
{
    // mkdtemp writes the unique name over the X characters, so this has to be a writable array.
    char pattern[] = "/tmp/pairvane-fixture-XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("mkdtemp failed");
    root_ = pattern;

    Picture bg = solidPicture(800, 600, Rgb{0, 0, 0});
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            bg.rgba[static_cast<std::size_t>(y * 800 + x)] = pack(fixture::backgroundPixel(x, y));
    writePng(path("pics/background.png"), bg);

    // The order must match the levels used by VOLUME_SIZES and volumeColour.
    const char* volumeFiles[3] = {"pics/sound_high.png", "pics/sound_medium.png", "pics/sound_low.png"};
    for (int level = 0; level < 3; ++level)
        writePng(path(volumeFiles[level]),
                 solidPicture(fixture::VOLUME_SIZES[level][0], fixture::VOLUME_SIZES[level][1],
                              fixture::volumeColour(level), true));
    writePng(path("pics/rizirazavuz.png"),
             solidPicture(fixture::BIG_LOGO_W, fixture::BIG_LOGO_H, fixture::bigLogoColour()));
    writePng(path("pics/bk_icon.png"),
             solidPicture(fixture::ICON_W, fixture::ICON_H, fixture::iconColour(), true));
    for (int d = 0; d < 10; ++d)
        writePng(path(std::string("pics/") + digitNames[d] + ".png"),
                 solidPicture(d == 1 ? fixture::ONE_WIDTH : fixture::ZERO_WIDTH, fixture::DIGIT_HEIGHT,
                              fixture::digitColour(d), true));
    writePng(path("pics/cover.png"), cardPicture(fixture::coverColour()));
    // Folders count from 1 but colours from 0, so pics/set3/30.png gets faceColour(2, 30).
    for (int k = 0; k < 3; ++k)
        for (int n = 1; n <= 30; ++n)
            writePng(path("pics/set" + std::to_string(k + 1) + "/" + std::to_string(n) + ".png"),
                     cardPicture(fixture::faceColour(k, n)));

    writeFile(path("fonts/bluestone.ttf"), readFile(PAIRVANE_TEST_FONT));

    int frequency = 300;
    // The contents are WAV despite the .ogg names. Each sound has its own pitch, from 340 Hz for
    // the first to 740 Hz for the last.
    for (const char* s : {"flip-piece", "hit", "hit2", "hit3", "miss", "miss2", "miss3", "tick", "cheering",
                          "click", "click2"})
        writeWav(path(std::string("sounds/") + s + ".ogg"), 1500, frequency += 40);
}

FixtureTree::~FixtureTree() { removeTree(root_); }

// Removing a file that is already gone is not an error, so a mistyped name passes silently.
void FixtureTree::remove(const std::string& relative) const { fs::remove(path(relative)); }

void FixtureTree::replace(const std::string& relative, const std::string& bytes) const
{
    writeFile(path(relative), bytes);
}

std::string copyTreeToTemp(const std::string& source)
{
    char pattern[] = "/tmp/pairvane-copy-XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("mkdtemp failed");
    // The target already exists, so the contents of source land directly in it, without an extra
    // folder level. The caller has to delete the copy, for which removeTree serves.
    fs::copy(source, pattern, fs::copy_options::recursive);
    return pattern;
}

void removeTree(const std::string& root)
{
    // The error code overload reports failures without a filesystem exception, which matters
    // because the destructor calls this.
    std::error_code ignored;
    if (!root.empty())
        fs::remove_all(root, ignored);
}
