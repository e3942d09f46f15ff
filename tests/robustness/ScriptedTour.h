// What pairvane_scripted writes to standard output on a whole tour: the game's own three
// start-up lines, then one line per milestone the script reached and checked.
#pragma once

#include <string>

inline std::string tourOutput(int soundEffectsLoaded)
{
    return "Initiating SDL...\n"
           "Initiating Audio Mixer...\n"
           "Initiatization Complete. Starting Game.\n"
           "sound effects loaded: " +
           std::to_string(soundEffectsLoaded) +
           "\n"
           "hover changes: 1000\n"
           "volume cycles: 50, level 1\n"
           "logo shown and hidden\n"
           "help screen closed\n"
           "help screen closed\n"
           "picture set 0 chosen\n"
           "picture set 2 chosen\n"
           "completed 2x2: 2 pairs, 1 miss\n"
           "completed 4x4: 8 pairs, 1 miss\n"
           "completed 6x6: 18 pairs, 1 miss\n"
           "game stopped\n"
           "tour done\n";
}
