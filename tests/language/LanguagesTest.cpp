// Every language against the real fonts: each text a player reads has its letters in the
// font it is drawn in and fits its place at the size drawn; Cyrillic and Greek words show
// their letters on cards.
#include "game/model/Board.h"
#include "game/model/FacePixels.h"
#include "game/model/HelpText.h"
#include "game/model/Layout.h"
#include "game/model/RecordTable.h"
#include "game/model/Texts.h"
#include "game/model/Turns.h"
#include "game/sets/PictureSets.h"
#include "game/text/Labels.h"
#include "game/text/Language.h"
#include "game/text/TextFonts.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <libintl.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The selection screen's notes and marker run from x 580 to the panel's right end.
constexpr int NOTE_ROOM = 757 - SELECTED_MARKER_X;

std::vector<std::string> languages()
{
    std::vector<std::string> found;
    std::ifstream list(PAIRVANE_PO_DIR "/LINGUAS");
    std::string word;
    while (list >> word) {
        if (word[0] == '#') {
            std::getline(list, word);
            continue;
        }
        found.push_back(word);
    }
    return found;
}

// The game's own start-up choice of catalogs, pointed at this build's; LANGUAGE picks the
// language, resolved as at start-up, and the setlocale there drops what gettext remembered
// of the one before.
void speak(const std::string& language)
{
    setenv("LANGUAGE", language.c_str(), 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setUpLanguageFrom(PAIRVANE_CATALOG_DIR);
}

struct Place {
    std::string what;
    std::string text;
    TTF_Font* font;
    int room;
};

// Every text of the screens in the current language with the place it is drawn in.
std::vector<Place> screenTexts()
{
    std::vector<Place> places;
    for (const MainScreenEntry& entry : mainScreen)
        for (bool running : {false, true})
            if (entry.idleText)
                places.push_back(
                    {"main label", labelText(entry, running), fontOf(entry.font), labelRoom(entry)});
    for (const ModalLabel& label : helpButtons)
        places.push_back({"help button", _(label.text), mediumFont, labelRoom(label)});
    places.push_back({"selection Close", _(pictureSetClose.text), mediumFont, labelRoom(pictureSetClose)});
    places.push_back({"selection marker", _("Selected"), smallFont, NOTE_ROOM});
    char text[256];
    for (int pairs : {0, 1, 2, 5, 17}) {
        std::snprintf(text, sizeof text,
                      P_("Only %d pairs", "Only %d pairs", static_cast<unsigned long>(pairs)), pairs);
        places.push_back({"selection note", text, smallFont, NOTE_ROOM});
    }
    std::snprintf(text, sizeof text, _("Loading %d of %d"), 100, 100);
    places.push_back({"loading note", text, smallFont, NOTE_ROOM});
    // The panel's lines for counts that take every plural form, on every board.
    for (int count : {1, 2, 3, 5, 11, 21, 22, 25, 101, 9999})
        for (int size : {2, 4, 6}) {
            GameState state{};
            state.elapsedSeconds = count;
            state.hits = count;
            for (int line = 0; line < PANEL_LINE_COUNT; ++line) {
                formatPanelLine(line, state, size, text, sizeof text);
                places.push_back({"panel line " + std::to_string(line), text, mediumFont, PANEL_BAND_WIDTH});
            }
            Record best;
            best.seconds = count;
            best.tries = count;
            places.push_back({"best line", bestLineText(false, best), mediumFont, PANEL_BAND_WIDTH});
        }
    places.push_back({"best line", bestLineText(true, Record{}), mediumFont, PANEL_BAND_WIDTH});
    for (const PanelLine& line : pauseLines)
        places.push_back({"pause line", _(line.text), mediumFont, PANEL_BAND_WIDTH});
    // The end panel of a game of several players: who won (each seat in turn, or a draw), the
    // line that says the board was completed, and every seat's pairs.
    places.push_back({"several players' second line", _("Completed in"), mediumFont, PANEL_BAND_WIDTH});
    for (int choice = 0; choice < PLAYERS_CHOICE_COUNT; ++choice) {
        Turns together = startTurns(choice);
        if (!severalPlayers(together))
            continue;
        for (int winner = -1; winner < together.players; ++winner) {
            for (int seat = 0; seat < together.players; ++seat)
                together.pairs[seat] = winner < 0 ? 9 : (seat == winner ? 18 : 9);
            places.push_back({"winner line", winnerLine(together), mediumFont, PANEL_BAND_WIDTH});
            pairsLine(together, text, sizeof text);
            places.push_back({"pairs line", text, mediumFont, PANEL_BAND_WIDTH});
        }
    }
    return places;
}

std::vector<std::string> shownHelp()
{
    return helpLines(
        [](const std::string& line) { return textWidth(fitText(line, smallFont, 0).font, line); },
        HELP_TEXT_ROOM);
}

class LanguagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_NE(SDL_SetVideoMode(800, 600, 32, SDL_SWSURFACE), nullptr) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0);
        // The real data tree: the fonts are what this test is about.
        ASSERT_EQ(chdir(PAIRVANE_DATA_DIR), 0);
        largeFont = TTF_OpenFont(LATIN_FONT_FILE, 40);
        mediumFont = TTF_OpenFont(LATIN_FONT_FILE, 32);
        smallFont = TTF_OpenFont(LATIN_FONT_FILE, 20);
        ASSERT_TRUE(largeFont && mediumFont && smallFont);
    }
    void TearDown() override
    {
        unsetenv("LANGUAGE");
        unsetenv("LC_ALL");
        setTextLookups(nullptr, nullptr);
        setCatalogCheck(nullptr);
    }
};

