// The built-in and own picture sets of this run, and making the faces of own sets.
#include "game/OwnPictureSets.h"

#include "engine/BrovikEngine.h"
#include "game/CardPictures.h"
#include "game/PictureDecoding.h"
#include "game/TextFonts.h"
#include "game/model/Layout.h"
#include "game/model/SetFolders.h"
#include "game/model/Texts.h"
#include "game/model/WordLines.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The names records are kept under; the player reads them translated.
const char* const BUILT_IN_NAMES[ICON_SET_COUNT] = {N_("animals"), N_("food"), N_("things")};

// Word cards: the game's font, from the small font's size down to where text stays readable.
constexpr int WORD_LARGEST_POINTS = 20;
constexpr int WORD_SMALLEST_POINTS = 9;
constexpr int WORD_MAX_LINES = 3;
constexpr int WORD_AREA_SIDE = 62; // inside the card's edge, with a little margin
constexpr int COVER_PICTURE_SIDE = CARD_TILE_SIDE - 4;

struct Face {
    SDL_Surface* surface = nullptr;
    bool failed = false; // reported once, never tried again
    bool sample = false; // kept when the set's other faces are freed
};

struct OwnSet {
    FoundSet found;
    std::map<std::string, Face> faces; // by what the card shows
    Face cover;
    std::vector<int> usable; // the pairs a deal draws from, once loaded
    bool loaded = false;
    bool tooFew = false; // failed when chosen; said once
};

std::vector<OwnSet> ownSets;

std::string lookOf(const CardSide& side)
{
    return (side.kind == CardSide::Kind::Picture ? "p:" : "w:") + side.text;
}

OwnSet* ownSet(int set)
{
    const int index = set - ICON_SET_COUNT;
    return index >= 0 && index < static_cast<int>(ownSets.size()) ? &ownSets[static_cast<std::size_t>(index)]
                                                                  : nullptr;
}

// A surface of the RGBA picture, in the display's layout once there is a display.
SDL_Surface* surfaceOf(const RgbaImage& image)
{
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, image.width, image.height, 32,
                                                0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
    if (!surface)
        return nullptr;
    SDL_LockSurface(surface);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(static_cast<Uint8*>(surface->pixels) + y * surface->pitch, image.at(0, y),
                    static_cast<std::size_t>(image.width) * 4);
    SDL_UnlockSurface(surface);
    if (!SDL_GetVideoSurface())
        return surface;
    SDL_Surface* converted = SDL_DisplayFormatAlpha(surface);
    if (!converted)
        return surface;
    SDL_FreeSurface(surface);
    return converted;
}

SDL_Surface* makeWordFace(const std::string& text, std::string* problem)
{
    for (int points = WORD_LARGEST_POINTS; points >= WORD_SMALLEST_POINTS; --points) {
        // Quicksand, or Comfortaa for the letters Quicksand lacks (Cyrillic, Greek).
        TTF_Font* font = textFont(faceForText(text), points);
        if (!font) {
            *problem = "the game's font cannot be opened for word cards";
            return nullptr;
        }
        const auto measure = [font](const std::string& line) {
            int w = 0;
            int h = 0;
            return TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0 ? w : WORD_AREA_SIDE + 1;
        };
        const std::vector<std::string> lines = breakIntoLines(text, WORD_MAX_LINES, WORD_AREA_SIDE, measure);
        const int skip = TTF_FontLineSkip(font);
        if (lines.empty() || skip * static_cast<int>(lines.size()) > WORD_AREA_SIDE)
            continue;
        SDL_Surface* card = surfaceOf(plainCardTile());
        if (!card)
            break;
        const int top = (CARD_TILE_SIDE - skip * static_cast<int>(lines.size())) / 2;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, lines[i].c_str(), selectedColour);
            if (!rendered)
                continue;
            SDL_Rect place{static_cast<Sint16>((CARD_TILE_SIDE - rendered->w) / 2),
                           static_cast<Sint16>(top + skip * static_cast<int>(i)), 0, 0};
            SDL_BlitSurface(rendered, nullptr, card, &place);
            SDL_FreeSurface(rendered);
        }
        return card;
    }
    *problem = "too long to fit on a card even at the smallest size";
    return nullptr;
}

// Pictures are decoded on worker threads, two at a time for the two cores of a small
// machine; surfaces, fonts and error lines stay on the game's own thread.
constexpr unsigned DECODING_THREADS = 2;

