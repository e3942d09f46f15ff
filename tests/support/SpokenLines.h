// The game's voice in a test: a speech service that keeps what it is asked to do, put in
// place of speech-dispatcher by resetGame, so no test reaches a real service.
#pragma once

#include <string>
#include <vector>

struct ServiceCall {
    enum class Kind { Open, Say, SayWhole, Cancel, Close };
    Kind kind;
    std::string text; // what a Say or SayWhole said
};

// Every call since the last clearServiceCalls, in order.
const std::vector<ServiceCall>& serviceCalls();
void clearServiceCalls();
// What was said, in order, whole or not.
std::vector<std::string> spokenTexts();
// The service as the next Open finds it: `available` false makes Open fail with `why`;
// `broken` makes every Say fail as a connection that went away does.
void setServiceState(bool available, bool broken, const std::string& why = "no service here");
// Puts the recording service in place and switches speech off, with the service available.
void useRecordingService();
