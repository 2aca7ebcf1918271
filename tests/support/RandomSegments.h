#pragma once

#include <random>
#include <utility>

#include "core/Geometry.h"

namespace core {

// Segments short and long, in every direction, for a picture of about 40 × 30: by turns near
// it and around it, and every fourth through a point of it from up to `farthest` pixels away
// on one side to as far on the other.
class RandomSegments {
public:
    RandomSegments(unsigned seed, int farthest) : random_(seed), farthest_(-farthest, farthest) {}

    std::pair<TPoint, TPoint> Next() {
        const int kind = count_++ % 4;
        if (kind == 3) {
            const TPoint through{near_(random_), near_(random_)};
            const TPoint a{farthest_(random_), farthest_(random_)};
            return {a, {2 * through.X - a.X, 2 * through.Y - a.Y}};
        }
        auto& range = kind == 2 ? far_ : near_;
        const TPoint a{range(random_), range(random_)};
        return {a, {range(random_), range(random_)}};
    }

    // For whatever else a case draws at random.
    std::mt19937& Random() { return random_; }

private:
    std::mt19937 random_;
    std::uniform_int_distribution<int> near_{-8, 48}, far_{-3000, 3000}, farthest_;
    int count_ = 0;
};

}  // namespace core