struct PictureJob {
    std::string path;
    bool cover = false;
    RgbaImage card; // the finished face or cover, in RGBA
    std::string problem;
    bool made = false;
    bool ready = false; // under the jobs' lock
};

std::mutex jobsLock;
std::condition_variable jobDone;
std::vector<std::thread> workers;
std::atomic<bool> stopDecoding{false};

// A close request ends the process while pictures are being decoded: the workers finish the
// picture in hand before the libraries shut down.
void stopWorkersAtExit()
{
    stopDecoding = true;
    for (std::thread& worker : workers)
        if (worker.joinable())
            worker.join();
    workers.clear();
}

void makeCard(PictureJob& job)
{
    RgbaImage picture;
    const int side = job.cover ? COVER_PICTURE_SIDE : FACE_ART_SIDE;
    job.made = decodePicture(job.path, side, &picture, &job.problem);
    if (job.made)
        job.card = job.cover ? coverOnTile(scaleCentreSquare(picture, side))
                             : faceOnTile(scaleCentreSquare(picture, side));
}

// Runs the jobs on the workers and hands each finished one to `take`, in their order, on
// this thread; `waiting` runs while this thread waits, so the screen can show progress and
// the close request is still heard.
void runPictureJobs(std::vector<PictureJob>& jobs, const std::function<void(PictureJob&)>& take,
                    const std::function<void()>& waiting)
{
    static bool stopRegistered = false;
    if (!stopRegistered) {
        std::atexit(stopWorkersAtExit);
        stopRegistered = true;
    }
    std::atomic<std::size_t> next{0};
    auto work = [&jobs, &next] {
        for (std::size_t i = next++; i < jobs.size() && !stopDecoding; i = next++) {
            makeCard(jobs[i]);
            {
                std::lock_guard<std::mutex> hold(jobsLock);
                jobs[i].ready = true;
            }
            jobDone.notify_all();
        }
    };
    const std::size_t threads = std::min<std::size_t>(DECODING_THREADS, jobs.size());
    for (std::size_t t = 0; t < threads; ++t)
        workers.emplace_back(work);
    for (PictureJob& job : jobs) {
        std::unique_lock<std::mutex> hold(jobsLock);
        while (!job.ready) {
            jobDone.wait_for(hold, std::chrono::milliseconds(30));
            if (!job.ready && waiting) {
                hold.unlock();
                waiting();
                hold.lock();
            }
        }
        hold.unlock();
        take(job);
    }
    for (std::thread& worker : workers)
        worker.join();
    workers.clear();
}

void reportFaceProblem(const OwnSet& set, const std::string& file, const std::string& problem,
                       const char* after)
{
    reportError("%s/%s: %s%s", set.found.folder.c_str(), file.c_str(),
                problem.empty() ? "cannot be made into a card" : problem.c_str(), after);
}

// Makes the faces of `sides` that are not made yet (and the cover, when asked), calling
// `progress` with the number made so far before each one and while waiting.
void makeFaces(OwnSet& set, const std::vector<const CardSide*>& sides, bool withCover,
               const std::function<void(int)>& progress)
{
    int done = 0;
    std::vector<PictureJob> jobs;
    std::vector<const CardSide*> pictureSides;
    for (const CardSide* side : sides) {
        Face& face = set.faces[lookOf(*side)];
        if (face.surface || face.failed) {
            ++done;
            continue;
        }
        if (side->kind == CardSide::Kind::Word) {
            if (progress)
                progress(done);
            std::string problem;
            face.surface = makeWordFace(side->text, &problem);
            face.failed = face.surface == nullptr;
            if (face.failed)
                reportError("%s/pairs.txt: \"%s\": %s", set.found.folder.c_str(), side->text.c_str(),
                            problem.c_str());
            ++done;
            continue;
        }
        pictureSides.push_back(side);
    }
    jobs.resize(pictureSides.size());
    for (std::size_t i = 0; i < pictureSides.size(); ++i)
        jobs[i].path = set.found.folder + "/" + pictureSides[i]->text;
    const bool coverWanted =
        withCover && !set.found.contents.cover.empty() && !set.cover.surface && !set.cover.failed;
    if (coverWanted) {
        jobs.emplace_back();
        jobs.back().path = set.found.folder + "/" + set.found.contents.cover;
        jobs.back().cover = true;
    }
    std::size_t index = 0;
    if (progress && !jobs.empty())
        progress(done);
    runPictureJobs(
        jobs,
        [&](PictureJob& job) {
            Face& face = job.cover ? set.cover : set.faces[lookOf(*pictureSides[index])];
            face.surface = job.made ? surfaceOf(job.card) : nullptr;
            face.failed = face.surface == nullptr;
            if (face.failed)
                reportFaceProblem(set, job.cover ? set.found.contents.cover : pictureSides[index]->text,
                                  job.problem, job.cover ? "; the built-in cover is used" : "");
            ++index;
            ++done;
            if (progress)
                progress(done);
        },
        [&] {
            if (progress)
                progress(done);
        });
}

