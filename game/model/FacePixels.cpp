// Pixel work for the faces of own sets: scaling, turning and laying on the card tile.
#include "game/model/FacePixels.h"

#include <algorithm>
#include <cmath>

namespace {

// The tile's look, matched to the built-in faces.
constexpr int TILE_RADIUS = 8;
constexpr int TILE_EDGE_WIDTH = 2;
constexpr std::uint8_t TILE_TOP[3] = {255, 254, 250};
constexpr std::uint8_t TILE_BOTTOM[3] = {250, 241, 222};
constexpr std::uint8_t TILE_EDGE[3] = {196, 150, 84};
// Each pixel is tested at 4 x 4 = 16 points, so its coverage comes in sixteenths.
constexpr int SUPERSAMPLE = 4;

// Inside a rounded square of the given inset and radius, for a point in tile coordinates.
bool insideRounded(double x, double y, double inset, double radius)
{
    const double lo = inset;
    const double hi = CARD_TILE_SIDE - inset;
    if (x < lo || x > hi || y < lo || y > hi)
        return false;
    // The nearest point of the rectangle that joins the four corner centres. Beside a straight
    // side one difference is 0, so only the corners are cut: with inset 0 and radius 8, (1, 1) is
    // measured from (8, 8), 49 + 49 > 64, and falls outside. Inset 2 with radius 6 has the same
    // centres, which keeps the edge evenly wide round the corners.
    const double cx = std::clamp(x, lo + radius, hi - radius);
    const double cy = std::clamp(y, lo + radius, hi - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

// Source-over of one straight-alpha pixel onto another.
void blendOver(std::uint8_t* dst, const std::uint8_t* src)
{
    const int sa = src[3];
    if (sa == 0)
        return;
    const int da = dst[3];
    // What the source leaves uncovered lets the old alpha through: 128 over 255 gives 128 + 127 =
    // 255.
    const int outA = sa + da * (255 - sa) / 255;
    for (int c = 0; c < 3; ++c) {
        // Each colour counts by its alpha, and dividing by outA makes the result straight again.
        // 200 at alpha 128 over an opaque 100 gives 38300, then (38300 + 127) / 255 = 150.
        const int value = (src[c] * sa * 255 + dst[c] * da * (255 - sa)) / 255;
        dst[c] = static_cast<std::uint8_t>(outA ? (value + outA / 2) / outA : 0);
    }
    dst[3] = static_cast<std::uint8_t>(outA);
}

} // namespace

RgbaImage scaleCentreSquare(const RgbaImage& image, int side)
{
    if (image.width <= 0 || image.height <= 0 || side <= 0)
        return RgbaImage();
    const int square = std::min(image.width, image.height);
    // An odd remainder goes to the right or the bottom: 5 wide and 2 high gives left = 1, with 2
    // columns dropped on the right.
    const int left = (image.width - square) / 2;
    const int top = (image.height - square) / 2;
    const double step = static_cast<double>(square) / side;

    // For each output column (and row), the source pixels it covers and how much of each.
    struct Span {
        int first;
        std::vector<double> weights;
    };
    // One table serves both directions, since source and result are both square.
    std::vector<Span> spans(static_cast<std::size_t>(side));
    for (int i = 0; i < side; ++i) {
        const double from = i * step;
        const double to = (i + 1) * step;
        Span& span = spans[static_cast<std::size_t>(i)];
        span.first = static_cast<int>(std::floor(from));
        // With square 3 and side 2 the step is 1.5: output 0 takes pixel 0 whole and half of pixel
        // 1, output 1 the other half and pixel 2. The test against square keeps a rounded-up `to`
        // from reaching past the last pixel.
        for (int s = span.first; s < to && s < square; ++s)
            span.weights.push_back(std::min<double>(s + 1, to) - std::max<double>(s, from));
    }

    // Rows first into premultiplied sums, then columns.
    std::vector<double> rows(static_cast<std::size_t>(square) * side * 4, 0.0);
    for (int y = 0; y < square; ++y)
        for (int i = 0; i < side; ++i) {
            const Span& span = spans[static_cast<std::size_t>(i)];
            double sum[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                // left and top are applied only here; the second pass counts from the square's own
                // corner.
                const std::uint8_t* p = image.at(left + span.first + static_cast<int>(k), top + y);
                const double w = span.weights[k] * p[3];
                sum[0] += p[0] * w;
                sum[1] += p[1] * w;
                sum[2] += p[2] * w;
                sum[3] += w;
            }
            double* out = &rows[(static_cast<std::size_t>(y) * side + i) * 4];
            std::copy(sum, sum + 4, out);
        }
    RgbaImage scaled(side, side);
    // The weights of one output pixel add up to this, so dividing by it gives the mean alpha.
    const double area = step * step;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            const Span& span = spans[static_cast<std::size_t>(j)];
            double sum[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                const double* p = &rows[((static_cast<std::size_t>(span.first) + k) * side + i) * 4];
                for (int c = 0; c < 4; ++c)
                    sum[c] += p[c] * span.weights[k];
            }
            std::uint8_t* out = scaled.at(i, j);
            const double alpha = sum[3];
            // Colour is divided by the summed alpha, not by the area. Two opaque red pixels and
            // two clear ones averaged into one stay fully red, with alpha 510 / 4 = 127.5, stored
            // as 128. Where all is clear the colour is 0, which avoids dividing by zero.
            for (int c = 0; c < 3; ++c)
                out[c] =
                    static_cast<std::uint8_t>(alpha > 0 ? std::clamp(sum[c] / alpha + 0.5, 0.0, 255.0) : 0);
            out[3] = static_cast<std::uint8_t>(std::clamp(alpha / area + 0.5, 0.0, 255.0));
        }
    return scaled;
}

RgbaImage turnUpright(const RgbaImage& image, int orientation)
{
    // 1 is already upright, so it is returned unchanged along with the values out of range.
    if (orientation < 2 || orientation > 8)
        return image;
    // Orientations 5 to 8 store the picture on its side: width and height swap.
    const bool swap = orientation >= 5;
    RgbaImage turned(swap ? image.height : image.width, swap ? image.width : image.height);
    const int w = turned.width;
    const int h = turned.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sx = x;
            int sy = y;
            // Each target pixel looks up its source. From 5 on, w is the source's height and h its
            // width, so sx must come from y and sy from x to stay in range. With 6, a 3 x 2 source
            // becomes 2 x 3 and target (0, 0) takes source (0, 1), the bottom left: a quarter turn
            // clockwise.
            switch (orientation) {
            case 2: sx = w - 1 - x; break;
            case 3:
                sx = w - 1 - x;
                sy = h - 1 - y;
                break;
            case 4: sy = h - 1 - y; break;
            case 5:
                sx = y;
                sy = x;
                break;
            case 6:
                sx = y;
                sy = w - 1 - x;
                break;
            case 7:
                sx = h - 1 - y;
                sy = w - 1 - x;
                break;
            case 8:
                sx = h - 1 - y;
                sy = x;
                break;
            default: break;
            }
            std::copy_n(image.at(sx, sy), 4, turned.at(x, y));
        }
    return turned;
}

