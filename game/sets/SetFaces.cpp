// Making the faces of a picture set: its samples for the selection screen, and the faces of
// the pairs each deal draws. Words are drawn here; pictures go to the decoding workers.
#include "game/sets/PictureSets.h"

#include "engine/BrovikEngine.h"
#include "game/canvas/GamePictures.h"
#include "game/model/Board.h"
#include "game/model/EscapedNames.h"
#include "game/model/Layout.h"
#include "game/pictures/DecodingWorkers.h"
#include "game/pictures/PictureDecoding.h"
#include "game/sets/PictureSetStore.h"
#include "game/sets/WordCards.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>

namespace {

constexpr int SAMPLES_PER_SET = 3;

void reportFaceProblem(const PictureSet& set, const std::string& file, const std::string& problem,
                       const char* after)
{
    reportError("%s: %s%s", escapeControlCharacters(set.found.folder + "/" + file).c_str(),
                problem.empty() ? "cannot be made into a card" : problem.c_str(), after);
}

// Draws the word cards among `sides` that are not made yet and counts those made before;
// returns the picture sides still to make.
std::vector<const CardSide*> makeWordFaces(PictureSet& set, const std::vector<const CardSide*>& sides,
                                           const std::function<void(int)>& progress, int& done)
{
    std::vector<const CardSide*> pictures;
    for (const CardSide* side : sides) {
        Face& face = set.faces[lookOf(*side)];
        if (face.surface || face.failed) {
            ++done;
            continue;
        }
        if (side->kind == CardSide::Kind::Picture) {
            pictures.push_back(side);
            continue;
        }
        if (progress)
            progress(done);
        std::string problem;
        face.surface = makeWordCard(side->text, &problem);
        face.failed = face.surface == nullptr;
        if (face.failed)
            reportError("%s/pairs.txt: \"%s\": %s", escapeControlCharacters(set.found.folder).c_str(),
                        escapeControlCharacters(side->text).c_str(), problem.c_str());
        ++done;
    }
    return pictures;
}

std::vector<PictureJob> jobsFor(const PictureSet& set, const std::vector<const CardSide*>& pictures,
                                bool withCover)
{
    std::vector<PictureJob> jobs(pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i)
        jobs[i].path = set.found.folder + "/" + pictures[i]->text;
    const std::string& cover = set.found.contents.cover;
    if (withCover && !cover.empty() && !set.cover.surface && !set.cover.failed) {
        jobs.emplace_back();
        jobs.back().path = set.found.folder + "/" + cover;
        jobs.back().cover = true;
    }
    return jobs;
}

// Makes the faces of `sides` that are not made yet (and the cover, when asked), calling
// `progress` with the number made so far before each one and while waiting.
void makeFaces(PictureSet& set, const std::vector<const CardSide*>& sides, bool withCover,
               const std::function<void(int)>& progress)
{
    int done = 0;
    const std::vector<const CardSide*> pictures = makeWordFaces(set, sides, progress, done);
    std::vector<PictureJob> jobs = jobsFor(set, pictures, withCover);
    if (progress && !jobs.empty())
        progress(done);
    std::size_t index = 0;
    const auto take = [&](PictureJob& job) {
        const std::string& file = job.cover ? set.found.contents.cover : pictures[index]->text;
        Face& face = job.cover ? set.cover : set.faces[lookOf(*pictures[index])];
        face.surface = job.made ? surfaceOf(job.card) : nullptr;
        face.failed = face.surface == nullptr;
        if (face.failed)
            reportFaceProblem(set, file, job.problem, job.cover ? "; the built-in cover is used" : "");
        ++index;
        ++done;
        if (progress)
            progress(done);
    };
    runPictureJobs(jobs, take, [&] {
        if (progress)
            progress(done);
    });
}

bool pairMade(PictureSet& set, int pair)
{
    const SetPair& p = set.found.contents.pairs[static_cast<std::size_t>(pair)];
    return set.faces[lookOf(p.a)].surface && set.faces[lookOf(p.b)].surface;
}

bool pairFailed(PictureSet& set, int pair)
{
    const SetPair& p = set.found.contents.pairs[static_cast<std::size_t>(pair)];
    return set.faces[lookOf(p.a)].failed || set.faces[lookOf(p.b)].failed;
}

// What can be told without decoding, when a set is first chosen: every picture's file is
// there, within the size limit and of a format the game reads. Each that is not is named
// and its pairs are never drawn.
void checkPictures(PictureSet& set)
{
    std::set<std::string> looked;
    for (const SetPair& pair : set.found.contents.pairs)
        for (const CardSide* side : {&pair.a, &pair.b}) {
            if (side->kind != CardSide::Kind::Picture || !looked.insert(side->text).second)
                continue;
            Face& face = set.faces[lookOf(*side)];
            if (face.surface || face.failed)
                continue;
            std::string problem;
            if (!checkPictureFile(set.found.folder + "/" + side->text, &problem)) {
                face.failed = true;
                reportFaceProblem(set, side->text, problem, "");
            }
        }
    // Drawn from the game's own random numbers, seeded from the calendar at start, so that a
    // run replays from its seams like every deal.
    const std::uint64_t seed =
        (static_cast<std::uint64_t>(std::rand()) << 32) ^ static_cast<std::uint64_t>(std::rand());
    set.draw = PairDraw(static_cast<int>(set.found.contents.pairs.size()), seed);
    for (std::size_t pair = 0; pair < set.found.contents.pairs.size(); ++pair)
        if (pairFailed(set, static_cast<int>(pair)))
            set.draw.refuse(static_cast<int>(pair));
    set.checked = true;
}

} // namespace

