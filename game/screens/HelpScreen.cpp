// The help screen: the help text, thirteen lines at a time, scrolled one line per press.
#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "engine/Sound.h"
#include "game/model/HelpText.h"
#include "game/model/Texts.h"
#include "game/screens/KeyboardKeys.h"
#include "game/screens/MainScreen.h"
#include "game/screens/ModalScreens.h"
#include "game/start/Entry.h"
#include "game/text/Labels.h"
#include "game/text/Speech.h"
#include "game/text/TextFonts.h"

#include <string>
#include <vector>

namespace {

// Runs a modal loop: runHelpScreen breaks the text into lines once and keeps the index of the top
// line, which presses on Prev and Next move and from which drawHelpPage draws the page. Keys
// arrive already turned into presses, so one branch serves mouse and keyboard. Highlights live in
// hover flags of the global game record; drawHelpButton picks its colour from them, so a flag must
// change before its label is drawn.
void drawHelpButton(const ModalLabel& label)
{
    drawLabel(_(label.text), game.*label.hover ? hoverColour : normalColour, label.x, label.y, mediumFont,
              labelRoom(label));
}

// The help text in the player's language, broken into lines as wide as the panel allows.
std::vector<std::string> shownHelpLines()
{
    return helpLines(
        [](const std::string& line) { return textWidth(fitText(line, smallFont, 0).font, line); },
        HELP_TEXT_ROOM);
}

void drawHelpPage(const std::vector<std::string>& lines, int firstLine)
{
    std::string said;
    for (int k = 0; k < HELP_VISIBLE_LINES && firstLine + k < static_cast<int>(lines.size()); ++k) {
        const std::string& line = lines[static_cast<std::size_t>(firstLine + k)];
        // A line of nothing but spaces is skipped: find_first_not_of gives npos for it, and substr
        // would throw on that.
        if (line.find_first_not_of(' ') != std::string::npos)
            said += (said.empty() ? "" : " ") + line.substr(line.find_first_not_of(' '));
    }
    speak(said);
    restorePanel();
    for (int k = 0; k < HELP_VISIBLE_LINES && firstLine + k < static_cast<int>(lines.size()); ++k)
        drawLabel(lines[static_cast<std::size_t>(firstLine + k)].c_str(), selectedColour, HELP_TEXT_X,
                  HELP_TEXT_Y + HELP_LINE_PITCH * k, smallFont, HELP_TEXT_ROOM);
    for (const auto& label : helpButtons)
        drawHelpButton(label);
    updateWholeScreen();
}

void handleHelpMotion(int x, int y)
{
    if (const ModalLabel* label = findHelpButton(x, y)) {
        // Only the change from 0 to 1 clicks and redraws, so moving about inside a button stays
        // silent.
        if (!(game.*label->hover)) {
            playSound(game.clickSound);
            game.*label->hover = 1;
            drawHelpButton(*label);
        }
        return;
    }
    // Over no button, one highlight is taken back per motion event; two lit labels need two
    // events.
    for (HelpButton button : helpUnhoverOrder) {
        const ModalLabel& label = helpButtons[static_cast<int>(button)];
        if (game.*label.hover) {
            game.*label.hover = 0;
            drawHelpButton(label);
            return;
        }
    }
}

} // namespace

void runHelpScreen()
{
    const ModalPlace place(SpokenPlace::Help);
    dimScreen();
    const std::vector<std::string> lines = shownHelpLines();
    const int maxFirstLine = helpMaxFirstLine(static_cast<int>(lines.size()));
    int firstLine = 0;
    bool redrawNeeded = true;
    for (;;) {
        // True on the first round only; later pages are drawn by the press branches below.
        if (redrawNeeded) {
            drawHelpPage(lines, firstLine);
            redrawNeeded = false;
        }
        // A key that stands for a button arrives as a press on it.
        SDL_Event event;
        if (!takeModalEvent(&event, pressForHelpKey))
            continue;
        switch (event.type) {
        case SDL_MOUSEMOTION: handleHelpMotion(event.motion.x, event.motion.y); break;
        case SDL_MOUSEBUTTONDOWN: {
            const ModalLabel* label = findHelpButton(event.button.x, event.button.y);
            // Buttons are told apart by their address in helpButtons, so a press that hits none
            // matches no branch.
            if (label == &helpButtons[static_cast<int>(HelpButton::Prev)]) {
                if (firstLine > 0) {
                    --firstLine;
                    drawHelpPage(lines, firstLine);
                }
            } else if (label == &helpButtons[static_cast<int>(HelpButton::Next)]) {
                // The draw stands outside this test: at the last page firstLine stays put, but the
                // same lines are spoken again.
                if (firstLine < maxFirstLine)
                    ++firstLine;
                drawHelpPage(lines, firstLine);
            } else if (label == &helpButtons[static_cast<int>(HelpButton::Close)]) {
                // A mouse press on Close leaves its highlight flag set; cleared here, the label
                // starts in its normal colour next time.
                game.hoverClose = 0;
                drawMainScreen();
                return;
            }
            break;
        }
        default: break;
        }
    }
}
