// Word cards: greedy line breaking at spaces.
#include "game/model/WordLines.h"

#include <sstream>

// Packs words into lines greedily, asking the caller's measure about each whole candidate line;
// text without words also gives an empty result.
std::vector<std::string> breakIntoLines(const std::string& text, int maxLines, int maxWidth,
                                        const std::function<int(const std::string&)>& measure)
{
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        if (measure(word) > maxWidth)
            return {};
        if (!lines.empty() && measure(lines.back() + " " + word) <= maxWidth) {
            lines.back() += " " + word;
            continue;
        }
        // Checked only when a word needs a new line, so the last allowed line can still fill up.
        if (static_cast<int>(lines.size()) == maxLines)
            return {};
        lines.push_back(word);
    }
    return lines;
}
