// The rules of a picture set's folder: which pairs its files and its pairs.txt make. Fed the
// names and the text by game/sets/SetSearch.cpp; nothing here reads a file or the environment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int MIN_SET_PAIRS = 18;  // the largest board's pairs
constexpr int MAX_SET_PAIRS = 200; // more are left out, the first by name kept
constexpr std::uint64_t MAX_PICTURE_FILE_BYTES = 64ull * 1024 * 1024;
constexpr std::uint64_t MAX_PICTURE_PIXELS = 50'000'000;

// One card of a pair: a picture file of the folder, or a word drawn on a plain card.
struct CardSide {
    enum class Kind { Picture, Word };
    Kind kind = Kind::Picture;
    std::string text; // the file name, or the word
    bool operator==(const CardSide& o) const { return kind == o.kind && text == o.text; }
};

// What a card looks like: two sides with the same look show the same card. A picture set's
// faces are kept by it, and two pairs never share one.
std::string lookOf(const CardSide& side);

// Two cards that are a hit together. A picture pair and a one-sided word have a == b.
struct SetPair {
    CardSide a, b;
};

// A file of a set's folder as the listing sees it: its name. Sizes are not looked up, so
// listing many sets costs next to nothing; a picture's size is checked when it is read.
struct FolderEntry {
    std::string name;
};

struct SetContents {
    std::vector<SetPair> pairs; // at most MAX_SET_PAIRS, in the order the deal numbers them
    std::string cover;          // file name of the folder's own cover, or empty
    // One line per bad input, each naming the file (its whole path) and what was wrong.
    std::vector<std::string> problems;
    int pairsFound = 0; // before the cut to MAX_SET_PAIRS
};

// Which pairs the files of a folder make: pairs.txt lines first claim the pictures they
// name, then `name-a.x` and `name-b.y` make one pair of two pictures, and every other
// picture is a pair of its own. Pairs made from files come in file-name order (nameLess),
// then the pairs.txt lines in their order. `pairsText` is null when there is no pairs.txt.
// `files` holds only what the folder's scan kept: no hidden files, subfolders or pairs.txt.
SetContents readSetContents(const std::string& folder, const std::vector<FolderEntry>& files,
                            const std::string* pairsText);

// Picture files the game reads, by their extension (any case).
bool isPictureName(const std::string& name);
// Case-insensitive (ASCII letters), then byte order: the order of sets and of files.
bool nameLess(const std::string& a, const std::string& b);
