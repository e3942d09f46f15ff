// Breaking a word card's text into lines that fit the card.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Breaks `text` at spaces into at most `maxLines` lines each no wider than `maxWidth` by
// `measure`, filling each line before the next; empty when the text does not fit (a word
// wider than the line, or more lines than allowed).
std::vector<std::string> breakIntoLines(const std::string& text, int maxLines, int maxWidth,
                                        const std::function<int(const std::string&)>& measure);
