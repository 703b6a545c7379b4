// SPDX-License-Identifier: MIT
// The random numbers of the random cases: a seeded Mersenne twister, whose
// sequence the standard fixes, read through ranges of our own (the standard
// distributions may differ between libraries), so a seed gives the same case
// on every machine.
#pragma once

#include <cstdint>
#include <random>
#include <span>

namespace random_case {

class Dice {
public:
    explicit Dice(uint64_t seed) : engine_(seed) {}

    uint64_t below(uint64_t bound) { return engine_() % bound; }  // 0 to bound - 1
    int between(int low, int high) { return low + static_cast<int>(below(static_cast<uint64_t>(high - low + 1))); }
    bool chance(int percent) { return below(100) < static_cast<uint64_t>(percent); }
    template <typename T>
    const T& pick(std::span<const T> choices) { return choices[below(choices.size())]; }

    // An index into weights, each taken in proportion to its weight.
    std::size_t weighted(std::span<const int> weights) {
        int total = 0;
        for (const int weight : weights) total += weight;
        int roll = static_cast<int>(below(static_cast<uint64_t>(total)));
        for (std::size_t i = 0;; ++i) {
            if (roll < weights[i]) return i;
            roll -= weights[i];
        }
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace random_case