RgbaImage plainCardTile()
{
    RgbaImage tile(CARD_TILE_SIDE, CARD_TILE_SIDE);
    const int samples = SUPERSAMPLE * SUPERSAMPLE;
    for (int y = 0; y < CARD_TILE_SIDE; ++y)
        for (int x = 0; x < CARD_TILE_SIDE; ++x) {
            // card counts the samples inside the outer outline, fill those of them that also lie
            // inside the edge.
            int card = 0;
            int fill = 0;
            for (int sy = 0; sy < SUPERSAMPLE; ++sy)
                for (int sx = 0; sx < SUPERSAMPLE; ++sx) {
                    const double px = x + (sx + 0.5) / SUPERSAMPLE;
                    const double py = y + (sy + 0.5) / SUPERSAMPLE;
                    if (!insideRounded(px, py, 0, TILE_RADIUS))
                        continue;
                    ++card;
                    if (insideRounded(px, py, TILE_EDGE_WIDTH, TILE_RADIUS - TILE_EDGE_WIDTH))
                        ++fill;
                }
            std::uint8_t* out = tile.at(x, y);
            // A pixel wholly outside stays clear, and the division by card below never meets 0.
            if (card == 0)
                continue;
            const double t = static_cast<double>(y) / (CARD_TILE_SIDE - 1);
            for (int c = 0; c < 3; ++c) {
                const double body = TILE_TOP[c] + (TILE_BOTTOM[c] - TILE_TOP[c]) * t;
                // Divided by card, not by samples: the colour is straight, and only alpha carries
                // the missing coverage. With 12 samples on the card, 8 of them edge, red in the
                // top row is (255 * 4 + 196 * 8) / 12, stored as 216, and alpha is 191.
                const double value = (body * fill + TILE_EDGE[c] * (card - fill)) / card;
                out[c] = static_cast<std::uint8_t>(value + 0.5);
            }
            out[3] = static_cast<std::uint8_t>((255 * card + samples / 2) / samples);
        }
    return tile;
}

RgbaImage faceOnTile(const RgbaImage& art)
{
    RgbaImage tile = plainCardTile();
    // Art larger than the room right of and below the offset is cut off there; smaller art leaves
    // the tile showing.
    for (int y = 0; y < art.height && y + FACE_ART_OFFSET < CARD_TILE_SIDE; ++y)
        for (int x = 0; x < art.width && x + FACE_ART_OFFSET < CARD_TILE_SIDE; ++x)
            blendOver(tile.at(x + FACE_ART_OFFSET, y + FACE_ART_OFFSET), art.at(x, y));
    return tile;
}

RgbaImage coverOnTile(const RgbaImage& picture)
{
    RgbaImage tile = plainCardTile();
    // The picture takes the card's inside; the edge and the rounded corners stay the card's.
    const int inset = TILE_EDGE_WIDTH;
    for (int y = inset; y < CARD_TILE_SIDE - inset && y < picture.height + inset; ++y)
        for (int x = inset; x < CARD_TILE_SIDE - inset && x < picture.width + inset; ++x) {
            std::uint8_t* out = tile.at(x, y);
            if (!insideRounded(x + 0.5, y + 0.5, TILE_EDGE_WIDTH, TILE_RADIUS - TILE_EDGE_WIDTH))
                continue;
            // Blending can raise the alpha of a partly covered pixel, so the tile's own is put
            // back to keep the card's outline.
            const std::uint8_t alpha = out[3];
            blendOver(out, picture.at(x - inset, y - inset));
            out[3] = alpha;
        }
    return tile;
}