// The catalog files asked about while LANGUAGE is resolved.
std::vector<std::string> catalogsAsked;

bool askedCatalog(const std::string& file)
{
    catalogsAsked.push_back(file);
    struct stat info {};
    return stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

TEST_F(LanguagesTest, LanguageIsResolvedOnceToOneNameWithACatalog)
{
    struct Case {
        std::string language;
        std::string resolved; // what gettext is left to walk on every text
    };
    const Case cases[] = {
        {"de", "de"},
        {"de_AT.UTF-8@euro:fr", "de"}, // the shorter forms, as gettext takes them
        {"pt_BR:pt", "pt_BR"},
        {"xx:yy_ZZ:fr:de", "fr"},        // the first with a catalog
        {"xx:C:de", "C"},                // C stops the list: English
        {"xx", "C"},                     // no catalog at all: English, not LANG's
        {"../de:/de:de/..:..:fr", "fr"}, // paths are never joined to the folder
        {"de..:fr", "fr"},               // nor a ".." without a '/', shorter forms and all
        {":::sv", "sv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        speak(c.language);
        EXPECT_STREQ(std::getenv("LANGUAGE"), c.resolved.c_str());
        if (c.resolved == "C")
            EXPECT_STREQ(_("Congratulations!"), "Congratulations!");
        else
            EXPECT_STRNE(_("Congratulations!"), "Congratulations!");
    }
}

TEST_F(LanguagesTest, TenThousandUnknownNamesAreWalkedOnceNotOnEveryText)
{
    std::string language;
    for (int k = 0; k < 10000; ++k)
        language += "q" + std::to_string(k) + ":";
    language += "de";
    catalogsAsked.clear();
    setCatalogCheck(askedCatalog);
    speak(language);
    const std::size_t asked = catalogsAsked.size();
    // One question a name, the last one answered.
    EXPECT_EQ(asked, 10001u);
    EXPECT_EQ(catalogsAsked.back(), std::string(PAIRVANE_CATALOG_DIR) + "/de/LC_MESSAGES/pairvane.mo");
    // Every text of the screens and the help after it: gettext is left one name to try.
    EXPECT_STREQ(std::getenv("LANGUAGE"), "de");
    EXPECT_GT(screenTexts().size(), 50u);
    EXPECT_GT(shownHelp().size(), 20u);
    EXPECT_STREQ(_("Congratulations!"), dgettext("pairvane", "Congratulations!"));
    EXPECT_STRNE(_("Congratulations!"), "Congratulations!");
    EXPECT_EQ(catalogsAsked.size(), asked);
}

// No honest translation is thrown away by the checks of a catalog's texts: every text of
// every language is used as its catalog gives it.
TEST_F(LanguagesTest, EveryRealTranslationPassesTheChecks)
{
    for (const std::string& language : languages()) {
        SCOPED_TRACE(language);
        speak(language);
        const std::string po = std::string(PAIRVANE_PO_DIR) + "/" + language + ".po";
        std::ifstream file(po);
        std::string line, msgid;
        int checked = 0;
        // Single-line msgids are enough to name the formats: each of ours has one.
        while (std::getline(file, line)) {
            if (line.rfind("msgid \"", 0) == 0 && line.size() > 8 && line.back() == '"') {
                msgid = line.substr(7, line.size() - 8);
                if (msgid.find('\\') != std::string::npos)
                    continue;
                EXPECT_STREQ(_(msgid.c_str()), dgettext("pairvane", msgid.c_str())) << msgid;
                for (unsigned long n : {1ul, 2ul, 5ul, 21ul})
                    EXPECT_STREQ(P_(msgid.c_str(), msgid.c_str(), n),
                                 dngettext("pairvane", msgid.c_str(), msgid.c_str(), n))
                        << msgid << " " << n;
                ++checked;
            }
        }
        EXPECT_GT(checked, 40);
    }
}

TEST_F(LanguagesTest, EveryTextHasItsLettersAndFitsItsPlaceInEveryLanguage)
{
    const std::vector<std::string> all = languages();
    ASSERT_GE(all.size(), 12u);
    for (const std::string& language : all) {
        SCOPED_TRACE(language);
        speak(language);
        // A language whose catalog does not load would pass as English.
        ASSERT_STRNE(_("Congratulations!"), "Congratulations!");
        for (const Place& place : screenTexts()) {
            const FittedFont fitted = fitText(place.text, place.font, place.room);
            const std::string missing = lettersMissing(faceForText(place.text), place.text);
            EXPECT_EQ(missing, "") << place.what << " \"" << place.text << "\" lacks letters";
            EXPECT_LE(textWidth(fitted.font, place.text), place.room)
                << place.what << " \"" << place.text << "\" at " << fitted.points << " points";
            EXPECT_GE(fitted.points, TEXT_FLOOR_POINTS) << place.what << " \"" << place.text << "\"";
        }
        const std::vector<std::string> lines = shownHelp();
        EXPECT_GE(lines.size(), static_cast<std::size_t>(HELP_VISIBLE_LINES));
        for (const std::string& line : lines) {
            EXPECT_EQ(lettersMissing(faceForText(line), line), "") << "help line \"" << line << "\"";
            // Help lines are wrapped, never shrunk: each fits at the small font's own size.
            const FittedFont fitted = fitText(line, smallFont, HELP_TEXT_ROOM);
            EXPECT_EQ(fitted.points, 20) << "help line \"" << line << "\"";
            EXPECT_LE(textWidth(fitted.font, line), HELP_TEXT_ROOM) << "help line \"" << line << "\"";
        }
    }
}

// Languages of three plural forms: the panel's counts take the form the catalog gives each
// number, not the form of one or two for all. 22 and 25 tell the rules of these four apart.
TEST_F(LanguagesTest, ThePanelsCountsTakeEachNumbersPluralForm)
{
    struct Case {
        const char* language;
        int count;
        const char* seconds;
        const char* tries;
    };
    // clang-format off
    const Case cases[] = {
        // language, count, seconds line,   tries line
        {"ru", 1,  "1 секунду",  "1 попытку"},
        {"ru", 2,  "2 секунды",  "2 попытки"},
        {"ru", 5,  "5 секунд",   "5 попыток"},
        {"ru", 22, "22 секунды", "22 попытки"},
        {"ru", 25, "25 секунд",  "25 попыток"},
        {"uk", 1,  "1 секунду",  "1 спробу"},
        {"uk", 2,  "2 секунди",  "2 спроби"},
        {"uk", 5,  "5 секунд",   "5 спроб"},
        {"uk", 22, "22 секунди", "22 спроби"},
        {"uk", 25, "25 секунд",  "25 спроб"},
        {"cs", 1,  "1 sekundu",  "1 pokus"},
        {"cs", 2,  "2 sekundy",  "2 pokusy"},
        {"cs", 5,  "5 sekund",   "5 pokusů"},
        {"cs", 22, "22 sekund",  "22 pokusů"},
        {"cs", 25, "25 sekund",  "25 pokusů"},
        {"pl", 1,  "1 sekundę",  "1 próbie"},
        {"pl", 2,  "2 sekundy",  "2 próbach"},
        {"pl", 5,  "5 sekund",   "5 próbach"},
        {"pl", 22, "22 sekundy", "22 próbach"},
        {"pl", 25, "25 sekund",  "25 próbach"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.count));
        speak(c.language);
        GameState state{};
        state.elapsedSeconds = c.count;
        state.hits = c.count;
        char text[256];
        formatPanelLine(2, state, 4, text, sizeof text);
        EXPECT_STREQ(text, c.seconds);
        formatPanelLine(4, state, 4, text, sizeof text);
        EXPECT_STREQ(text, c.tries);
    }
}

// The players label shows one choice at a time: each of them, English's "vs medium" too,
// ends inside the label's panel, drawn no smaller than the help text.
TEST_F(LanguagesTest, EveryPlayersChoiceFitsItsPanelInEveryLanguage)
{
    std::vector<std::string> all = languages();
    all.push_back("C");
    const MainScreenEntry& entry = mainEntry(MainControl::Players);
    for (const std::string& language : all) {
        SCOPED_TRACE(language);
        speak(language);
        for (int choice = 0; choice < PLAYERS_CHOICE_COUNT; ++choice) {
            GameState state{};
            state.playersChoice = choice;
            const char* text = shownLabelText(entry, state);
            const FittedFont fitted = fitText(text, mediumFont, shownLabelRoom(entry, state));
            EXPECT_LE(entry.x + textWidth(fitted.font, text) - 1, PLAYERS_LABEL_RIGHT)
                << "\"" << text << "\" at " << fitted.points << " points";
            EXPECT_GE(fitted.points, 20) << "\"" << text << "\"";
        }
    }
}

TEST_F(LanguagesTest, EnglishIsDrawnAsAlwaysInItsOwnFontAndSize)
{
    for (const char* language : {"C", "en", "en_GB"}) {
        SCOPED_TRACE(language);
        speak(language);
        for (const Place& place : screenTexts()) {
            const FittedFont fitted = fitText(place.text, place.font, place.room);
            EXPECT_EQ(fitted.font, place.font) << place.what << " \"" << place.text << "\"";
            EXPECT_EQ(faceForText(place.text), FontFace::Latin) << place.text;
        }
        const std::vector<std::string> lines = shownHelp();
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(HELP_LINE_COUNT));
        for (int k = 0; k < HELP_LINE_COUNT; ++k)
            EXPECT_EQ(lines[static_cast<std::size_t>(k)], helpText[k]);
    }
}

