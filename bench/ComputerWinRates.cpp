// How often the computer wins at each of its levels, over many simulated games against a
// player who remembers every card they have seen and one who remembers none: each level must
// win more often than the one below against the same player.
#include "game/model/ComputerPlayer.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const int games = argc > 1 ? std::atoi(argv[1]) : 2000;
    if (games <= 0) {
        std::fprintf(stderr, "usage: %s [GAMES]\n", argv[0]);
        return 2;
    }
    const int sizes[] = {2, 4, 6};
    const struct {
        const char* name;
        int rememberPercent;
    } players[] = {{"remembers everything", 100}, {"remembers nothing", 0}};

    std::printf("Computer against a simulated player: its wins / draws in %d games a cell, each side "
                "starting half\n",
                games);
    std::printf("%-10s %-22s %-14s %-14s %-14s\n", "level", "player", "2 x 2", "4 x 4", "6 x 6");
    for (int level = 1; level <= COMPUTER_LEVELS; ++level)
        for (const auto& player : players) {
            std::printf("%-10s %-22s", playersChoices[3 + level].label, player.name);
            for (int size : sizes) {
                int wins = 0, draws = 0;
                for (int game = 0; game < games; ++game) {
                    const int winner =
                        simulateComputerGame(level, player.rememberPercent, size,
                                             static_cast<std::uint64_t>(game) * 2654435761u + 17, game % 2);
                    wins += winner == COMPUTER_SEAT;
                    draws += winner == -1;
                }
                char cell[32];
                std::snprintf(cell, sizeof cell, "%.1f%% / %.1f%%", 100.0 * wins / games,
                              100.0 * draws / games);
                std::printf(" %-14s", cell);
            }
            std::printf("\n");
        }
    return 0;
}
