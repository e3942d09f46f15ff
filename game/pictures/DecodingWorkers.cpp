// Decoding pictures on worker threads: their start, their work, and the join at exit.
#include "game/pictures/DecodingWorkers.h"

#include "engine/BrovikEngine.h"
#include "engine/Platform.h"
#include "game/pictures/FaceCache.h"
#include "game/pictures/PictureDecoding.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <system_error>
#include <unistd.h>

namespace {

// Two at a time, for the two cores of a small machine; surfaces, fonts and error lines stay
// on the game's own thread.
constexpr unsigned DECODING_THREADS = 2;
constexpr std::chrono::milliseconds WAIT_STEP{30};
// The longest a quit waits for the workers to put down the picture in hand: with the rest of
// the way out, a close request ends the game within half a second.
constexpr std::chrono::milliseconds LONGEST_JOIN_AT_EXIT{250};
constexpr int COVER_PICTURE_SIDE = CARD_TILE_SIDE - 4;

std::mutex jobsLock;
std::condition_variable jobDone;
std::vector<std::thread> workers;
int workersBusy = 0; // under jobsLock: workers that have not finished their last job
std::atomic<bool> stopDecoding{false};

// The piece of work under way (PictureWorkTime), on the game's own thread but for the flag.
int workTimeDepth = 0;
std::int64_t workDeadlineMs = 0;
std::atomic<bool> pastWorkTime{false};

// True once the piece of work under way has used its time; from then on, every decoding
// in hand or begun is cut short.
bool workTimeOver()
{
    if (workTimeDepth == 0)
        return false;
    if (!pastWorkTime && wallClockMilliseconds() >= workDeadlineMs) {
        pastWorkTime = true;
        cutPictureDecodings(true);
    }
    return pastWorkTime;
}

void refuseLate(PictureJob& job)
{
    job.made = false;
    job.card = RgbaImage();
    job.problem = PAST_WORK_TIME;
}

// A card seen in an earlier run comes from the face cache; any other is decoded and kept there
// under the size and time of the very bytes decoded. A picture that cannot be used is not
// kept, so that a later run names it again.
void decodeOntoCard(PictureJob& job)
{
    FaceKey key{job.path, {}, job.cover};
    if (stampPicture(job.path, &key.stamp) && findCachedFace(key, &job.card)) {
        job.made = true;
        return;
    }
    RgbaImage picture;
    const int side = job.cover ? COVER_PICTURE_SIDE : FACE_ART_SIDE;
    job.made = decodePicture(job.path, side, &picture, &job.problem, &key.stamp);
    if (!job.made)
        return;
    job.card = job.cover ? coverOnTile(scaleCentreSquare(picture, side))
                         : faceOnTile(scaleCentreSquare(picture, side));
    keepCachedFace(key, job.card);
}

std::thread startThread(std::function<void()> work) { return std::thread(std::move(work)); }

CardMaker cardMaker = decodeOntoCard;
WorkerStart workerStart = startThread;
// A system that cannot start a thread is said once: every deal after it would say it again.
bool threadFailureSaid = false;

// Nothing a picture does may end the game: an exception leaving a thread would.
void makeCard(PictureJob& job)
{
    try {
        cardMaker(job);
    } catch (const std::bad_alloc&) {
        job.made = false;
        job.card = RgbaImage();
        job.problem = "not enough memory to decode it";
    } catch (const std::exception& e) {
        job.made = false;
        job.card = RgbaImage();
        job.problem = std::string("cannot be made into a card (") + e.what() + ")";
    }
}

// A close request ends the process while pictures are being decoded: the workers put down the
// picture in hand before the libraries shut down. One that does not within LONGEST_JOIN_AT_EXIT
// is not waited for: the process ends at once, without the shutdown it would be in the way of.
void stopWorkersAtExit()
{
    stopDecoding = true;
    abandonPictureDecoding();
    std::unique_lock<std::mutex> hold(jobsLock);
    if (!jobDone.wait_for(hold, LONGEST_JOIN_AT_EXIT, [] { return workersBusy == 0; })) {
        std::fflush(nullptr);
        _exit(EXIT_FAILURE);
    }
    hold.unlock();
    for (std::thread& worker : workers)
        if (worker.joinable())
            worker.join();
    workers.clear();
}

void markReady(PictureJob& job)
{
    {
        std::lock_guard<std::mutex> hold(jobsLock);
        job.ready = true;
    }
    jobDone.notify_all();
}

// Starts up to DECODING_THREADS workers on the jobs; returns how many started.
std::size_t startWorkers(std::vector<PictureJob>& jobs, std::atomic<std::size_t>& next)
{
    auto work = [&jobs, &next] {
        for (std::size_t i = next++; i < jobs.size() && !stopDecoding; i = next++) {
            if (pastWorkTime)
                refuseLate(jobs[i]);
            else
                makeCard(jobs[i]);
            // Cut short in hand: refused for the time, not for anything in the picture.
            if (!jobs[i].made && pastWorkTime && jobs[i].problem == "abandoned")
                refuseLate(jobs[i]);
            markReady(jobs[i]);
        }
        std::lock_guard<std::mutex> hold(jobsLock);
        --workersBusy;
        jobDone.notify_all();
    };
    const std::size_t wanted = std::min<std::size_t>(DECODING_THREADS, jobs.size());
    workers.reserve(wanted);
    for (std::size_t t = 0; t < wanted; ++t) {
        try {
            {
                std::lock_guard<std::mutex> hold(jobsLock);
                ++workersBusy;
            }
            workers.push_back(workerStart(work));
        } catch (const std::system_error& e) {
            std::lock_guard<std::mutex> hold(jobsLock);
            --workersBusy;
            if (!threadFailureSaid)
                reportError("A thread to decode pictures cannot be started (%s); %s", e.what(),
                            t == 0 ? "they are decoded on the game's own thread" : "one decodes them all");
            threadFailureSaid = true;
            break;
        }
    }
    return workers.size();
}

void waitFor(PictureJob& job, const std::function<void()>& waiting)
{
    std::unique_lock<std::mutex> hold(jobsLock);
    while (!job.ready) {
        jobDone.wait_for(hold, WAIT_STEP);
        if (!job.ready) {
            hold.unlock();
            workTimeOver();
            if (waiting)
                waiting();
            hold.lock();
        }
    }
}

void registerStopAtExit()
{
    static bool registered = false;
    if (!registered)
        registered = std::atexit(stopWorkersAtExit) == 0;
}

} // namespace

