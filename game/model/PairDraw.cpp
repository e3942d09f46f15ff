// The draw of a deal's pairs: a shuffled order, taken from the front past refused pairs.
#include "game/model/PairDraw.h"

#include <utility>

namespace {

// SplitMix64: small and the same on every library, so a test's seed gives the same order.
std::uint64_t nextRandom(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

} // namespace

PairDraw::PairDraw(int pairs, std::uint64_t seed)
    : refused_(static_cast<std::size_t>(pairs > 0 ? pairs : 0), false), random_(seed),
      left_(pairs > 0 ? pairs : 0)
{
    for (int pair = 0; pair < left_; ++pair)
        order_.push_back(pair);
    shuffle();
}

bool PairDraw::refused(int pair) const
{
    return pair < 0 || pair >= static_cast<int>(refused_.size()) || refused_[static_cast<std::size_t>(pair)];
}

void PairDraw::refuse(int pair)
{
    if (refused(pair))
        return;
    refused_[static_cast<std::size_t>(pair)] = true;
    --left_;
}

void PairDraw::shuffle()
{
    // Fisher-Yates; the bias of a 64-bit value taken modulo at most 200 is far below anything
    // a player could see.
    for (std::size_t i = order_.size(); i > 1; --i) {
        const std::size_t j = static_cast<std::size_t>(nextRandom(random_) % i);
        std::swap(order_[i - 1], order_[j]);
    }
}

std::vector<int> PairDraw::drawn(int count) const
{
    std::vector<int> pairs;
    for (int pair : order_) {
        if (static_cast<int>(pairs.size()) >= count)
            break;
        if (!refused(pair))
            pairs.push_back(pair);
    }
    return pairs;
}

std::vector<int> PairDraw::draw(int count,
                                const std::function<std::vector<int>(const std::vector<int>&)>& make)
{
    for (;;) {
        const std::vector<int> pairs = drawn(count);
        bool refusedAny = false;
        for (int pair : make(pairs))
            if (!refused(pair)) {
                refuse(pair);
                refusedAny = true;
            }
        // Each round refuses a pair or ends, so a set of any size is drawn in finite rounds.
        if (!refusedAny)
            return pairs;
    }
}
