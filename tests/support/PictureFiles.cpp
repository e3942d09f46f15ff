// Picture files written byte by byte (PNG rows through zlib, TIFF directories, GIF codes, BMP
// rows, WebP bits) and JPEGs through libjpeg, for the decoding tests.
#include "support/PictureFiles.h"

#include "support/JpegFiles.h"

#include <zlib.h>

#include <stdexcept>

namespace {

// Writes the low 16 bits of v: 0x0112 becomes 12 01, or 01 12 when big. Built from shifts, so the
// machine's own byte order plays no part.
void put16(std::string& out, std::uint32_t v, bool big = false)
{
    if (big) {
        out.push_back(static_cast<char>(v >> 8 & 0xFF));
        out.push_back(static_cast<char>(v & 0xFF));
    } else {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8 & 0xFF));
    }
}

void put32(std::string& out, std::uint32_t v, bool big = false)
{
    if (big) {
        put16(out, v >> 16, true);
        put16(out, v & 0xFFFF, true);
    } else {
        put16(out, v & 0xFFFF);
        put16(out, v >> 16);
    }
}

// The length counts the data alone, while the checksum covers the type and the data. Both are
// big-endian, as everywhere in PNG.
void putPngChunk(std::string& out, const char* type, const std::string& data)
{
    put32(out, static_cast<std::uint32_t>(data.size()), true);
    const std::string body = std::string(type, 4) + data;
    out += body;
    put32(out,
          static_cast<std::uint32_t>(
              crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))),
          true);
}

// zlib's stream, fed piece by piece.
class Deflater {
public:
    explicit Deflater(int level) { deflateInit(&stream_, level); }
    ~Deflater() { deflateEnd(&stream_); }
    // May be called any number of times, with `last` set on the final call only; packed() is a
    // complete stream only after that.
    void add(const std::string& bytes, bool last = false)
    {
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        stream_.avail_in = static_cast<uInt>(bytes.size());
        char buffer[65536];
        // A completely filled buffer means deflate may hold more output, so it is called again
        // until some room is left over.
        do {
            stream_.next_out = reinterpret_cast<Bytef*>(buffer);
            stream_.avail_out = sizeof buffer;
            deflate(&stream_, last ? Z_FINISH : Z_NO_FLUSH);
            packed_.append(buffer, sizeof buffer - stream_.avail_out);
        } while (stream_.avail_out == 0 || (last && stream_.avail_in > 0));
    }
    const std::string& packed() const { return packed_; }

private:
    z_stream stream_{};
    std::string packed_;
};

// Grey, RGB, grey with alpha and RGB with alpha. Palette pictures (type 3) are refused, as
// pngBytes writes no palette.
int channelsOf(int colourType)
{
    switch (colourType) {
    case 0: return 1;
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: throw std::invalid_argument("no such PNG colour type here");
    }
}

// LSB first, as WebP and GIF pack their bits.
class BitWriter {
public:
    // New bits go above those still pending, and whole bytes leave from the bottom. Putting 4, 0
    // and 6 at 3 bits each gives 0x184: the byte 0x84 is written and one bit, a 1, stays pending.
    // Bits of `value` beyond `bits` are cut off.
    void put(std::uint32_t value, int bits)
    {
        pending_ |= (static_cast<std::uint64_t>(value) & ((1ull << bits) - 1)) << count_;
        count_ += bits;
        for (; count_ >= 8; count_ -= 8, pending_ >>= 8)
            bytes_.push_back(static_cast<char>(pending_ & 0xFF));
    }
    // Fills the last byte up with zero bits. With nothing pending, a second call returns the same
    // bytes, which webpBytes relies on.
    std::string& bytes()
    {
        if (count_ > 0) {
            bytes_.push_back(static_cast<char>(pending_ & 0xFF));
            pending_ = 0;
            count_ = 0;
        }
        return bytes_;
    }

private:
    std::string bytes_;
    std::uint64_t pending_ = 0;
    int count_ = 0;
};

} // namespace