std::vector<int> makeAllFaces(PictureSet& set, const std::function<void(int, int)>& progress)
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

void reportTooFewPairs(const PictureSet& set, int pairsLeft)
{
    reportError("%s: only %d pairs left, a set needs at least %d; it cannot be chosen",
                escapeControlCharacters(set.found.folder).c_str(), pairsLeft, MIN_SET_PAIRS);
}

int setSamples(int set, SDL_Surface* samples[3], const std::function<void(int, int)>& progress)
{
    if (set >= 0 && set < BUILT_IN_SET_COUNT) {
        for (int i = 0; i < SAMPLES_PER_SET; ++i)
            samples[i] = iconSets[set][sampleRows[set].pictures[i]];
        return SAMPLES_PER_SET;
    }
    PictureSet* own = playerPictureSet(set);
    if (!own)
        return 0;
    // The first pairs' first cards, taken a few at a time until three are made.
    const std::vector<SetPair>& pairs = own->found.contents.pairs;
    std::size_t next = 0;
    int count = 0;
    while (count < SAMPLES_PER_SET && next < pairs.size() && !pictureWorkTimeOver()) {
        std::vector<const CardSide*> wanted;
        for (std::size_t i = next;
             i < pairs.size() && static_cast<int>(wanted.size()) < SAMPLES_PER_SET - count; ++i) {
            if (!own->faces[lookOf(pairs[i].a)].failed)
                wanted.push_back(&pairs[i].a);
            next = i + 1;
        }
        makeFaces(*own, wanted, false, [&](int done) {
            if (progress)
                progress(std::min(count + done, SAMPLES_PER_SET), SAMPLES_PER_SET);
        });
        for (const CardSide* side : wanted) {
            Face& face = own->faces[lookOf(*side)];
            if (face.surface && count < SAMPLES_PER_SET) {
                face.sample = true;
                samples[count++] = face.surface;
            }
        }
    }
    // Stopped by the page's time, the set tries again at the page's next drawing, passing
    // over the pictures refused now.
    own->samplesMade = count == SAMPLES_PER_SET || !pictureWorkTimeOver();
    return count;
}

bool samplesMade(int set)
{
    const PictureSet* own = playerPictureSet(set);
    return !own || own->samplesMade;
}

bool dealSetPairs(PictureSet& set, int count, bool withFaces, const std::function<void(int, int)>& progress)
{
    if (!set.checked)
        checkPictures(set);
    if (set.dealtShown) {
        set.draw.shuffle();
        set.dealtShown = false;
    }
    if (!withFaces) {
        set.dealt = set.draw.drawn(count);
    } else {
        set.dealt = set.draw.draw(count, [&](const std::vector<int>& pairs) {
            std::vector<const CardSide*> sides;
            for (int pair : pairs) {
                const SetPair& p = set.found.contents.pairs[static_cast<std::size_t>(pair)];
                sides.push_back(&p.a);
                if (!(p.b == p.a))
                    sides.push_back(&p.b);
            }
            const bool withCover =
                !set.found.contents.cover.empty() && !set.cover.surface && !set.cover.failed;
            const int total = static_cast<int>(sides.size()) + (withCover ? 1 : 0);
            makeFaces(set, sides, withCover, [&](int done) {
                if (progress)
                    progress(done, total);
            });
            std::vector<int> failed;
            for (int pair : pairs)
                if (!pairMade(set, pair))
                    failed.push_back(pair);
            return failed;
        });
    }
    return static_cast<int>(set.dealt.size()) == count && set.draw.left() >= MIN_SET_PAIRS;
}

bool loadSetFaces(int set, const std::function<void(int, int)>& progress, int* pairsLeft)
{
    PictureSet* own = playerPictureSet(set);
    if (!own)
        return set >= 0 && set < BUILT_IN_SET_COUNT;
    if (own->loaded)
        return true;
    // Chosen again after another set: its next deal is drawn afresh too.
    if (own->checked)
        own->draw.shuffle();
    // The first deal's faces are made now, behind the loading note, for the board chosen.
    if (own->tooFew || !dealSetPairs(*own, pairsFor(boardSize), true, progress)) {
        *pairsLeft = own->draw.left();
        if (!own->tooFew)
            reportTooFewPairs(*own, *pairsLeft);
        own->tooFew = true;
        own->dealt.clear();
        return false;
    }
    // Chosen during a game, the set's faces go straight onto the board.
    own->dealtShown = game.running != 0;
    own->loaded = true;
    return true;
}

void releaseSetFaces(int set)
{
    PictureSet* own = playerPictureSet(set);
    if (!own)
        return;
    freeFaces(*own, false);
    own->loaded = false;
    own->dealt.clear();
    own->dealtShown = false;
}
