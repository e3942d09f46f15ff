// The player's own picture sets in the running game: folders made by the test become sets
// whose pairs, card pixels and error lines are checked; the selection screen's pages by
// mouse and key; a set that fails when chosen; and a game played with two-picture and word
// pairs.
#include "support/GameHarness.h"
#include "support/JpegFiles.h"
#include "support/OwnSetHome.h"
#include "support/PictureFiles.h"

#include "engine/BrovikEngine.h"
#include "engine/Sound.h"
#include "game/canvas/GamePictures.h"
#include "game/screens/MainScreen.h"
#include "game/screens/ModalScreens.h"
#include "game/sets/PictureSets.h"
#include "game/text/Labels.h"
#include "game/text/TextFonts.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The colour of the card tile at its border, looked for at the top middle of every face.
const Rgb EDGE{196, 150, 84};
// Fills whatever must not be seen: the outer thirds of the striped pictures and the files that
// should be skipped.
const Rgb MAGENTA{255, 0, 255};
const Rgb CAT_A{200, 30, 30};
const Rgb CAT_B{30, 30, 200};

// A colour of its own for each i, by which a test recognises a picture wherever the deal puts it.
// Picture 2 is 28, 120, 222. i may go up to 26, which gives 244, 120, 6; at 27 the blue would fall
// below zero and wrap in the cast. The sets here keep to that: the highest is 9 + 17.
Rgb pictureColour(int i)
{
    return Rgb{static_cast<std::uint8_t>(10 + 9 * i), 120, static_cast<std::uint8_t>(240 - 9 * i)};
}

// Only the middle third has the wanted colour: columns if `across`, else rows. At 300 by 100 those
// are columns 100 to 199, exactly the square left when the sides are cut away, so any magenta on
// the card means the picture was squeezed or cut in the wrong place.
Picture striped(int width, int height, Rgb middle, bool across)
{
    Picture p = solidPicture(width, height, MAGENTA);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool inside =
                across ? (x >= width / 3 && x < 2 * width / 3) : (y >= height / 3 && y < 2 * height / 3);
            if (inside)
                p.rgba[static_cast<std::size_t>(y * width + x)] = (std::uint32_t{middle.r} << 24) |
                                                                  (std::uint32_t{middle.g} << 16) |
                                                                  (std::uint32_t{middle.b} << 8) | 255;
        }
    return p;
}

// The distance is taken channel by channel, and `by` itself still counts as near. It serves where
// exact colours cannot be had, as after JPEG's lossy coding.
bool near(Rgb seen, Rgb expected, int by)
{
    return std::abs(seen.r - expected.r) <= by && std::abs(seen.g - expected.g) <= by &&
           std::abs(seen.b - expected.b) <= by;
}

// Every fully opaque pixel of `text` in the small or medium font shows in `colour` on the screen.
testing::AssertionResult showsText(const std::string& text, TTF_Font* font, SDL_Color colour, int x, int y)
{
    // The same text is rendered again here and serves as a mask: its opaque pixels say where on
    // the screen to look, with x, y as the top left corner of the text.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), colour);
    if (!rendered)
        return testing::AssertionFailure() << "cannot render " << text;
    int opaque = 0;
    testing::AssertionResult result = testing::AssertionSuccess();
    for (int j = 0; j < rendered->h && result; ++j)
        for (int i = 0; i < rendered->w && result; ++i) {
            Uint32 value = 0;
            // The blended rendering gives 32-bit pixels, hence the 4 bytes for each. Rows are
            // found by the pitch, which may be more than the width times 4.
            std::memcpy(&value, static_cast<Uint8*>(rendered->pixels) + j * rendered->pitch + i * 4, 4);
            Uint8 r = 0, g = 0, b = 0, a = 0;
            SDL_GetRGBA(value, rendered->format, &r, &g, &b, &a);
            // The soft edges of the letters are mixed with whatever lies behind them, so no exact
            // colour can be expected there.
            if (a != SDL_ALPHA_OPAQUE)
                continue;
            ++opaque;
            const Rgb seen = screenPixel(x + i, y + j);
            if (!(seen == Rgb{colour.r, colour.g, colour.b}))
                result = testing::AssertionFailure()
                         << "\"" << text << "\": pixel (" << x + i << ", " << y + j << ") is " << int(seen.r)
                         << "," << int(seen.g) << "," << int(seen.b);
        }
    // The loops end at the first wrong pixel by their conditions and not by a return, so the
    // surface is freed on either outcome.
    SDL_FreeSurface(rendered);
    // A text without one opaque pixel would have compared nothing and passed.
    if (result && opaque == 0)
        return testing::AssertionFailure() << "\"" << text << "\" has no opaque pixel";
    return result;
}

ScriptStep act(std::function<void()> body) { return ScriptStep(std::move(body)); }