std::string pngBytes(int width, int height, int colourType, int depth,
                     const std::function<std::uint16_t(int, int, int)>& sample)
{
    const int channels = channelsOf(colourType);
    const std::size_t rowBits = static_cast<std::size_t>(width) * channels * depth;
    Deflater packer(1);
    // The leading byte is the row's filter type, left at 0 for none. The samples are rounded up to
    // whole bytes: 3 grey pixels of 4 bits make 12 bits, so 2 bytes.
    std::string row(1 + (rowBits + 7) / 8, '\0');
    for (int y = 0; y < height; ++y) {
        // Samples below 16 bits are ORed in, so the bits of the previous row must be gone first.
        std::fill(row.begin(), row.end(), '\0');
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                const std::uint16_t v = sample(x, y, c);
                // Samples fill a byte from its high bits down. At depth 4 in grey, pixel 0 is
                // shifted by 4 and pixel 1 by 0, both in the first byte after the filter type. The
                // value must fit in `depth` bits or it spills into its neighbour.
                const std::size_t bit = (static_cast<std::size_t>(x) * channels + c) * depth;
                char* at = &row[1 + bit / 8];
                if (depth == 16) {
                    at[0] = static_cast<char>(v >> 8);
                    at[1] = static_cast<char>(v & 0xFF);
                } else {
                    *at = static_cast<char>(*at | v << (8 - depth - bit % 8));
                }
            }
        packer.add(row);
    }
    // Ends the zlib stream; it has to happen before packed() goes into the IDAT chunk.
    packer.add("", true);
    std::string header;
    put32(header, static_cast<std::uint32_t>(width), true);
    put32(header, static_cast<std::uint32_t>(height), true);
    header += std::string{static_cast<char>(depth), static_cast<char>(colourType), 0, 0, 0};
    std::string png("\x89PNG\r\n\x1a\n", 8);
    putPngChunk(png, "IHDR", header);
    putPngChunk(png, "IDAT", packer.packed());
    putPngChunk(png, "IEND", "");
    return png;
}

// The header announces 8-bit RGB at the size asked for and the checksums are right, but the 200
// bytes of IDAT are no zlib stream. The file has 257 bytes whatever size it claims.
std::string pngHeaderOnly(std::uint32_t width, std::uint32_t height)
{
    std::string header;
    put32(header, width, true);
    put32(header, height, true);
    // The length is given because the literal contains zero bytes, at which the string would
    // otherwise end.
    header += std::string("\x08\x02\0\0\0", 5);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    putPngChunk(png, "IHDR", header);
    putPngChunk(png, "IDAT", std::string(200, '\x55'));
    putPngChunk(png, "IEND", "");
    return png;
}

std::vector<TiffEntry> tiffEntries(std::uint32_t width, std::uint32_t height, int samples, int depth,
                                   int compression)
{
    // Each entry is tag, type and value, where type 4 is a 32-bit number and type 3 a 16-bit one.
    // Where the strip lies and how long it is are left to tiffBytes, and `compression` must
    // describe how the caller packed the strip.
    std::vector<TiffEntry> entries = {
        {256, 4, width},
        {257, 4, height},
        {258, 3, static_cast<std::uint32_t>(depth)},
        {259, 3, static_cast<std::uint32_t>(compression)},
        {262, 3, samples >= 3 ? 2u : 1u}, // RGB, or grey with black at 0
        {277, 3, static_cast<std::uint32_t>(samples)},
        {278, 4, height}, // one strip
        {284, 3, 1},      // samples of a pixel together
    };
    if (samples == 2 || samples == 4)
        entries.push_back({338, 3, 2}); // the last sample is alpha, not premultiplied
    return entries;
}

std::string tiffBytes(const std::vector<TiffEntry>& entries, const std::string& strip)
{
    std::vector<TiffEntry> all = entries;
    // The strip follows the 8-byte header, the 2-byte count, 12 bytes an entry and the 4-byte end
    // of the directory. The + 2 stands for the two entries added just below: 8 entries given put
    // the strip at 8 + 2 + 120 + 4 = 134.
    const std::uint32_t stripAt = static_cast<std::uint32_t>(8 + 2 + (all.size() + 2) * 12 + 4);
    all.push_back({273, 4, stripAt});
    all.push_back({279, 4, static_cast<std::uint32_t>(strip.size())});
    std::string tiff("II*\0", 4);
    put32(tiff, 8);
    put16(tiff, static_cast<std::uint32_t>(all.size()));
    for (const TiffEntry& e : all) {
        put16(tiff, e.tag);
        put16(tiff, e.type);
        put32(tiff, 1);
        // The value field always has four bytes; in little-endian order a 16-bit value takes the
        // first two and the rest is padding.
        if (e.type == 3) {
            put16(tiff, e.value);
            put16(tiff, 0);
        } else {
            put32(tiff, e.value);
        }
    }
    put32(tiff, 0);
    return tiff + strip;
}