TEST_F(LanguagesTest, ATextTooLongForItsPlaceShrinksInStepsToTheFloorAndNoFurther)
{
    const std::string word = "Spielfeldgrößenauswahl";
    const int full = textWidth(mediumFont, word);
    // Room for the word at some size between the full one and the floor: the largest size
    // of the steps that fits is chosen.
    const FittedFont fitted = fitText(word, mediumFont, full * 3 / 4);
    EXPECT_LT(fitted.points, 32);
    EXPECT_EQ((32 - fitted.points) % TEXT_POINTS_STEP, 0);
    EXPECT_LE(textWidth(fitted.font, word), full * 3 / 4);
    EXPECT_GT(textWidth(textFont(FontFace::Latin, fitted.points + TEXT_POINTS_STEP), word), full * 3 / 4);
    // No room at all: the floor, however wide it draws.
    EXPECT_EQ(fitText(word, mediumFont, 10).points, TEXT_FLOOR_POINTS);
}

TEST_F(LanguagesTest, LettersQuicksandLacksAreDrawnInComfortaa)
{
    struct Case {
        const char* text;
        FontFace face;
    };
    const Case cases[] = {
        {"Start", FontFace::Latin},  {"Größe ção ł ř", FontFace::Latin}, {"Старт", FontFace::Wide},
        {"Βοήθεια", FontFace::Wide}, {"Їжа ґ є", FontFace::Wide},        {"ok кот", FontFace::Wide},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(faceForText(c.text), c.face) << c.text;
        EXPECT_EQ(lettersMissing(c.face, c.text), "") << c.text;
    }
    // The reason for the second font: Quicksand has no Cyrillic or Greek.
    EXPECT_EQ(lettersMissing(FontFace::Latin, "кот γάτα"), "котγάτα");
}

