// Child runs of the game in copies of the data tree.
#include "robustness/ChildRuns.h"

#include "support/FixtureTree.h"

#include <filesystem>

// Gives a test a throwaway data tree to run a game in and sorts the run into started or ended.
// DataCopy supplies the directory, dummyDriversIn makes process options from it, and
// runUntilStarted collects both output streams of the child. The strings built here are texts that
// output is compared with, newlines included.
const std::string FIRST_TWO_LINES = "Initiating SDL...\nInitiating Audio Mixer...\n";
// Initialised from the constant above, so it has to stay below it.
const std::string ALL_THREE_LINES = FIRST_TWO_LINES + "Initiatization Complete. Starting Game.\n";

std::string unableToLoad(const std::string& path)
{
    return "BrovikEngine Error: Unable to load: " + path + "\n";
}

std::string couldNotLoadSound(const std::string& path)
{
    return "Could not load sound file: " + path + ".\n";
}

DataCopy::DataCopy() : root_(copyTreeToTemp(PAIRVANE_DATA_DIR)) {}

DataCopy::~DataCopy()
{
    // A test may have taken the permissions away from a directory; give them back first.
    namespace fs = std::filesystem;
    std::error_code ignored;
    // A directory gets its permissions back before increment steps into it; otherwise it could not
    // be opened and the walk would end there.
    for (auto it = fs::recursive_directory_iterator(root_, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored))
        if (it->is_directory(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
    removeTree(root_);
}

ProcessOptions dummyDriversIn(const std::string& root, const std::string& audio)
{
    ProcessOptions options;
    options.workingDirectory = root;
    options.environment = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", audio}};
    return options;
}

StartUp runUntilStarted(const std::string& program, const ProcessOptions& options)
{
    StartUp run;
    RunningProcess child(program, options);
    run.started = child.readStdoutLines(3, CHILD_LIMIT);
    if (run.started) {
        run.out = child.out();
        run.err = child.err();
        child.kill();
        return run;
    }
    // This wait has a CHILD_LIMIT of its own, on top of the one for reading.
    run.ended = child.finish(CHILD_LIMIT);
    run.out = run.ended.out;
    run.err = run.ended.err;
    return run;
}

// Pieces keep their newline, and an unfinished last line is kept too: "a\nb" gives "a\n" and "b",
// an empty text gives nothing.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::string::size_type start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        if (end == std::string::npos) {
            result.push_back(text.substr(start));
            break;
        }
        result.push_back(text.substr(start, end - start + 1));
        start = end + 1;
    }
    return result;
}