std::string deflated(const std::string& bytes)
{
    Deflater packer(6);
    packer.add(bytes, true);
    return packer.packed();
}

// Feeds the zeros in pieces of 1 MiB, so the unpacked data is never in memory as a whole. The
// comparison is strict, so the final call gets what remains: 2.5 MiB go in as two full pieces and
// a half, and exactly 1 MiB as the last piece alone.
std::string deflatedZeros(std::uint64_t count)
{
    Deflater packer(1);
    const std::string zeros(1 << 20, '\0');
    for (; count > zeros.size(); count -= zeros.size())
        packer.add(zeros);
    packer.add(zeros.substr(0, count), true);
    return packer.packed();
}

namespace {

// Wraps finished LZW codes into a GIF of one frame. Colour 0 is the one given; colour 1 is black
// and unused, as the callers write only runs of colour 0.
std::string gifOf(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                  const std::string& codes)
{
    std::string gif = "GIF89a";
    put16(gif, static_cast<std::uint32_t>(width));
    put16(gif, static_cast<std::uint32_t>(height));
    gif += std::string{'\x80', 0, 0}; // a table of two colours
    gif += std::string{static_cast<char>(r), static_cast<char>(g), static_cast<char>(b), 0, 0, 0};
    gif.push_back(0x2C);
    put32(gif, 0);
    put16(gif, static_cast<std::uint32_t>(width));
    put16(gif, static_cast<std::uint32_t>(height));
    gif.push_back(0);
    gif.push_back(2); // codes start at 3 bits: 0..3 colours, 4 clear, 5 end
    // GIF stores the codes in blocks of at most 255 bytes, each after its length: 600 bytes become
    // 255, 255 and 90. The zero byte after the loop ends the list.
    for (std::size_t at = 0; at < codes.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, codes.size() - at);
        gif.push_back(static_cast<char>(n));
        gif.append(codes, at, n);
    }
    gif.push_back(0);
    gif.push_back(0x3B);
    return gif;
}

} // namespace

std::string gifBytes(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // The decoder's bookkeeping, mirrored: after a clear, code 6 onwards each stand for the run
    // one pixel longer than the code before; the code size grows as the table fills.
    BitWriter codes;
    std::uint64_t left = static_cast<std::uint64_t>(width) * height;
    int size = 3;
    // Ten pixels make runs of 1, 2, 3 and 4: clear, then codes 0, 6, 7 and 8. After code 7 `next`
    // reaches 8, so code 8 is written with 4 bits. When `next` reaches 4096 with pixels left, the
    // outer loop clears the table and starts over.
    while (left > 0) {
        codes.put(4, size); // at the size the full table has reached
        size = 3;
        std::uint32_t next = 6;
        std::uint32_t sizeLimit = 8;
        codes.put(0, size); // a run of one
        --left;
        for (std::uint64_t run = 2; left > 0 && next < 4096; ++run) {
            // The last run may be shorter than the table allows; it then uses the earlier code for
            // its length, so 2 pixels are code 6 and a single one is colour 0.
            const std::uint64_t taken = std::min<std::uint64_t>(run, left);
            // A code not yet in the table is the last run and its first pixel once more.
            codes.put(taken == 1 ? 0 : static_cast<std::uint32_t>(4 + taken), size);
            left -= taken;
            // Growth stops at 12 bits, the longest code GIF allows.
            if (++next >= sizeLimit && sizeLimit < 4096) {
                sizeLimit *= 2;
                ++size;
            }
        }
    }
    codes.put(5, size);
    return gifOf(width, height, r, g, b, codes.bytes());
}

// Clears the table before every second pixel. It never holds more than one new entry, so all codes
// stay at 3 bits, and two pixels cost three codes, 9 bits.
std::string gifOfClears(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    BitWriter codes;
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * height;
    for (std::uint64_t i = 0; i < pixels; ++i) {
        if (i % 2 == 0)
            codes.put(4, 3);
        codes.put(0, 3);
    }
    codes.put(5, 3);
    return gifOf(width, height, r, g, b, codes.bytes());
}