// Makes the faces of every pair; returns the pairs whose two faces both exist.
std::vector<int> makeAllFaces(OwnSet& set, const std::function<void(int, int)>& progress)
{
    const std::vector<SetPair>& pairs = set.found.contents.pairs;
    std::vector<const CardSide*> sides;
    std::map<std::string, bool> counted;
    for (const SetPair& pair : pairs)
        for (const CardSide* side : {&pair.a, &pair.b})
            if (!counted[lookOf(*side)]) {
                counted[lookOf(*side)] = true;
                sides.push_back(side);
            }
    const int total = static_cast<int>(sides.size()) + (set.found.contents.cover.empty() ? 0 : 1);
    makeFaces(set, sides, true, [&](int done) {
        if (progress)
            progress(done, total);
    });
    std::vector<int> usable;
    for (std::size_t i = 0; i < pairs.size(); ++i)
        if (set.faces[lookOf(pairs[i].a)].surface && set.faces[lookOf(pairs[i].b)].surface)
            usable.push_back(static_cast<int>(i));
    return usable;
}

void freeFaces(OwnSet& set, bool samplesToo)
{
    for (auto it = set.faces.begin(); it != set.faces.end();) {
        if (it->second.sample && !samplesToo) {
            ++it;
            continue;
        }
        SDL_FreeSurface(it->second.surface);
        // A face that failed stays known as failed, so its line is not written again.
        if (it->second.failed) {
            it->second.surface = nullptr;
            ++it;
        } else {
            it = set.faces.erase(it);
        }
    }
    if (samplesToo) {
        SDL_FreeSurface(set.cover.surface);
        set.cover = Face{};
    }
}

void reportAll(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        reportError("%s", line.c_str());
}

} // namespace

void listOwnSets()
{
    forgetOwnSets();
    const SetSearch search = findSets(setSearchFoldersFromEnvironment());
    reportAll(search.problems);
    for (const FoundSet& found : search.sets) {
        if (!found.hiddenBy.empty())
            continue;
        reportAll(found.contents.problems);
        if (found.playable()) {
            OwnSet set;
            set.found = found;
            ownSets.push_back(std::move(set));
        }
    }
}

void forgetOwnSets()
{
    for (OwnSet& set : ownSets)
        freeFaces(set, true);
    ownSets.clear();
    if (iconSet >= ICON_SET_COUNT)
        iconSet = 1;
}

namespace {

// A translated line with its %s filled in order; names and folders may be of any length.
std::string textWith(const char* format, std::initializer_list<std::string> values)
{
    std::string text;
    auto value = values.begin();
    for (const char* c = format; *c; ++c) {
        if (c[0] == '%' && c[1] == 's' && value != values.end()) {
            text += *value++;
            ++c;
        } else {
            text += *c;
        }
    }
    return text;
}

} // namespace

