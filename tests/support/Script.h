// A scripted event source: the game's polls take their events from a list of steps instead of
// SDL's queue, so a test or the scripted game drives the real nested loops (the main screen,
// the game loop, every fade step, the modal screens) the way a player's input would.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <functional>
#include <type_traits>
#include <vector>

// Thrown by the poll that finds the script used up; it unwinds the game's nested loops back
// to whoever started the script.
struct ScriptExhausted {};

// One step of a script: an event handed to the game's next poll, an action run when the game
// polls at that point (to look at the state mid-game, or to decide the next steps), or a
// number of polls that find no event (a quiet moment, for the loops that rest when idle).
struct ScriptStep {
    enum class Kind { Event, Action, Idle };

    ScriptStep(const SDL_Event& e) : kind(Kind::Event), event(e) {}
    ScriptStep(std::function<void()> a) : kind(Kind::Action), action(std::move(a)) {}
    // Lets a bare lambda stand in a braced list of steps.
    template <typename F, typename = std::enable_if_t<
                              std::is_invocable_v<F&> && !std::is_same_v<std::decay_t<F>, SDL_Event> &&
                              !std::is_same_v<std::decay_t<F>, std::function<void()>>>>
    ScriptStep(F f) : kind(Kind::Action), action(std::move(f))
    {
    }
    static ScriptStep idle(int polls);

    Kind kind;
    SDL_Event event{};
    std::function<void()> action;
    int idlePolls = 0;
};

// Makes the steps the game's event source, replacing any script still running.
void startScript(std::vector<ScriptStep> steps);
// Gives the polls back to SDL's queue; returns how many steps were never reached.
std::size_t stopScript();
// Puts steps ahead of everything still queued: for an action that decides what comes next
// from what the game did (a board only known once dealt).
void runNext(std::vector<ScriptStep> steps);

// Events the game took and polls it made since the script started.
int scriptEventsTaken();
long scriptPolls();