std::string bmpBytes(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // One bit a pixel, with rows padded to 4 bytes: a width of 33 needs 8 bytes.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) + 31) / 32 * 4;
    const std::uint32_t dataBytes = rowBytes * static_cast<std::uint32_t>(height);
    std::string bmp = "BM";
    // The pixels start at 62: 14 bytes of file header, 40 of picture header and 8 for two colours.
    put32(bmp, 62 + dataBytes);
    put32(bmp, 0);
    put32(bmp, 62);
    put32(bmp, 40);
    put32(bmp, static_cast<std::uint32_t>(width));
    put32(bmp, static_cast<std::uint32_t>(height));
    put16(bmp, 1);
    put16(bmp, 1);
    put32(bmp, 0);
    put32(bmp, dataBytes);
    put32(bmp, 2835);
    put32(bmp, 2835);
    put32(bmp, 2);
    put32(bmp, 0);
    // Colours are stored blue first. All pixel bits are 0, so the whole picture shows this first
    // entry.
    bmp += std::string{static_cast<char>(b), static_cast<char>(g), static_cast<char>(r), 0, 0, 0, 0, 0};
    return bmp + std::string(dataBytes, '\0');
}

std::string webpBytes(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    BitWriter bits;
    bits.put(0x2F, 8);
    // Sizes are stored less one in 14 bits, so width and height must be 1 to 16384.
    bits.put(static_cast<std::uint32_t>(width - 1), 14);
    bits.put(static_cast<std::uint32_t>(height - 1), 14);
    bits.put(0, 1); // no alpha
    bits.put(0, 3); // version
    bits.put(0, 1); // no transform
    bits.put(0, 1); // no colour cache
    bits.put(0, 1); // one group of codes for the whole picture
    // Green, red, blue, alpha and distance: each a simple code of one 8-bit symbol.
    for (std::uint32_t symbol : {std::uint32_t{g}, std::uint32_t{r}, std::uint32_t{b}, 255u, 0u}) {
        bits.put(1, 1);
        bits.put(0, 1);
        bits.put(1, 1);
        bits.put(symbol, 8);
    }
    std::string data = bits.bytes();
    // RIFF chunks are padded to an even length. The 98 bits written make 13 bytes, padded to 14;
    // the RIFF size counts the padding, 4 + 8 + 14 = 26, while the chunk's own size stays 13.
    if (data.size() % 2)
        data.push_back(0);
    std::string webp = "RIFF";
    put32(webp, static_cast<std::uint32_t>(4 + 8 + data.size()));
    webp += "WEBPVP8L";
    put32(webp, static_cast<std::uint32_t>(bits.bytes().size()));
    return webp + data;
}

std::string cmykJpegBytes(int width, int height, const std::function<std::uint32_t(int, int)>& cmyk,
                          bool adobeMarker)
{
    JpegEncoding encoding;
    encoding.quality = 95;
    encoding.cmyk = true;
    encoding.adobeMarker = adobeMarker;
    return encodeJpeg(width, height, encoding, [&](int x, int y, unsigned char* out) {
        const std::uint32_t ink = cmyk(x, y);
        for (int c = 0; c < 4; ++c) {
            // Cyan is in the top byte and black in the lowest: 0xFF000080 gives 255, 0, 0, 128, or
            // 0, 255, 255, 127 when the marker announces inverted samples.
            const unsigned amount = ink >> (24 - 8 * c) & 0xFF;
            out[c] = static_cast<unsigned char>(adobeMarker ? 255 - amount : amount);
        }
    });
}

// Lets libjpeg write its progressive scans, then repeats the last one until there are `scans` of
// them. If libjpeg wrote 10 and 100 are asked for, 90 copies are added; if it already wrote
// enough, none are.
std::string jpegOfScans(int width, int height, int scans)
{
    JpegEncoding encoding;
    encoding.quality = 75; // libjpeg's own default
    encoding.progressive = true;
    int written = 0;
    const std::string jpeg = encodeJpeg(
        width, height, encoding,
        [](int x, int y, unsigned char* out) {
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<unsigned char>((x * 7 + y * 3 + c * 50) & 0xFF);
        },
        &written);
    // The last scan runs from its SOS marker to the EOI marker that ends the file.
    const std::size_t lastScan = jpeg.rfind("\xFF\xDA");
    // The two bytes of the EOI marker are left off here and put back after the copies, since a
    // decoder stops reading at that marker.
    const std::size_t end = jpeg.size() - 2;
    std::string repeated = jpeg.substr(0, end);
    for (int i = written; i < scans; ++i)
        repeated.append(jpeg, lastScan, end - lastScan);
    return repeated + "\xFF\xD9";
}