// Runs the steps inside the selection screen, with a freshly drawn main screen beneath it. The
// flag is set after runIconSetScreen comes back, so true means that the screen returned to its
// caller.
bool runSelection(std::vector<ScriptStep> steps)
{
    drawMainScreen();
    bool closed = false;
    runScript(std::move(steps), [&] {
        runIconSetScreen();
        closed = true;
    });
    return closed;
}

// Each test writes its folders under home_, has them listed, and then finds its first set as
// number 3, behind the built-in sets 0 to 2.
class OwnSets : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // A death test's child runs the test again from the start: it takes its parent's
        // folder, which the parent removes, instead of leaving one of its own behind.
        if (const char* parents = std::getenv("PAIRVANE_TEST_OWN_SETS")) {
            home_ = parents;
            // The child runs the test body from its start and writes the files again, so it begins
            // with an empty folder. made_ stays false, which leaves the final removal to the
            // parent.
            removeTree(home_);
        } else {
            // mkdtemp writes the real name over the X's, so this has to be an array of its own and
            // not a pointer to a literal.
            char pattern[] = "/tmp/pairvane-own-XXXXXX";
            // On a failure made_ is still false and home_ empty, so TearDown has nothing to
            // remove.
            ASSERT_NE(mkdtemp(pattern), nullptr);
            home_ = pattern;
            made_ = true;
            setenv("PAIRVANE_TEST_OWN_SETS", home_.c_str(), 1);
        }
        // The game looks for own sets below this folder, in pairvane/sets, which is where set()
        // points.
        setenv("XDG_DATA_HOME", home_.c_str(), 1);
    }
    void TearDown() override
    {
        // The sets are forgotten before their files go, and the data folder is then pointed at a
        // place without own sets, for the tests that follow.
        forgetOwnSets();
        setenv("XDG_DATA_HOME", fixtureTree().path("no-own-sets").c_str(), 1);
        // Only the process that made the folder removes it. The variable must go as well, or the
        // next test's SetUp would take itself for a child and use a folder that no longer exists.
        if (made_) {
            removeTree(home_);
            unsetenv("PAIRVANE_TEST_OWN_SETS");
        }
        GameTest::TearDown();
    }

    // Gives the path only. The folder comes into being when a test writes a file into it.
    std::string set(const std::string& name) const { return home_ + "/pairvane/sets/" + name; }
    // The face of the chosen deal of set 3 whose `side` shows `colour` in its middle; 0 if none.
    static int faceShowing(Rgb colour, int side = 0)
    {
        // A deal has its pairs in no fixed order, so a face is found by the colour at the centre
        // of its card. Faces count from 1, as 0 is the cover, which leaves 0 free to mean that no
        // face matches.
        for (int face = 1; face <= setFaceCount(3); ++face)
            if (cardPicture(3, face, side) && surfacePixel(cardPicture(3, face, side), 37, 37) == colour)
                return face;
        return 0;
    }
    // The colours run on from firstColour, so sets with different starts can be told apart by
    // their first sample. firstColour + count - 1 must not go over 26, see pictureColour.
    void solidSet(const std::string& name, int count, int firstColour)
    {
        writeSolidPictures(set(name), count, 90,
                           [firstColour](int i) { return pictureColour(firstColour + i); });
    }
    // Lists the sets as the start-up does and returns what it wrote to standard error.
    std::vector<std::string> listSets()
    {
        testing::internal::CaptureStderr();
        listOwnSets();
        return linesOf(testing::internal::GetCapturedStderr());
    }

    std::string home_;
    // True only in the process that created home_, which is the one that has to remove it.
    bool made_ = false;
};

