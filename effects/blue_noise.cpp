// SPDX-License-Identifier: Apache-2.0
#include "effects/blue_noise.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/mark_hash.h"

namespace pictomill {

namespace {

constexpr int Side = BlueNoiseSide;
constexpr int Cells = Side * Side;

// The energy every set cell spreads to its neighbours on the torus: a Gaussian of 1.5 cells,
// cut at 7 cells where it is below a thousandth.
class TEnergy {
public:
    TEnergy() {
        for (int d = -Reach; d <= Reach; ++d)
            falloff_[std::size_t(d + Reach)] = float(std::exp(-d * d / (2 * 1.5 * 1.5)));
    }
    void Add(int cell, float sign) {
        const int cx = cell % Side, cy = cell / Side;
        for (int dy = -Reach; dy <= Reach; ++dy) {
            const int y = (cy + dy + Side) % Side;
            const float fy = sign * falloff_[std::size_t(dy + Reach)];
            for (int dx = -Reach; dx <= Reach; ++dx)
                energy_[std::size_t(y * Side + (cx + dx + Side) % Side)] +=
                    fy * falloff_[std::size_t(dx + Reach)];
        }
    }
    // The set cell of most energy (the tightest cluster) or the clear one of least (the
    // largest void); the first such cell on ties.
    int Extreme(const std::vector<bool>& set, bool tightest) const {
        int best = -1;
        for (int i = 0; i < Cells; ++i) {
            if (set[std::size_t(i)] != tightest)
                continue;
            if (best < 0 || (tightest ? energy_[std::size_t(i)] > energy_[std::size_t(best)]
                                      : energy_[std::size_t(i)] < energy_[std::size_t(best)]))
                best = i;
        }
        return best;
    }

private:
    static constexpr int Reach = 7;
    std::array<float, 2 * Reach + 1> falloff_{};
    std::array<float, Cells> energy_{};
};

std::unique_ptr<std::array<float, Cells>> MakeTile() {
    // A tenth of the cells set by hash, then evened out: the tightest cluster's cell moves to
    // the largest void until the two are one.
    std::vector<bool> set(Cells, false);
    TEnergy energy;
    int initial = 0;
    for (int i = 0; i < Cells; ++i)
        if (MarkHash(i, 41) % 10 == 0) {
            set[std::size_t(i)] = true;
            energy.Add(i, 1.0f);
            ++initial;
        }
    for (int guard = 0; guard < Cells; ++guard) {
        const int cluster = energy.Extreme(set, true);
        set[std::size_t(cluster)] = false;
        energy.Add(cluster, -1.0f);
        const int voidCell = energy.Extreme(set, false);
        set[std::size_t(voidCell)] = true;
        energy.Add(voidCell, 1.0f);
        if (voidCell == cluster)
            break;
    }
    std::vector<int> rank(Cells, 0);
    // The initial cells ranked below it, the tightest cluster given up first taking the highest
    // rank; then every clear cell ranked above it, the largest void first.
    {
        std::vector<bool> ones = set;
        TEnergy e;
        for (int i = 0; i < Cells; ++i)
            if (ones[std::size_t(i)])
                e.Add(i, 1.0f);
        for (int r = initial - 1; r >= 0; --r) {
            const int cluster = e.Extreme(ones, true);
            ones[std::size_t(cluster)] = false;
            e.Add(cluster, -1.0f);
            rank[std::size_t(cluster)] = r;
        }
    }
    for (int r = initial; r < Cells; ++r) {
        const int voidCell = energy.Extreme(set, false);
        set[std::size_t(voidCell)] = true;
        energy.Add(voidCell, 1.0f);
        rank[std::size_t(voidCell)] = r;
    }
    auto tile = std::make_unique<std::array<float, Cells>>();
    for (int i = 0; i < Cells; ++i)
        (*tile)[std::size_t(i)] = (float(rank[std::size_t(i)]) + 0.5f) / float(Cells);
    return tile;
}

} // namespace

float BlueNoiseThreshold(int x, int y) {
    // A function-local static is made exactly once, even if two threads ask at once.
    static const std::unique_ptr<std::array<float, Cells>> tile = MakeTile();
    return (*tile)[std::size_t((y & (Side - 1)) * Side + (x & (Side - 1)))];
}

} // namespace pictomill
