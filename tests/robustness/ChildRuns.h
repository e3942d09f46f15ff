// Running the real game, or the scripted one, in a copy of the data tree and telling a
// start-up that went through from one that ended.
#pragma once

#include "support/Subprocess.h"

#include <chrono>
#include <string>
#include <vector>

// Generous: it only ends a child that hangs, so that the test fails instead of waiting.
constexpr std::chrono::milliseconds CHILD_LIMIT{60'000};

extern const std::string FIRST_TWO_LINES;
extern const std::string ALL_THREE_LINES;

std::string unableToLoad(const std::string& path);      // the loaders' line for a picture or the font
std::string couldNotLoadSound(const std::string& path); // and for a sound effect

// A private copy of the real data tree, removed again with everything in it.
class DataCopy {
public:
    DataCopy();
    ~DataCopy();
    DataCopy(const DataCopy&) = delete;
    DataCopy& operator=(const DataCopy&) = delete;

    const std::string& root() const { return root_; }
    std::string path(const std::string& relative) const { return root_ + "/" + relative; }

private:
    std::string root_;
};

ProcessOptions dummyDriversIn(const std::string& root, const std::string& audio = "dummy");

// A game that starts waits for events for ever: once the third line is out, what it wrote
// until then is kept and it is killed. One that ends before that is collected with its status.
struct StartUp {
    bool started = false;
    std::string out;
    std::string err;
    ProcessResult ended; // only when it did not start
};
StartUp runUntilStarted(const std::string& program, const ProcessOptions& options);

std::vector<std::string> lines(const std::string& text);