TEST_F(OwnSets, AFolderOfEveryKindOfFileBecomesItsPairsFacesAndOneLinePerBadInput)
{
    const std::string mixed = set("mixed");
    for (int i = 1; i <= 13; ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "/a%02d.png", i);
        // Of several sizes and shapes: a wide and a tall one whose outer thirds must be cut.
        const Picture p = i == 2   ? striped(300, 100, pictureColour(i), true)
                          : i == 3 ? striped(40, 120, pictureColour(i), false)
                          : i == 4 ? solidPicture(20, 20, pictureColour(i))
                                   : solidPicture(80, 80, pictureColour(i), i == 5);
        // a02 is three times as wide as high and a03 three times as high as wide; a04 is smaller
        // than the card's picture area and has to be enlarged.
        writePng(mixed + file, p);
    }
    // Stored on its side, left half red and right half blue: upright, red is on top.
    writeJpeg(
        mixed + "/b-rot.jpg", 64, 32,
        [](int x, int) {
            // Red and blue are split along the long side. The closing 6 is the EXIF orientation
            // that asks for a quarter turn clockwise, which brings the left side to the top.
            return x < 32 ? Rgb{230, 0, 0} : Rgb{0, 0, 230};
        },
        6);
    SDL_Surface* bmp = SDL_CreateRGBSurface(SDL_SWSURFACE, 50, 50, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_FillRect(bmp, nullptr, SDL_MapRGB(bmp->format, 5, 150, 60));
    SDL_SaveBMP(bmp, (mixed + "/c.bmp").c_str());
    SDL_FreeSurface(bmp);
    // The endings -a and -b join two files into one pair, and the two may differ in size and
    // shape.
    writePng(mixed + "/cat-a.png", solidPicture(80, 80, CAT_A));
    writePng(mixed + "/cat-b.png", solidPicture(60, 90, CAT_B));
    writeFile(mixed + "/pairs.txt",
              "a01.png | one\nbonjour\n3 \xC3\x97 4 | 12\nfoo | bar | baz\nmissing.png | x\n");
    // Every bad input.
    writeFile(mixed + "/notes.txt", "hello");
    writeFile(mixed + "/empty.png", "");
    // Only a header: it passes the listing, which does not decode, and fails later. The huge one
    // is the same with 56 million pixels, over the limit of 50.
    writeFile(mixed + "/broken.png", pngHeaderOnly(10, 10));
    writeFile(mixed + "/huge.png", pngHeaderOnly(8000, 7000));
    const std::string photo = jpegBytes(200, 200, [](int x, int y) {
        return Rgb{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 9};
    });
    // Half the bytes of a good JPEG, so the header is sound and only decoding finds the end
    // missing.
    writeFile(mixed + "/cut.jpg", photo.substr(0, photo.size() / 2));
    writePng(mixed + "/lonely-a.png", solidPicture(10, 10, MAGENTA));
    // Skipped without a word.
    writePng(mixed + "/.hidden.png", solidPicture(10, 10, MAGENTA));
    // Pictures in a folder within the set do not belong to it.
    writePng(mixed + "/sub/inner.png", solidPicture(10, 10, MAGENTA));

    // Only what names and pairs.txt can show is reported at this point. The empty, broken, huge
    // and cut files are not in these lines yet.
    const std::vector<std::string> listed = listSets();
    EXPECT_EQ(
        listed,
        (std::vector<std::string>{
            "BrovikEngine Error: " + mixed +
                "/notes.txt: not a picture file the game reads (PNG, JPEG, GIF, BMP, WebP or TIFF)",
            "BrovikEngine Error: " + mixed + "/pairs.txt line 4: more than two sides",
            "BrovikEngine Error: " + mixed + "/pairs.txt line 5: no usable picture missing.png in the folder",
            "BrovikEngine Error: " + mixed + "/lonely-a.png: an -a picture without its -b",
        }));
    ASSERT_EQ(pictureSetCount(), 4);
    EXPECT_STREQ(pictureSetName(3), "mixed");
    // 12 pictures a02 to a13, b-rot, c and the cat make 15; the good lines of pairs.txt make 18,
    // a01 being used up by its line; the four files that will fail are still counted, which gives
    // 22.
    EXPECT_EQ(setFaceCount(3), 22) << "counted from the names; nothing read or decoded yet";

    // The largest board: every pair the set can make is drawn, and the broken ones the draw
    // meets on the way are named and passed.
    setBoardSize(6);
    testing::internal::CaptureStderr();
    int pairsLeft = 0;
    std::vector<std::pair<int, int>> progress;
    // 18 pairs are needed and exactly 18 of the 22 are good, so every good pair has to come into
    // the deal, and each check below can count on finding its picture.
    const bool playable = loadSetFaces(
        3, [&](int done, int total) { progress.emplace_back(done, total); }, &pairsLeft);
    std::vector<std::string> decoded = linesOf(testing::internal::GetCapturedStderr());
    ASSERT_TRUE(playable);
    // The empty file is found when the set is chosen, before anything is decoded; the others
    // only if the deal draws them before it has its 18 pairs, each named once.
    ASSERT_GE(decoded.size(), 1u);
    EXPECT_EQ(decoded[0], "BrovikEngine Error: " + mixed + "/empty.png: an empty file");
    const std::vector<std::string> whenDecoded{
        "BrovikEngine Error: " + mixed + "/broken.png: cannot be decoded (IDAT: incorrect header check)",
        "BrovikEngine Error: " + mixed + "/cut.jpg: cut short: the file ends before the picture does",
        "BrovikEngine Error: " + mixed +
            "/huge.png: 8000 x 7000 pixels, over 50 megapixels, too big to decode safely"};
    // How many of the broken files the draw meets depends on its order, so their lines are checked
    // as a set: sorted, no two neighbours alike, and each one among the known texts.
    std::vector<std::string> met(decoded.begin() + 1, decoded.end());
    std::sort(met.begin(), met.end());
    EXPECT_TRUE(std::unique(met.begin(), met.end()) == met.end());
    for (const std::string& line : met)
        EXPECT_NE(std::find(whenDecoded.begin(), whenDecoded.end(), line), whenDecoded.end()) << line;
    // Progress counts from nothing up to the last face of a round of the draw, never past all.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front().first, 0);
    for (const auto& [done, total] : progress)
        EXPECT_LE(done, total);
    // The last report may give the face just being made, one short of the total.
    EXPECT_GE(progress.back().first, progress.back().second - 1);

    // a02..a13, b-rot, c, cat, and the lines a01 | one, bonjour, 3 x 4 | 12: in the deal's order.
    ASSERT_EQ(setFaceCount(3), 18);
    auto face = [](int pair, int side, int x, int y) {
        return surfacePixel(cardPicture(3, pair, side), x, y);
    };
    for (int pair = 1; pair <= 18; ++pair)
        for (int side = 0; side < 2; ++side) {
            // An ASSERT, because the next line and the lambda read pixels from this surface.
            ASSERT_NE(cardPicture(3, pair, side), nullptr) << pair;
            EXPECT_EQ(face(pair, side, 37, 0), EDGE) << "every face lies on the card tile, pair " << pair;
        }
    // From here on pairs are known by their colour and not by their number, which changes with the
    // deal.
    const int wide = faceShowing(pictureColour(2));
    const int tall = faceShowing(pictureColour(3));
    const int small = faceShowing(pictureColour(4));
    const int bmpFace = faceShowing(Rgb{5, 150, 60});
    const int cat = faceShowing(CAT_A);
    const int withWord = faceShowing(pictureColour(1));
    // faceShowing gives 0 for a picture it cannot find, and 0 would make the checks below look at
    // the cover.
    ASSERT_TRUE(wide && tall && small && bmpFace && cat && withWord);
    // Eight pixels in from the left the card already shows the picture. A picture squeezed to fit
    // would be magenta there; cut to its middle square, it has its own colour up to the edge. The
    // tall one is checked the same way at its top.
    EXPECT_EQ(face(wide, 0, 8, 37), pictureColour(2)) << "the wide picture's sides are cut away";
    EXPECT_EQ(face(tall, 0, 37, 8), pictureColour(3)) << "the tall picture's top is cut away";
    // At x 5 the picture has not begun, so two quite different pictures must show the same card
    // there.
    EXPECT_EQ(face(wide, 0, 5, 37), face(bmpFace, 0, 5, 37)) << "the same card shows around every picture";
    int upright = 0;
    for (int pair = 1; pair <= 18; ++pair)
        if (near(face(pair, 0, 37, 12), Rgb{230, 0, 0}, 40) &&
            near(face(pair, 0, 37, 60), Rgb{0, 0, 230}, 40))
            upright = pair;
    EXPECT_NE(upright, 0) << "turned upright by its EXIF orientation: red on top, blue below";
    EXPECT_EQ(face(cat, 1, 37, 37), CAT_B) << "a two-picture pair shows its -a and its -b";
    // The two sides are separate surfaces: a01's picture on one card, its word on the other.
    EXPECT_NE(cardPicture(3, withWord, 1), cardPicture(3, withWord, 0));
    // The word cards: dark letters in their middle on a plain card, cream where a picture
    // would be; a one-sided word is on both cards.
    std::vector<int> wordPairs;
    int oneSided = 0;
    // Side 1 is looked at because in "a01.png | one" the word is the second side. Cream near the
    // top marks a word card, as a picture would show its own colour there.
    for (int pair = 1; pair <= 18; ++pair)
        if (near(face(pair, 1, 37, 10), Rgb{255, 253, 248}, 6)) {
            wordPairs.push_back(pair);
            // The same surface on both sides is how a one-sided word is told from two words.
            oneSided += cardPicture(3, pair, 0) == cardPicture(3, pair, 1) ? 1 : 0;
        }
    ASSERT_EQ(wordPairs.size(), 3u) << "a01 | one, bonjour, 3 x 4 | 12";
    EXPECT_NE(std::find(wordPairs.begin(), wordPairs.end(), withWord), wordPairs.end());
    EXPECT_EQ(oneSided, 1) << "bonjour is on both cards";
    for (int pair : wordPairs) {
        // Counts dark pixels in the band where the letters lie, without tying the test to their
        // exact shapes. The limit of 20 rules out a blank card.
        int dark = 0;
        for (int y = 20; y < 54; ++y)
            for (int x = 8; x < 66; ++x)
                dark += face(pair, 1, x, y).r < 150 ? 1 : 0;
        EXPECT_GT(dark, 20) << "pair " << pair;
        EXPECT_TRUE(near(face(pair, 1, 37, 4), Rgb{255, 253, 248}, 6))
            << "cream above the letters, pair " << pair;
    }
    // Face 0 of a set is its cover.
    EXPECT_EQ(cardPicture(3, 0, 0), iconSets[0][0]) << "no cover in the folder: the built-in one";
    SDL_Surface* samples[3] = {};
    ASSERT_EQ(setSamples(3, samples), 3);
    // The samples start at a02, as a01 went to its line in pairs.txt and is no picture pair of its
    // own.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(surfacePixel(samples[i], 37, 37), pictureColour(i + 2)) << "the first pictures by name";
    // Equal pointers and not just equal pixels: the picture was not made a second time.
    EXPECT_EQ(samples[0], cardPicture(3, wide, 0)) << "made once, for the samples and the deal";
}

