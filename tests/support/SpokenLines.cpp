// A speech service that records its calls.
#include "support/SpokenLines.h"

#include "game/text/Speech.h"

namespace {

// Stands in for a speech service with four functions that log their calls in one list, opening and
// saying being answered from settable flags. useRecordingService installs them and resets flags
// and log; setServiceState then changes the answers.
std::vector<ServiceCall> calls;
bool serviceAvailable = true;
bool serviceBroken = false;
std::string unavailableWhy;

bool openRecorded(const char*, std::string* why)
{
    calls.push_back({ServiceCall::Kind::Open, ""});
    // The reason is written only on failure; on success the caller's string is left as it was.
    if (!serviceAvailable)
        *why = unavailableWhy;
    return serviceAvailable;
}

bool sayRecorded(const char* text, bool whole)
{
    // Logged before the broken flag is looked at, so spokenTexts lists failed attempts too.
    calls.push_back({whole ? ServiceCall::Kind::SayWhole : ServiceCall::Kind::Say, text});
    return !serviceBroken;
}

void cancelRecorded() { calls.push_back({ServiceCall::Kind::Cancel, ""}); }
void closeRecorded() { calls.push_back({ServiceCall::Kind::Close, ""}); }

const SpeechService recordingService{openRecorded, sayRecorded, cancelRecorded, closeRecorded};

} // namespace

const std::vector<ServiceCall>& serviceCalls() { return calls; }

void clearServiceCalls() { calls.clear(); }

std::vector<std::string> spokenTexts()
{
    std::vector<std::string> texts;
    for (const ServiceCall& call : calls)
        if (call.kind == ServiceCall::Kind::Say || call.kind == ServiceCall::Kind::SayWhole)
            texts.push_back(call.text);
    return texts;
}

void setServiceState(bool available, bool broken, const std::string& why)
{
    serviceAvailable = available;
    serviceBroken = broken;
    unavailableWhy = why;
}

void useRecordingService()
{
    useSpeechService(&recordingService);
    setServiceState(true, false);
    calls.clear();
}
