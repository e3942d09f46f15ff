// The threads that decode a picture set's pictures into card faces, two at a time, while the
// game's own thread keeps the screen and the input.
#pragma once

#include "game/model/FacePixels.h"

#include <functional>
#include <string>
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

// Runs the jobs on the workers and hands each finished one to `take`, in their order, on
// this thread; `waiting` runs while this thread waits (about every 30 ms), so the screen
// can show progress and input is still heard. `waiting` may end the process: the workers
// are then stopped and joined on the way out, before the libraries shut down.
void runPictureJobs(std::vector<PictureJob>& jobs, const std::function<void(PictureJob&)>& take,
                    const std::function<void()>& waiting);