// Every pixel that `font` inks fully for `text`, drawn on one line centred on a card as the
// word cards are, is ink on `card`.
bool inkShown(SDL_Surface* card, TTF_Font* font, const std::string& text)
{
    if (!font)
        return false;
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, text.c_str(), selectedColour);
    const int left = (CARD_TILE_SIDE - drawn->w) / 2;
    const int top = (CARD_TILE_SIDE - TTF_FontLineSkip(font)) / 2;
    int inked = 0;
    int matched = 0;
    SDL_LockSurface(card);
    for (int y = 0; y < drawn->h; ++y)
        for (int x = 0; x < drawn->w; ++x) {
            Uint8 r, g, b, a;
            const Uint32 at = static_cast<Uint32*>(drawn->pixels)[y * drawn->pitch / 4 + x];
            SDL_GetRGBA(at, drawn->format, &r, &g, &b, &a);
            if (a != 255 || left + x < 0 || top + y < 0 || left + x >= card->w || top + y >= card->h)
                continue;
            ++inked;
            const Uint32 shown = static_cast<Uint32*>(card->pixels)[(top + y) * card->pitch / 4 + left + x];
            SDL_GetRGBA(shown, card->format, &r, &g, &b, &a);
            matched += r == selectedColour.r && g == selectedColour.g && b == selectedColour.b;
        }
    SDL_UnlockSurface(card);
    SDL_FreeSurface(drawn);
    return inked > 0 && matched == inked;
}

