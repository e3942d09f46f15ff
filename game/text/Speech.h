// The game's voice: what it says goes to speech-dispatcher, the desktop's speech service,
// with the voice and rate the player chose there, and to the file PAIRVANE_SPEECH_LOG names
// (one utterance a line), for braille displays, logs and tests.
//
// Off until the player asks (t, or --speak). While off nothing of it exists: no library
// loaded, no connection, no thread, no file open. The service's library is loaded when
// speech first goes on; where it or the service is missing, that is said once on standard
// error and the game goes on, still writing the log.
#pragma once

#include "game/model/SpokenTexts.h"

#include <string>

bool speechOn();
// Turns speech on, saying "Speech on" and where the player is, or off, saying "Speech off".
void switchSpeech(SpokenPlace place);
// --speak: on from the start, the main screen said.
void startSpeech();
// At exit: the connection closed, the log's file too.
void endSpeech();

// Says `text`, cutting short whatever is still being said, so a player moving fast hears
// where they are, not a queue. Nothing when speech is off.
void speak(const std::string& text);
// Says `text` to its end: the next utterances wait for it rather than cut it short.
void speakWhole(const std::string& text);

// The service the game speaks through. The real one loads libspeechd at run time; the tests
// put in their own.
struct SpeechService {
    // Connects; false with the reason in `why` when it cannot.
    bool (*open)(const char* language, std::string* why);
    // False when the connection broke: the game then stops speaking.
    bool (*say)(const char* text, bool whole);
    void (*cancel)();
    void (*close)();
};
// Null puts back the real service. Speech is switched off first.
void useSpeechService(const SpeechService* service);
// The library the real service loads ("libspeechd.so.2"); a test names a missing one.
void useSpeechLibrary(const char* name);
