// The help screen's text: its English lines as the design breaks them, its paragraphs for a
// language that wraps them anew, and where the text stands on the panel.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Help text: the game's first 37 lines, then the keys of every screen, the pause, the
// players, own sets and the records.
constexpr int HELP_LINE_COUNT = 100;
constexpr int HELP_VISIBLE_LINES = 13;
constexpr int HELP_MAX_FIRST_LINE = HELP_LINE_COUNT - HELP_VISIBLE_LINES;
constexpr int HELP_TEXT_X = 321;
constexpr int HELP_TEXT_Y = 45;
constexpr int HELP_LINE_PITCH = 30;
constexpr int HELP_TEXT_ROOM = 757 - HELP_TEXT_X + 1; // to the panel's right edge
extern const char* const helpText[HELP_LINE_COUNT];

// The help text by paragraph, for a language that wraps it anew. English keeps the lines
// above as they have always been broken. A Text paragraph's first line is indented; an Item
// (a key and what it does, a step) is wrapped from the margin.
enum class HelpPart { Heading, Text, Item, KeyLine, Gap };
struct HelpParagraph {
    HelpPart part;
    const char* text; // marked for translation; nullptr for a gap
};
constexpr int HELP_PARAGRAPH_COUNT = 58;
extern const HelpParagraph helpParagraphs[HELP_PARAGRAPH_COUNT];
// The help's lines in the player's language: the English lines when no paragraph has a
// translation, else every paragraph wrapped to `room` by `width` (a text's drawn width).
std::vector<std::string> helpLines(const std::function<int(const std::string&)>& width, int room);
// The first line of the last page of `lineCount` lines.
int helpMaxFirstLine(int lineCount);