// The words of an own set in Cyrillic and in Greek: every pixel that Comfortaa inks fully
// for the word is ink on its card, where Quicksand's missing-letter boxes mostly are not.
TEST_F(LanguagesTest, CyrillicAndGreekWordsShowTheirLettersOnCards)
{
    char folder[] = "/tmp/pairvane-words-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::vector<std::pair<std::string, std::vector<std::string>>> sets = {
        {"слова",
         {"кот", "дом", "лес", "сыр", "мяч", "сок", "нос", "рак", "лук", "жук", "мир", "суп", "лёд", "ёж",
          "щи", "юла", "яма", "эхо"}},
        {"λέξεις",
         {"γάτα", "σκύλος", "ψάρι", "ήλιος", "νερό", "δέντρο", "σπίτι", "μήλο", "φως", "ζώο", "ώρα", "λύκος",
          "χιόνι", "θάλασσα", "βουνό", "ξύλο", "πόρτα", "άλογο"}},
    };
    for (const auto& set : sets) {
        const std::string path = std::string(folder) + "/pairvane/sets/" + set.first;
        std::filesystem::create_directories(path);
        std::ofstream pairs(path + "/pairs.txt");
        for (const std::string& word : set.second)
            pairs << word << "\n";
    }
    setenv("XDG_DATA_HOME", folder, 1);
    setenv("XDG_DATA_DIRS", folder, 1);
    listOwnSets();
    ASSERT_EQ(pictureSetCount(), BUILT_IN_SET_COUNT + 2);
    setBoardSize(6); // a deal of 18 pairs: every word of the sets
    for (int set = BUILT_IN_SET_COUNT; set < pictureSetCount(); ++set) {
        int pairsLeft = 0;
        ASSERT_TRUE(loadSetFaces(
            set, [](int, int) {}, &pairsLeft))
            << pictureSetName(set);
        const auto& words = std::string(pictureSetName(set)) == "слова" ? sets[0].second : sets[1].second;
        ASSERT_EQ(setFaceCount(set), static_cast<int>(words.size()));
        // One line, at whichever size the card's maker chose.
        const auto inkShownAtSomeSize = [](SDL_Surface* card, FontFace face, const std::string& text) {
            for (int points = 20; points >= 9; --points)
                if (inkShown(card, textFont(face, points), text))
                    return true;
            return false;
        };
        // The deal lays the words in its own order, and a short word's ink may lie inside a
        // longer one's: every word must have a card of its own that shows it (a matching).
        const std::size_t n = words.size();
        std::vector<std::vector<bool>> shows(n, std::vector<bool>(n + 1, false));
        for (std::size_t face = 1; face <= n; ++face) {
            SDL_Surface* card = cardPicture(set, static_cast<int>(face), 0);
            ASSERT_NE(card, nullptr) << face;
            for (std::size_t w = 0; w < n; ++w)
                shows[w][face] = inkShownAtSomeSize(card, FontFace::Wide, words[w]);
        }
        std::vector<int> wordOnFace(n + 1, -1);
        std::function<bool(std::size_t, std::vector<bool>&)> place = [&](std::size_t w,
                                                                         std::vector<bool>& tried) {
            for (std::size_t face = 1; face <= n; ++face)
                if (shows[w][face] && !tried[face]) {
                    tried[face] = true;
                    if (wordOnFace[face] < 0 || place(static_cast<std::size_t>(wordOnFace[face]), tried)) {
                        wordOnFace[face] = static_cast<int>(w);
                        return true;
                    }
                }
            return false;
        };
        for (std::size_t w = 0; w < n; ++w) {
            std::vector<bool> tried(n + 1, false);
            EXPECT_TRUE(place(w, tried)) << words[w] << " is not drawn in Comfortaa on a card of its own";
        }
        int latinPasses = 0;
        for (std::size_t face = 1; face <= n; ++face)
            if (wordOnFace[face] >= 0)
                latinPasses +=
                    inkShownAtSomeSize(cardPicture(set, static_cast<int>(face), 0), FontFace::Latin,
                                       words[static_cast<std::size_t>(wordOnFace[face])])
                        ? 1
                        : 0;
        // The check tells the fonts apart: Quicksand's boxes fail it (a thin box may happen
        // to lie inside a short word's ink, so not for every word).
        EXPECT_LT(latinPasses, static_cast<int>(words.size()) / 2) << pictureSetName(set);
    }
    setBoardSize(4);
    std::filesystem::remove_all(folder);
}

} // namespace
