// Which pairs of a picture set a deal draws. Only the pairs drawn get their pictures made, so
// a pair whose picture cannot be made is found out when it is drawn: it is refused, and the
// deal draws on past it. Every pair that can be made keeps the same chance of being dealt.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class PairDraw {
public:
    PairDraw() = default;
    // Pairs 0..pairs-1, in an order drawn from `seed`.
    PairDraw(int pairs, std::uint64_t seed);

    // The pairs not refused: all a deal may still draw.
    int left() const { return left_; }
    bool refused(int pair) const;
    // Never drawn again, in this order or any later one.
    void refuse(int pair);
    // A new order, for a deal that draws afresh.
    void shuffle();
    // The first `count` pairs of the present order that are not refused; fewer when fewer are left.
    std::vector<int> drawn(int count) const;
    // Draws `count` pairs, handing those drawn to `make` (which makes their pictures and says
    // which it could not) and drawing again past each refused one until all drawn are made.
    // Fewer than `count` when not enough pairs are left.
    std::vector<int> draw(int count, const std::function<std::vector<int>(const std::vector<int>&)>& make);

private:
    std::vector<int> order_;
    std::vector<bool> refused_;
    std::uint64_t random_ = 0;
    int left_ = 0;
};
