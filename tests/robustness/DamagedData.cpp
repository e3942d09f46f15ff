// Damaged copies of data files, and the formats' own rules for what survives a cut.
#include "robustness/DamagedData.h"

#include "robustness/ChildRuns.h"
#include "support/FixtureTree.h"

#include <filesystem>
#include <random>
#include <vector>

namespace {

// Damages one file of a tree and works out from bytes alone what the remains are good for. damage
// rewrites or removes the file and returns what is left, which vorbisSurvivesCut can judge without
// reading it again; endsWithTheLoaderLine checks a child's standard error against the kind of
// damage. Random bytes come from mt19937, whose sequence the C++ standard fixes, so a seed gives
// the same damage on any platform.
std::string randomBytes(std::size_t size, std::uint32_t seed)
{
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

} // namespace

const char* nameOf(Damage damage)
{
    switch (damage) {
    case Damage::Missing: return "Missing";
    case Damage::Empty: return "Empty";
    case Damage::CutInHalf: return "CutInHalf";
    case Damage::RandomBytes: return "RandomBytes";
    }
    return "?";
}

// GoogleTest finds this through the argument's type, so it has to stay in the namespace of Damage.
void PrintTo(Damage damage, std::ostream* os) { *os << nameOf(damage); }

std::string damage(const std::string& root, const std::string& relative, Damage how, std::uint32_t seed)
{
    const std::string path = root + "/" + relative;
    const std::string whole = readFile(path);
    std::string left;
    switch (how) {
    case Damage::Missing: std::filesystem::remove(path); return left;
    case Damage::Empty: break;
    case Damage::CutInHalf: left = whole.substr(0, whole.size() / 2); break;
    case Damage::RandomBytes: left = randomBytes(whole.size(), seed); break;
    }
    writeFile(path, left);
    return left;
}

bool isSound(const std::string& relative) { return relative.rfind("sounds/", 0) == 0; }

bool isPng(const std::string& relative)
{
    // The size is tested first so that size() - 4 cannot wrap round for a short name.
    return relative.size() > 4 && relative.compare(relative.size() - 4, 4, ".png") == 0;
}

// Walks the Ogg pages: 27 fixed bytes, a table of lacing values whose length is in byte 26, then a
// body as long as their sum. A packet of 600 bytes is laced 255, 255, 90 and counts once, at the
// 90. Vorbis starts its sound on a fresh page, so the page that completes the third packet ends
// the headers.
std::size_t vorbisHeadersEnd(const std::string& bytes)
{
    std::size_t at = 0;
    int packets = 0;
    while (at + 27 <= bytes.size() && bytes.compare(at, 4, "OggS") == 0) {
        const std::size_t segments = static_cast<unsigned char>(bytes[at + 26]);
        if (at + 27 + segments > bytes.size())
            return 0;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) {
            const unsigned lacing = static_cast<unsigned char>(bytes[at + 27 + i]);
            body += lacing;
            packets += lacing < 255; // a lacing value below 255 ends a packet
        }
        at += 27 + segments + body;
        // A body that ends exactly where the bytes do still counts as whole.
        if (at > bytes.size())
            return 0;
        if (packets >= 3)
            return at;
    }
    return 0;
}

bool vorbisSurvivesCut(const std::string& left) { return vorbisHeadersEnd(left) != 0; }

// Length, type and checksum add 12 bytes to each chunk's data, so a 13-byte IHDR leads from 8 to
// 33. Image data may be split over several IDAT chunks: the last one decides, and without one the
// result is 0.
std::size_t pngImageDataEnd(const std::string& bytes)
{
    std::size_t at = 8, end = 0;
    while (at + 8 <= bytes.size()) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const std::size_t length = (std::size_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
        if (bytes.compare(at + 4, 4, "IDAT") == 0)
            end = at + 12 + length;
        at += 12 + length;
    }
    return end;
}

// A cut picture is cut inside its image data: libpng reports the damage with a line of its
// own ("libpng error: ...") before the loader gives up, and only then.
::testing::AssertionResult endsWithTheLoaderLine(const std::string& err, const std::string& relative,
                                                 Damage how)
{
    const std::vector<std::string> all = lines(err);
    // lines keeps the newlines, so a loader line that lacks its own fails here too.
    if (all.empty() || all.back() != unableToLoad(relative))
        return ::testing::AssertionFailure() << "the last line is not the loader's: " << err;
    const bool libraryLineExpected = how == Damage::CutInHalf && isPng(relative);
    const std::size_t expectedLines = libraryLineExpected ? 2 : 1;
    if (all.size() != expectedLines)
        return ::testing::AssertionFailure() << "expected " << expectedLines << " line(s): " << err;
    if (libraryLineExpected && all.front().rfind("libpng error: ", 0) != 0)
        return ::testing::AssertionFailure() << "the line before the loader's is not libpng's: " << err;
    return ::testing::AssertionSuccess();
}