// A control character in a name would end the line early or give the terminal a command.
TEST_F(OwnSets, NamesWithControlCharactersAreEscapedOnStandardError)
{
    const std::string odd = set("odd\tset");
    solidSet("odd\tset", 17, 0); // with the broken one, the deal must meet it
    writeFile(odd + "/notes\n.txt", "hello");
    // The name holds a real escape character followed by [2J, which tells a terminal to clear its
    // screen. The C++ hex escape ends at the bracket, as that is no hex digit.
    writeFile(odd + "/broken\x1b[2J.png", pngHeaderOnly(10, 10));
    // The folder's own name has a tab in it, so the escaping has to cover the whole path and not
    // only the file's name.
    const std::string shown = home_ + "/pairvane/sets/odd\\x09set";
    EXPECT_EQ(listSets(),
              (std::vector<std::string>{"BrovikEngine Error: " + shown +
                                        "/notes\\x0A.txt: not a picture file the game reads (PNG, "
                                        "JPEG, GIF, BMP, WebP or TIFF)"}));
    ASSERT_EQ(pictureSetCount(), 4);
    setBoardSize(6); // every pair drawn: the broken one too
    testing::internal::CaptureStderr();
    int pairsLeft = 0;
    // 17 sound pictures and the broken one make 18 names, enough to be listed. Decoding leaves 17,
    // one too few, so the set is refused only now.
    EXPECT_FALSE(loadSetFaces(3, nullptr, &pairsLeft));
    const std::vector<std::string> decoded = linesOf(testing::internal::GetCapturedStderr());
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_EQ(
        decoded[0].rfind("BrovikEngine Error: " + shown + "/broken\\x1B[2J.png: cannot be decoded (", 0), 0u)
        << decoded[0];
    EXPECT_EQ(decoded[1], "BrovikEngine Error: " + shown +
                              ": only 17 pairs left, a set needs at least 18; it cannot be chosen");
}

