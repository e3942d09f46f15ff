// Making a card face from a picture of any size and shape: upright, its centre square,
// scaled down by area averaging and laid on a card tile like the built-in faces. Faces made
// here are kept between runs: a change to what they look like bumps FACE_FORMAT_VERSION.
#pragma once

#include <cstdint>
#include <vector>

// Straight (not premultiplied) RGBA, 8 bits a channel, row by row.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}
    std::uint8_t* at(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* at(int x, int y) const
    {
        return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

constexpr int CARD_TILE_SIDE = 74;
constexpr int FACE_ART_SIDE = 58; // the built-in faces' drawings are at most this large
constexpr int FACE_ART_OFFSET = (CARD_TILE_SIDE - FACE_ART_SIDE) / 2;

// The square of side min(width, height) in the middle of `image`, scaled to side x side by
// averaging the area each output pixel covers (weighted by alpha, so clear pixels do not
// darken the edges). An empty image gives an empty one.
RgbaImage scaleCentreSquare(const RgbaImage& image, int side);
// Turns an image as stored by a camera upright; `orientation` is the EXIF tag's value 1..8
// (anything else leaves it as it is).
RgbaImage turnUpright(const RgbaImage& image, int orientation);
// The plain card: cream, a thin brown edge and rounded corners, as the built-in faces.
RgbaImage plainCardTile();
// A face: the art (FACE_ART_SIDE square) laid over the middle of a plain card.
RgbaImage faceOnTile(const RgbaImage& art);
// A cover: the picture fills the card inside the edge, with the card's rounded corners.
RgbaImage coverOnTile(const RgbaImage& picture);
