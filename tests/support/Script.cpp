// The scripted event source.
#include "support/Script.h"

#include "engine/EventSource.h"

#include <deque>
#include <iterator>

namespace {

// Feeds the game's polls from a queue of steps shared by the functions here. startScript fills it
// and installs scriptedPoll, which runs actions on its way to the next event or quiet answer.
// stopScript gives the polls back and empties the queue.
std::deque<ScriptStep> script;
int eventsTaken = 0;
long polls = 0;

int scriptedPoll(SDL_Event* event)
{
    ++polls;
    while (!script.empty()) {
        ScriptStep& front = script.front();
        if (front.kind == ScriptStep::Kind::Idle) {
            // idle(2) answers two polls with no event; the third finds 0, drops the step and goes
            // on to the next one within the same poll.
            if (front.idlePolls-- > 0)
                return 0;
            script.pop_front();
            continue;
        }
        // Taken off before it runs: an action may put new steps in front.
        ScriptStep step = std::move(front);
        script.pop_front();
        if (step.kind == ScriptStep::Kind::Event) {
            *event = step.event;
            ++eventsTaken;
            return 1;
        }
        step.action();
    }
    throw ScriptExhausted{};
}

} // namespace

ScriptStep ScriptStep::idle(int polls)
{
    ScriptStep step{SDL_Event{}};
    step.kind = Kind::Idle;
    step.idlePolls = polls;
    return step;
}

void startScript(std::vector<ScriptStep> steps)
{
    script.assign(std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
    eventsTaken = 0;
    polls = 0;
    setEventSource(scriptedPoll);
}

std::size_t stopScript()
{
    setEventSource(nullptr);
    const std::size_t left = script.size();
    script.clear();
    return left;
}

void runNext(std::vector<ScriptStep> steps)
{
    // One range insert at the front keeps the new steps in their given order.
    script.insert(script.begin(), std::make_move_iterator(steps.begin()),
                  std::make_move_iterator(steps.end()));
}

int scriptEventsTaken() { return eventsTaken; }

long scriptPolls() { return polls; }