void printOwnSets()
{
    TTF_Init();
    const SetSearch search = findSets(setSearchFoldersFromEnvironment());
    auto line = [](const std::string& text) {
        std::fputs(text.c_str(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    std::fflush(stdout);
    reportAll(search.problems);
    if (search.sets.empty())
        line(_("No own picture sets found in:"));
    for (const std::string& folder :
         search.sets.empty() ? setSearchFoldersFromEnvironment() : std::vector<std::string>{})
        line("  " + folder);
    for (const FoundSet& found : search.sets) {
        if (!found.hiddenBy.empty()) {
            // TRANSLATORS: a set's name, its folder, and the folder of the set of that name
            // that is used instead.
            line(textWith(_("%s: %s, hidden by %s"), {found.name, found.folder, found.hiddenBy}));
            continue;
        }
        reportAll(found.contents.problems);
        int pairs = static_cast<int>(found.contents.pairs.size());
        if (found.playable()) {
            OwnSet set;
            set.found = found;
            pairs = static_cast<int>(makeAllFaces(set, nullptr).size());
            freeFaces(set, true);
            if (pairs < MIN_SET_PAIRS)
                reportError("%s: only %d pairs left, a set needs at least 18; it cannot be chosen",
                            found.folder.c_str(), pairs);
        }
        // TRANSLATORS: a set's name, its pairs and its folder.
        std::string text =
            textWith(P_("%s: %s pair, %s", "%s: %s pairs, %s", static_cast<unsigned long>(pairs)),
                     {found.name, std::to_string(pairs), found.folder});
        if (pairs < MIN_SET_PAIRS)
            text += _(" (not playable: a set needs at least 18 pairs)");
        line(text);
    }
    TTF_Quit();
}

int pictureSetCount() { return ICON_SET_COUNT + static_cast<int>(ownSets.size()); }

const char* pictureSetName(int set)
{
    if (set >= 0 && set < ICON_SET_COUNT)
        return BUILT_IN_NAMES[set];
    const OwnSet* own = ownSet(set);
    return own ? own->found.name.c_str() : "";
}

const char* chosenSetName() { return pictureSetName(iconSet); }

std::string shownPictureSetName(const std::string& name)
{
    for (const char* builtIn : BUILT_IN_NAMES)
        if (name == builtIn)
            return _(builtIn);
    return name;
}

int setFaceCount(int set)
{
    const OwnSet* own = ownSet(set);
    if (!own)
        return FACES_PER_SET;
    return static_cast<int>(own->loaded ? own->usable.size() : own->found.contents.pairs.size());
}

SDL_Surface* cardPicture(int set, int face, int side)
{
    if (set >= 0 && set < ICON_SET_COUNT)
        return face >= 0 && face <= FACES_PER_SET ? iconSets[set][face] : nullptr;
    OwnSet* own = ownSet(set);
    if (!own)
        return nullptr;
    if (face == 0)
        return own->cover.surface ? own->cover.surface : iconSets[0][0];
    if (!own->loaded || face < 1 || face > static_cast<int>(own->usable.size()))
        return nullptr;
    const SetPair& pair =
        own->found.contents.pairs[static_cast<std::size_t>(own->usable[static_cast<std::size_t>(face - 1)])];
    const auto found = own->faces.find(lookOf(side == 0 ? pair.a : pair.b));
    return found == own->faces.end() ? nullptr : found->second.surface;
}

int setSamples(int set, SDL_Surface* samples[3])
{
    if (set >= 0 && set < ICON_SET_COUNT) {
        for (int i = 0; i < 3; ++i)
            samples[i] = iconSets[set][sampleRows[set].pictures[i]];
        return 3;
    }
    OwnSet* own = ownSet(set);
    if (!own)
        return 0;
    // The first pairs' first cards, taken a few at a time until three are made.
    const std::vector<SetPair>& pairs = own->found.contents.pairs;
    std::size_t next = 0;
    int count = 0;
    while (count < 3 && next < pairs.size()) {
        std::vector<const CardSide*> wanted;
        for (std::size_t i = next; i < pairs.size() && wanted.size() < static_cast<std::size_t>(3 - count);
             ++i) {
            const Face& face = own->faces[lookOf(pairs[i].a)];
            if (!face.failed)
                wanted.push_back(&pairs[i].a);
            next = i + 1;
        }
        makeFaces(*own, wanted, false, nullptr);
        for (const CardSide* side : wanted) {
            Face& face = own->faces[lookOf(*side)];
            if (face.surface && count < 3) {
                face.sample = true;
                samples[count++] = face.surface;
            }
        }
    }
    return count;
}

bool loadSetFaces(int set, const std::function<void(int, int)>& progress, int* pairsLeft)
{
    OwnSet* own = ownSet(set);
    if (!own)
        return set >= 0 && set < ICON_SET_COUNT;
    if (own->loaded)
        return true;
    const std::vector<int> usable = makeAllFaces(*own, progress);
    *pairsLeft = static_cast<int>(usable.size());
    if (*pairsLeft < MIN_SET_PAIRS) {
        if (!own->tooFew)
            reportError("%s: only %d pairs left, a set needs at least 18; it cannot be chosen",
                        own->found.folder.c_str(), *pairsLeft);
        own->tooFew = true;
        return false;
    }
    own->usable = usable;
    own->loaded = true;
    return true;
}

void releaseSetFaces(int set)
{
    OwnSet* own = ownSet(set);
    if (!own)
        return;
    freeFaces(*own, false);
    own->loaded = false;
    own->usable.clear();
}
