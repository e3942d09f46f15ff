// The two mouse cursors, drawn as text in the program and built on first request.
#include "engine/Cursor.h"

#include <cstdio>

// An arrow pointing up and to the left; its tip is the hot spot.
const CursorImage arrowCursorImage = {
    "32 32 3 1",
    "x c #000000",
    ". c #ffffff",
    "  c None",
    ".                               ",
    "..                              ",
    ".x.                             ",
    ".xx.                            ",
    ".xxx.                           ",
    ".xxxx.                          ",
    ".xxxxx.                         ",
    ".xxxxxx.                        ",
    ".xxxxxxx.                       ",
    ".xxxxxxxx.                      ",
    ".xxxxx.....                     ",
    ".xx.xx.                         ",
    ".x. .xx.                        ",
    "..  .xx.                        ",
    ".    .xx.                       ",
    "     .xx.                       ",
    "      .x..                      ",
    "      ...                       ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "0,0",
};

// A hand with the index finger up; the hot spot is the image's corner.
const CursorImage handCursorImage = {
    "32 32 3 1",
    "x c #000000",
    ". c #ffffff",
    "  c None",
    "     xx                         ",
    "    x..x                        ",
    "    x..x                        ",
    "    x..x                        ",
    "    x..xxx x                    ",
    "    x..x..x.xx                  ",
    " xx x..x..x.x.x                 ",
    "x..xx.........x                 ",
    "x...x.........x                 ",
    " x.....x.x.x..x                 ",
    "  x....x.x.x..x                 ",
    "  x....x.x.x.x                  ",
    "   x.........x                  ",
    "    x.......x                   ",
    "     x....x.x                   ",
    "      xxxx x                    ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "0,0",
};

namespace {
// Both slots start empty and are filled by the getters below. Every later request hands out the
// same pointer, so a caller that freed a cursor would leave a dangling pointer here.
SDL_Cursor* handCursor = nullptr;
SDL_Cursor* arrowCursor = nullptr;
} // namespace

// Packs the text rows into the two one-bit planes SDL wants, eight pixels to a byte with the
// leftmost in the highest bit. Each call makes a new cursor, which is null when SDL cannot create
// it; the getters do the sharing.
SDL_Cursor* buildCursor(const CursorImage image)
{
    // Both planes must start at zero, because the loop only sets bits: a pixel that it skips or
    // never reaches stays transparent.
    Uint8 data[CURSOR_BYTES] = {};
    Uint8 mask[CURSOR_BYTES] = {};
    for (int r = 0; r < CURSOR_SIDE; ++r) {
        const char* row = image[CURSOR_FIRST_ROW + r];
        // A row shorter than the cursor's side ends at its terminator, and the rest of it stays
        // transparent.
        for (int c = 0; c < CURSOR_SIDE && row[c] != '\0'; ++c) {
            // Two bytes hold one row of 16 pixels, so the 2 must change along with CURSOR_SIDE.
            // For r = 3 and c = 10 the byte is 2 * 3 + 1 = 7 and the bit is 0x80 >> 2 = 0x20.
            const int byte = 2 * r + c / 8;
            const Uint8 bit = static_cast<Uint8>(0x80 >> (c % 8));
            // Data and mask both set give black, mask alone gives white, neither gives
            // transparent. The hand's second row, "    x..x", thus yields 0x09 in data and 0x0F in
            // mask for its first byte.
            if (row[c] == 'x') {
                data[byte] |= bit;
                mask[byte] |= bit;
            } else if (row[c] == '.') {
                mask[byte] |= bit;
            }
        }
    }
    // These zeros stand for any coordinate that sscanf cannot read.
    int hotX = 0;
    int hotY = 0;
    std::sscanf(image[CURSOR_HOT_SPOT_ENTRY], "%d,%d", &hotX, &hotY);
    // SDL copies both planes, so the local arrays may go once this returns.
    return SDL_CreateCursor(data, mask, CURSOR_SIDE, CURSOR_SIDE, hotX, hotY);
}

// A failed build leaves the slot empty, so the next request simply tries again.
SDL_Cursor* getHandCursor()
{
    if (!handCursor)
        handCursor = buildCursor(handCursorImage);
    return handCursor;
}

SDL_Cursor* getArrowCursor()
{
    // The arrow has its own slot, so asking for it never builds the hand.
    if (!arrowCursor)
        arrowCursor = buildCursor(arrowCursorImage);
    return arrowCursor;
}
