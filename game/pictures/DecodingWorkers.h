// The threads that decode a picture set's pictures into card faces, two at a time, while the
// game's own thread keeps the screen and the input.
#pragma once

#include "game/model/FacePixels.h"

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// One picture to make into a card: a face, or the set's cover.
struct PictureJob {
    std::string path;
    bool cover = false;
    RgbaImage card; // the finished face or cover, in RGBA
    std::string problem;
    bool made = false;
    bool ready = false; // under the workers' lock
};

// A page of the selection screen's samples, or a deal, has this long on the wall clock (its
// seam, wallClockMilliseconds) to make its pictures as a whole. Each picture has a limit of
// its own, but twenty slow ones within it would hold the screen for a minute: past this time
// the pictures not made yet are refused for this run like pictures that cannot be used
// (problem PAST_WORK_TIME), those in hand are cut short, and the work goes on with what it has.
constexpr std::int64_t PICTURE_WORK_TIME_MS = 2000;
extern const char* const PAST_WORK_TIME;
// Held for the length of one such piece of work: every runPictureJobs inside it shares its
// time. Nests, the outermost one giving the time. A batch outside any (--list-sets, which
// looks at every picture) has no time of its own.
class PictureWorkTime {
public:
    PictureWorkTime();
    ~PictureWorkTime();
    PictureWorkTime(const PictureWorkTime&) = delete;
    PictureWorkTime& operator=(const PictureWorkTime&) = delete;
};
// True once the piece of work under way has used its time: a search for more pictures to
// make stops there rather than walk the rest of a set.
bool pictureWorkTimeOver();

// Runs the jobs on the workers and hands each finished one to `take`, in their order, on
// this thread; `waiting` runs while this thread waits (about every 30 ms), so the screen
// can show progress and input is still heard. `waiting` may end the process: the workers
// are then told to give up the picture in hand and joined on the way out, for at most a
// quarter of a second. A picture whose buffers cannot be had is refused like any bad
// picture; when no worker can start, the pictures are made on this thread, one line said
// the first time. The face cache is trimmed here after the batch, on this thread.
void runPictureJobs(std::vector<PictureJob>& jobs, const std::function<void(PictureJob&)>& take,
                    const std::function<void()>& waiting);

// Seams for the tests: what a worker does with one job (by default it takes the card from the
// face cache, or decodes the picture, lays it on a card and keeps that in the cache), and how
// a worker's thread is started (std::thread's constructor, which throws std::system_error when
// the system has no thread to give); setting it lets the line about a thread that cannot
// start be said again. nullptr restores each.
using CardMaker = void (*)(PictureJob& job);
void setCardMaker(CardMaker maker);
using WorkerStart = std::thread (*)(std::function<void()> work);
void setWorkerStart(WorkerStart start);