void runPictureJobs(std::vector<PictureJob>& jobs, const std::function<void(PictureJob&)>& take,
                    const std::function<void()>& waiting)
{
    registerStopAtExit();
    if (workTimeOver()) {
        for (PictureJob& job : jobs) {
            refuseLate(job);
            take(job);
        }
        return;
    }
    std::atomic<std::size_t> next{0};
    if (startWorkers(jobs, next) == 0) {
        // No thread to be had: one picture at a time here, input heard between them.
        for (PictureJob& job : jobs) {
            if (workTimeOver())
                refuseLate(job);
            else
                makeCard(job);
            take(job);
            if (waiting)
                waiting();
        }
        trimFaceCache();
        return;
    }
    for (PictureJob& job : jobs) {
        waitFor(job, waiting);
        take(job);
    }
    for (std::thread& worker : workers)
        worker.join();
    workers.clear();
    trimFaceCache();
}

const char* const PAST_WORK_TIME = "not made in time: the pictures being made took over 2 seconds together; "
                                   "not tried again this run";

bool pictureWorkTimeOver() { return workTimeOver(); }

PictureWorkTime::PictureWorkTime()
{
    if (workTimeDepth++ == 0) {
        workDeadlineMs = wallClockMilliseconds() + PICTURE_WORK_TIME_MS;
        pastWorkTime = false;
    }
}

PictureWorkTime::~PictureWorkTime()
{
    if (--workTimeDepth == 0 && pastWorkTime) {
        pastWorkTime = false;
        cutPictureDecodings(false);
    }
}

void setCardMaker(CardMaker maker) { cardMaker = maker ? maker : decodeOntoCard; }

void setWorkerStart(WorkerStart start)
{
    workerStart = start ? start : startThread;
    threadFailureSaid = false;
}