TEST_F(OwnSets, ThePagesOfTheSelectionScreenByMouseAndByKey)
{
    solidSet("apples", 18, 0);
    solidSet("Birds", 18, 3);
    solidSet("cars", 20, 6);
    solidSet("dogs with a name far too long for the panel", 18, 9);
    writePng(set("dogs with a name far too long for the panel") + "/cover.png",
             solidPicture(100, 100, CAT_B));
    ASSERT_TRUE(listSets().empty());
    // Three built-in and four own sets at three rows a page give pages of sets 0 to 2, 3 to 5, and
    // 6 alone. The names are sorted without regard to case, so Birds comes between apples and
    // cars.
    ASSERT_EQ(pictureSetCount(), 7);

    // The rows are 150 pixels apart, and 37 is the middle of a sample: row 1 is read at 387, 247.
    const auto sampleAt = [](int row) { return screenPixel(350 + 37, 60 + 150 * row + 37); };
    const auto labelShown = [](const char* text, SDL_Color colour, int x) {
        return showsText(text, mediumFont, colour, x, 445);
    };
    const auto labelGone = [](int x) { return screenShowsBackground(x, 447, 80, 25); };
    // The checks sit in steps that run only if the screen stays open that long. Counting them
    // shows that none was left out.
    int checks = 0;
    const bool closed = runSelection({
        act([&] {
            ++checks;
            EXPECT_TRUE(labelGone(327)) << "no Prev on the first page";
            EXPECT_TRUE(labelShown("Next", normalColour, 651));
            forgetSounds();
        }),
        motionEvent(700, 460),
        act([&] {
            ++checks;
            EXPECT_TRUE(labelShown("Next", hoverColour, 651));
            EXPECT_EQ(soundsPlayed(), std::vector<Mix_Chunk*>{game.clickSound});
        }),
        pressEvent(700, 460),
        act([&] {
            ++checks;
            EXPECT_EQ(sampleAt(0), pictureColour(0));
            EXPECT_EQ(sampleAt(1), pictureColour(3));
            EXPECT_EQ(sampleAt(2), pictureColour(6));
            EXPECT_TRUE(showsText("apples", smallFont, normalColour, 580, 108));
            EXPECT_TRUE(showsText("Birds", smallFont, normalColour, 580, 258));
            EXPECT_TRUE(screenShowsBackground(580, 78, 150, 24)) << "the chosen set is on the first page";
            EXPECT_TRUE(labelShown("Prev", normalColour, 327));
            EXPECT_EQ(iconSet, 1);
            EXPECT_EQ(soundsPlayed().size(), 1u) << "turning a page is silent";
        }),
        pressEvent(400, 240),
        act([&] {
            ++checks;
            // The second row of the second page: 3 sets before it and row 1 make set 4.
            EXPECT_EQ(iconSet, 4);
            EXPECT_STREQ(chosenSetName(), "Birds");
            EXPECT_TRUE(showsText("Selected", smallFont, selectedColour, 580, 228));
            EXPECT_EQ(soundsPlayed().back(), game.click2Sound);
        }),
        pressEvent(700, 460),
        act([&] {
            ++checks;
            EXPECT_EQ(sampleAt(0), pictureColour(9));
            EXPECT_TRUE(screenShowsBackground(350, 210, 200, 74)) << "the page's other rows are empty";
            EXPECT_TRUE(labelGone(651)) << "no Next on the last page";
            EXPECT_TRUE(labelShown("Prev", normalColour, 327));
            // The long name is cut with an ellipsis that ends inside the panel.
            int fullWidth = 0, h = 0;
            TTF_SizeUTF8(smallFont, "dogs with a name far too long for the panel", &fullWidth, &h);
            // The cut can be seen only if the whole name is wider than the space from 580 to 757.
            ASSERT_GT(fullWidth, 757 - 580);
            const Rgb normal{normalColour.r, normalColour.g, normalColour.b};
            int nearEnd = 0, beyond = 0;
            // The name's pixels are counted in two strips along its row: up to 757, where the cut
            // name must still have letters, and from 758 on, where there must be none.
            for (int y = 108; y < 134; ++y)
                for (int x = 700; x < 800; ++x)
                    (x < 758 ? nearEnd : beyond) += screenPixel(x, y) == normal ? 1 : 0;
            EXPECT_GT(nearEnd, 0);
            EXPECT_EQ(beyond, 0);
        }),
        keyEvent(SDLK_UP),
        act([&] {
            ++checks;
            // The page shown was the last one, but Up starts from the chosen set, 4, and the
            // screen turns to the page that holds 3.
            EXPECT_EQ(iconSet, 3) << "Up goes to the set above, on its page";
            EXPECT_TRUE(showsText("Selected", smallFont, selectedColour, 580, 78));
        }),
        keyEvent(SDLK_UP),
        act([&] {
            ++checks;
            EXPECT_EQ(iconSet, 2);
            EXPECT_EQ(sampleAt(0), fixture::faceColour(0, 7)) << "back on the first page";
            EXPECT_TRUE(labelGone(327));
        }),
        keyEvent(SDLK_RIGHT),
        keyEvent(SDLK_PAGEDOWN),
        keyEvent(SDLK_RIGHT),
        act([&] {
            ++checks;
            // Two of the three keys reach the third page from the first; the one left over must
            // neither go round nor leave the page.
            EXPECT_EQ(sampleAt(0), pictureColour(9)) << "Right and Page Down turn to the last page and stop";
        }),
        keyEvent(SDLK_2),
        keyEvent(SDLK_1),
        act([&] {
            ++checks;
            // The last page has a single row, so 2 does nothing and 1 takes the set in that row,
            // which is 6.
            EXPECT_EQ(iconSet, 6) << "only the rows of the page shown";
        }),
        keyEvent(SDLK_DOWN),
        keyEvent(SDLK_LEFT),
        keyEvent(SDLK_PAGEUP),
        act([&] {
            ++checks;
            EXPECT_EQ(iconSet, 6) << "Down stops at the last set";
            // Left and Page Up move the view alone: the first page shows while set 6, on the
            // third, stays chosen.
            EXPECT_EQ(sampleAt(0), fixture::faceColour(0, 7));
        }),
        keyEvent(SDLK_ESCAPE),
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(checks, 10);
    EXPECT_EQ(iconSet, 6);

    // The cover of the folder is the chosen set's cover, and the screen opens on its page.
    EXPECT_EQ(screenPixel(395 + 37, 119 + 37), CAT_B);
    bool opened = false;
    // No key has been pressed yet, so the page is the one the screen chose for itself when it
    // opened.
    runSelection({act([&] {
        opened = true;
        EXPECT_EQ(sampleAt(0), pictureColour(9));
        EXPECT_TRUE(showsText("Selected", smallFont, selectedColour, 580, 78));
    })});
    EXPECT_TRUE(opened);
}

TEST_F(OwnSets, WithoutOwnSetsTheSelectionScreenHasNoPagesToTurn)
{
    listSets();
    ASSERT_EQ(pictureSetCount(), 3);
    std::vector<Uint8> first;
    // Takes all the bytes of the screen at once. The surface is locked while its pixels are read,
    // which SDL asks for with some surfaces.
    const auto bytes = [] {
        SDL_LockSurface(screen);
        const auto* p = static_cast<const Uint8*>(screen->pixels);
        std::vector<Uint8> copy(p, p + screen->pitch * screen->h);
        SDL_UnlockSurface(screen);
        return copy;
    };
    // The first step keeps the screen as it opened. The moves and presses then go where Next and
    // Prev would be, and the last step compares every byte.
    runSelection({act([&] {
                      first = bytes();
                      EXPECT_TRUE(screenShowsBackground(320, 447, 100, 28));
                      EXPECT_TRUE(screenShowsBackground(642, 447, 100, 28));
                      forgetSounds();
                  }),
                  motionEvent(700, 460), motionEvent(350, 460), pressEvent(700, 460), pressEvent(350, 460),
                  keyEvent(SDLK_RIGHT), keyEvent(SDLK_PAGEDOWN), keyEvent(SDLK_LEFT), act([&] {
                      EXPECT_TRUE(first == bytes()) << "nothing there to light up or to turn";
                      EXPECT_TRUE(soundsPlayed().empty());
                  })});
}

TEST_F(OwnSets, ASetThatFailsWhenChosenKeepsThePreviousChoiceAndSaysSo)
{
    solidSet("fragile", 17, 0);
    // With this file the set has 18 names and is listed without complaint, but only 17 of them can
    // be decoded.
    writeFile(set("fragile") + "/zz.png", pngHeaderOnly(10, 10));
    solidSet("sturdy", 18, 4);
    ASSERT_TRUE(listSets().empty());
    ASSERT_EQ(pictureSetCount(), 5);
    setBoardSize(6); // the first deal draws every pair: the broken one is met when chosen

    std::string errors;
    int checks = 0;
    // The first press turns to the second page, where fragile has the top row. Standard error is
    // caught only from then on, so it holds just what choosing the set writes.
    runSelection({pressEvent(700, 460), act([] { testing::internal::CaptureStderr(); }), pressEvent(400, 90),
                  act([&] {
                      ++checks;
                      errors = testing::internal::GetCapturedStderr();
                      EXPECT_EQ(iconSet, 1);
                      EXPECT_TRUE(showsText("Only 17 pairs", smallFont, selectedColour, 580, 78));
                  }),
                  keyEvent(SDLK_DOWN), act([&] {
                      ++checks;
                      // The choice is still 1, and one down from it would be 2. Getting 4 shows
                      // that the keys go on from the set last tried, 3.
                      EXPECT_EQ(iconSet, 4) << "Down goes on past the set that failed";
                      EXPECT_TRUE(screenShowsBackground(580, 78, 160, 24));
                  })});
    EXPECT_EQ(checks, 2);
    const std::vector<std::string> lines = linesOf(errors);
    ASSERT_EQ(lines.size(), 2u) << errors;
    EXPECT_NE(lines[0].find(set("fragile") + "/zz.png: cannot be decoded"), std::string::npos);
    EXPECT_EQ(lines[1], "BrovikEngine Error: " + set("fragile") +
                            ": only 17 pairs left, a set needs at least 18; it cannot be chosen");
}

TEST_F(OwnSets, TheCloseRequestEndsTheGameWhileASetIsLoading)
{
    solidSet("slow", 18, 0);
    listSets();
    // The statement runs in a child process, so the game can exit there without ending the tests.
    // The close request is queued before the set is chosen, and it has to end the game with status
    // 1.
    EXPECT_EXIT(
        {
            push(quitEvent());
            runSelection({pressEvent(700, 460), pressEvent(400, 90)});
        },
        testing::ExitedWithCode(1), "");
}

TEST_F(OwnSets, TwoPicturePairsAndWordPairsAreHitsAndDifferentPairsMisses)
{
    const std::string words = set("words");
    writePng(words + "/cat-a.png", solidPicture(80, 80, CAT_A));
    writePng(words + "/cat-b.png", solidPicture(80, 80, CAT_B));
    std::string text;
    // 17 word pairs and the cat make 18, the fewest a set may have, so a single lost pair would
    // make the loading below fail.
    for (int i = 0; i < 17; ++i)
        text += "word" + std::to_string(i) + " | mot" + std::to_string(i) + "\n";
    writeFile(words + "/pairs.txt", text);
    ASSERT_TRUE(listSets().empty());
    setBoardSize(6); // every pair drawn, the cat among them
    int pairsLeft = 0;
    ASSERT_TRUE(loadSetFaces(3, nullptr, &pairsLeft));
    iconSet = 3;
    const int cat = faceShowing(CAT_A);
    ASSERT_NE(cat, 0);
    // Some face other than the cat's. All the others are word pairs, so 1 serves unless the cat
    // has it, and then 2 does.
    const int word = cat == 1 ? 2 : 1;

    // The board is made small only after the loading, so the faces of the large deal are still
    // there to be laid out by hand.
    setBoardSize(2);
    // The cat's two pictures and a word pair, crosswise.
    board[0][0] = Card{cat, 0, 0, 0};
    board[1][0] = Card{word, 0, 0, 1};
    board[0][1] = Card{cat, 0, 0, 1};
    board[1][1] = Card{word, 0, 0, 0};
    // The game is put straight into play, because pressing Start would deal afresh and lose the
    // cards set above. pairsLeft has to match the two pairs on the board for the game to end.
    game.running = 1;
    game.pairsLeft = 2;
    const auto cellShows = [](int x, int y, Rgb colour) {
        // Cells are 74 pixels wide, starting at 469, 193. Cell 0, 0 is read at its middle, 506,
        // 230.
        return screenPixel(469 + 74 * x + 37, 193 + 74 * y + 37) == colour;
    };

    std::vector<ScriptStep> steps{pressCell({0, 0}),
                                  act([&] { EXPECT_TRUE(cellShows(0, 0, CAT_A)); }),
                                  pressCell({1, 0}),
                                  act([&] {
                                      EXPECT_EQ(game.misses, 1) << "a cat and a word of another pair";
                                      EXPECT_EQ(game.hits, 0);
                                  }),
                                  pressCell({0, 0}),
                                  pressCell({0, 1}),
                                  act([&] {
                                      EXPECT_EQ(game.hits, 1) << "the cat's -a and -b";
                                      EXPECT_EQ(board[0][0].removed, 1);
                                      EXPECT_EQ(board[0][1].removed, 1);
                                  })};
    // Each ignored event moves a fade on by one step, so the first pair is gone before the next
    // cards are pressed.
    for (int i = 0; i < 40; ++i)
        steps.push_back(keyEvent(SDLK_x, false));
    steps.push_back(pressCell({1, 0}));
    steps.push_back(pressCell({1, 1}));
    for (int i = 0; i < 40; ++i)
        steps.push_back(keyEvent(SDLK_x, false));
    runScript(std::move(steps));

    // The last two presses took the word's sides in the other order, 1 and then 0, so the order
    // does not matter for a hit.
    EXPECT_EQ(game.hits, 2) << "the word and its other side";
    EXPECT_EQ(game.misses, 1);
    EXPECT_EQ(game.running, 0);
    EXPECT_EQ(game.congratsShown, 1);
    // The panel as for any set.
    drawMainScreen();
    int w = 0, h = 0;
    TTF_SizeText(mediumFont, "Total pairs: 2", &w, &h);
    // The line is centred in a panel 444 pixels wide that starts at 315, so its x comes from the
    // measured width. The tries below are placed likewise: one miss and two hits make 3.
    EXPECT_TRUE(showsText("Total pairs: 2", mediumFont, selectedColour, 315 + (444 - w) / 2, 290));
    EXPECT_TRUE(showsText("3 trys", mediumFont, selectedColour,
                          315 + (444 -
                                 [] {
                                     int tw = 0, th = 0;
                                     TTF_SizeText(mediumFont, "3 trys", &tw, &th);
                                     return tw;
                                 }()) /
                                    2,
                          230));
}

TEST_F(OwnSets, ListSetsPrintsEverySetAndItsProblemsWithoutADisplayAndExitsZero)
{
    solidSet("good", 18, 0);
    writeFile(set("good") + "/zz.png", pngHeaderOnly(10, 10));
    solidSet("few", 2, 0);
    // A second data folder, given through XDG_DATA_DIRS, holds a set that is also called good. The
    // player's own folder comes first and hides it.
    const std::string school = home_ + "/school";
    for (int i = 0; i < 20; ++i)
        writePng(school + "/pairvane/sets/good/" + std::to_string(i) + ".png", solidPicture(10, 10, MAGENTA));

    // The listing runs as a process of its own, with its own environment, so the sets and settings
    // of the test's process play no part.
    const ProcessResult result =
        runListSets(PAIRVANE_BINARY, fixtureTree().root(),
                    {{"XDG_DATA_HOME", home_}, {"XDG_DATA_DIRS", school}, {"SDL_VIDEODRIVER", "x11"}});
    ASSERT_TRUE(result.exited) << result.err;
    EXPECT_EQ(result.exitStatus, 0);
    // The player's good has 19 files, yet 18 pairs are printed: the listing decodes the pictures
    // and counts only those that can be used. The set with too few is printed as well, with the
    // reason it cannot be played.
    EXPECT_EQ(linesOf(result.out),
              (std::vector<std::string>{
                  "few: 2 pairs, " + set("few") + " (not playable: a set needs at least 18 pairs)",
                  "good: 18 pairs, " + set("good"),
                  "good: " + school + "/pairvane/sets/good, hidden by " + set("good"),
                  "Card faces made from pictures are kept in " + faceCacheHome() +
                      "/pairvane (it may be deleted at any time)",
              }));
    const std::vector<std::string> errors = linesOf(result.err);
    ASSERT_EQ(errors.size(), 2u) << result.err;
    EXPECT_EQ(errors[0],
              "BrovikEngine Error: " + set("few") + ": only 2 pairs, a set needs at least 18; not listed");
    // Only the start is compared, since the decoder's own reason follows the bracket.
    EXPECT_EQ(errors[1].rfind("BrovikEngine Error: " + set("good") + "/zz.png: cannot be decoded (", 0), 0u);
}

} // namespace
