// A small data tree of known pictures, a font and short sounds, written into a temporary
// directory so in-process and subprocess tests can check pixels they can predict.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// The fixture's pictures, as functions of their pixel, so tests can predict every pixel.
namespace fixture {
constexpr int PICTURE_SIDE = 80; // faces and cover are larger than a card: only 74 x 74 show
constexpr int ZERO_WIDTH = 40;
constexpr int ONE_WIDTH = 20;
constexpr int DIGIT_HEIGHT = 60;
constexpr int BIG_LOGO_W = 401, BIG_LOGO_H = 301;
constexpr int ICON_W = 120, ICON_H = 80;
constexpr int VOLUME_SIZES[3][2] = {{60, 50}, {50, 40}, {40, 30}}; // high, medium, low

Rgb backgroundPixel(int x, int y);
Rgb coverColour();
Rgb faceColour(int set, int face); // set 0..2, face 1..30
Rgb outsideCardColour();           // the part of a face or cover picture beyond 74 x 74
Rgb digitColour(int digit);
Rgb volumeColour(int level); // 0 high, 1 medium, 2 low
Rgb bigLogoColour();
Rgb iconColour();
} // namespace fixture

struct Picture {
    int width = 0, height = 0;
    bool alpha = false;
    std::vector<std::uint32_t> rgba; // 0xRRGGBBAA, row by row
};

Picture solidPicture(int width, int height, Rgb colour, bool alpha = false);
void writePng(const std::string& path, const Picture& picture);
// A set's pictures: p00.png, p01.png... in `folder`, each `side` pixels square and of one
// colour, picture i of colourOf(i).
void writeSolidPictures(const std::string& folder, int count, int side,
                        const std::function<Rgb(int)>& colourOf);
void writeWav(const std::string& path, int milliseconds, int frequency);
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

// The 119 files in the order the game loads them (the background and the volume and logo
// pictures first, as the engine loads them).
const std::vector<std::string>& dataFiles();

class FixtureTree {
public:
    // Writes the whole tree into a fresh temporary directory.
    FixtureTree();
    ~FixtureTree();
    FixtureTree(const FixtureTree&) = delete;
    FixtureTree& operator=(const FixtureTree&) = delete;

    const std::string& root() const { return root_; }
    std::string path(const std::string& relative) const { return root_ + "/" + relative; }
    void remove(const std::string& relative) const;
    void replace(const std::string& relative, const std::string& bytes) const;

private:
    std::string root_;
};

// Copies a whole directory tree (for instance the real data) into a fresh temporary one.
std::string copyTreeToTemp(const std::string& source);
void removeTree(const std::string& root);
