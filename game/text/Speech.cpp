// Speech through speech-dispatcher's library, loaded when the player first asks for it,
// and the log of what was said.
#include "game/text/Speech.h"

#include "engine/Files.h"
#include "game/model/Texts.h"
#include "game/text/Language.h"

#include <speech-dispatcher/libspeechd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// The real service: libspeechd's functions, looked up once.
struct SpeechLibrary {
    void* handle = nullptr;
    bool tried = false;
    decltype(&spd_open2) open2 = nullptr;
    decltype(&spd_say) say = nullptr;
    decltype(&spd_cancel) cancel = nullptr;
    decltype(&spd_set_language) setLanguage = nullptr;
    decltype(&spd_close) close = nullptr;
};

const char* libraryName = "libspeechd.so.2";
SpeechLibrary library;
SPDConnection* connection = nullptr;

template <typename Function> bool lookUp(Function* function, const char* name)
{
    *function = reinterpret_cast<Function>(dlsym(library.handle, name));
    return *function != nullptr;
}

bool loadLibrary(std::string* why)
{
    if (!library.tried) {
        library.tried = true;
        library.handle = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
        if (library.handle &&
            !(lookUp(&library.open2, "spd_open2") && lookUp(&library.say, "spd_say") &&
              lookUp(&library.cancel, "spd_cancel") && lookUp(&library.setLanguage, "spd_set_language") &&
              lookUp(&library.close, "spd_close"))) {
            dlclose(library.handle);
            library.handle = nullptr;
        }
    }
    if (!library.handle)
        // TRANSLATORS: %s is the file name of speech-dispatcher's library.
        *why = std::string(_("speech-dispatcher's library is not installed")) + " (" + libraryName + ")";
    return library.handle != nullptr;
}

bool openService(const char* language, std::string* why)
{
    if (!loadLibrary(why))
        return false;
    // A service that goes away mid-game must end speech, not the game: its socket's broken
    // pipe is an error the library returns, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    char* error = nullptr;
    connection = library.open2("pairvane", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    if (!connection) {
        *why = error ? error : _("speech-dispatcher does not answer");
        std::free(error);
        return false;
    }
    std::free(error);
    // A service that stops answering must not hold the game: each answer is waited for a
    // second at most, and a wait that runs out counts as the service gone.
    const timeval wait{1, 0};
    setsockopt(connection->socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    setsockopt(connection->socket, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    library.setLanguage(connection, language);
    return true;
}

// Whether the service closed its end: the library reports a message it refused (a voice
// that cannot play, say) just as it does a broken connection.
bool serviceGone()
{
    char byte = 0;
    const ssize_t peeked = ::recv(connection->socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return peeked == 0 || (peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

bool sayToService(const char* text, bool whole)
{
    if (!connection)
        return false;
    return library.say(connection, whole ? SPD_IMPORTANT : SPD_TEXT, text) >= 0 || !serviceGone();
}

void cancelService()
{
    if (connection)
        library.cancel(connection);
}

void closeService()
{
    if (connection)
        library.close(connection);
    connection = nullptr;
}

const SpeechService realService{openService, sayToService, cancelService, closeService};

const SpeechService* service = &realService;
bool on = false;
bool voiced = false; // connected to the service
bool unavailableSaid = false;
bool wholePending = false; // the last utterance is to be heard to its end
int logFile = -1;
bool logTried = false;

// The language the game chose for its texts, as the service names languages: "de", "pt-br";
// English where the game speaks English.
std::string serviceLanguage()
{
    std::string language = chosenLanguage();
    for (char& c : language) {
        if (c == '_')
            c = '-';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return language;
}

void writeLog(const std::string& text)
{
    if (!logTried) {
        logTried = true;
        const char* name = std::getenv("PAIRVANE_SPEECH_LOG");
        if (name && *name) {
            // Not blocking: a pipe nobody reads must not hold the game.
            logFile = ::open(name, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0600);
            if (logFile < 0)
                std::fprintf(stderr, _("pairvane: cannot write the speech log %s: %s\n"), name,
                             std::strerror(errno));
        }
    }
    if (logFile < 0)
        return;
    const std::string line = text + '\n';
    writeAll(logFile, line.data(), line.size());
}

void connect()
{
    std::string why;
    voiced = service->open(serviceLanguage().c_str(), &why);
    if (!voiced && !unavailableSaid) {
        unavailableSaid = true;
        // TRANSLATORS: %s says why: the library or the service is missing.
        std::fprintf(stderr, _("pairvane: speech is not available: %s; the speech log is still written\n"),
                     why.c_str());
    }
}

void disconnect()
{
    if (voiced)
        service->close();
    voiced = false;
}

void say(const std::string& said, bool whole)
{
    if (!on)
        return;
    // One utterance a line, whatever a player's file name put in it.
    const std::string text = speakableText(said);
    writeLog(text);
    if (!voiced)
        return;
    if (!wholePending)
        service->cancel();
    wholePending = whole;
    if (!service->say(text.c_str(), whole)) {
        std::fputs(_("pairvane: the speech service went away; speech is off\n"), stderr);
        disconnect();
        on = false;
    }
}

} // namespace

bool speechOn() { return on; }

void switchSpeech(SpokenPlace place)
{
    if (on) {
        // Said over whatever was still being said, then silence.
        wholePending = false;
        say(spokenSpeechOff(), false);
        disconnect();
        on = false;
        return;
    }
    on = true;
    wholePending = false;
    connect();
    say(spokenSpeechOn(place), false);
}

void startSpeech()
{
    if (!on)
        switchSpeech(SpokenPlace::MainScreen);
}

void endSpeech()
{
    disconnect();
    on = false;
    if (logFile >= 0)
        ::close(logFile);
    logFile = -1;
    logTried = false;
}

void speak(const std::string& text) { say(text, false); }

void speakWhole(const std::string& text) { say(text, true); }

void useSpeechService(const SpeechService* replacement)
{
    endSpeech();
    unavailableSaid = false;
    wholePending = false;
    service = replacement ? replacement : &realService;
}

void useSpeechLibrary(const char* name)
{
    endSpeech();
    if (library.handle)
        dlclose(library.handle);
    library = SpeechLibrary{};
    libraryName = name;
    unavailableSaid = false;
}
