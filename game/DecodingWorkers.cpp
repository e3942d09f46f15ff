// Decoding pictures on worker threads: their start, their work, and the join at exit.
#include "game/DecodingWorkers.h"

#include "game/PictureDecoding.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// Two at a time, for the two cores of a small machine; surfaces, fonts and error lines stay
// on the game's own thread.
constexpr unsigned DECODING_THREADS = 2;
constexpr std::chrono::milliseconds WAIT_STEP{30};
constexpr int COVER_PICTURE_SIDE = CARD_TILE_SIDE - 4;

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

void startWorkers(std::vector<PictureJob>& jobs, std::atomic<std::size_t>& next)
{
    static bool stopRegistered = false;
    if (!stopRegistered) {
        std::atexit(stopWorkersAtExit);
        stopRegistered = true;
    }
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
}

void waitFor(PictureJob& job, const std::function<void()>& waiting)
{
    std::unique_lock<std::mutex> hold(jobsLock);
    while (!job.ready) {
        jobDone.wait_for(hold, WAIT_STEP);
        if (!job.ready && waiting) {
            hold.unlock();
            waiting();
            hold.lock();
        }
    }
}

} // namespace

void runPictureJobs(std::vector<PictureJob>& jobs, const std::function<void(PictureJob&)>& take,
                    const std::function<void()>& waiting)
{
    std::atomic<std::size_t> next{0};
    startWorkers(jobs, next);
    for (PictureJob& job : jobs) {
        waitFor(job, waiting);
        take(job);
    }
    for (std::thread& worker : workers)
        worker.join();
    workers.clear();
}
