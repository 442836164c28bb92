#pragma once

// The program's random numbers: one uniform sequence in [0, 1), never
// reseeded, so every program start yields the same sequence. Each number
// carries 53 random bits, so that Int(r * n) reaches every index of any
// list the program can hold and is uniform to within n / 2^53.

#include <cstdint>
#include <random>

namespace forms {

class Random
{
public:
    static constexpr std::uint64_t kSeed = 0x5EED'C0FF'EE15'2026ULL;

    // The next number r of the sequence, 0 <= r < 1 strictly.
    [[nodiscard]] double Next()
    {
        // The top 53 bits scaled by 2^-53: exact in a double and never 1.0,
        // unlike generate_canonical, which may round up.
        return static_cast<double>(m_engine() >> 11) * 0x1.0p-53;
    }

private:
    std::mt19937_64 m_engine{kSeed};
};

} // namespace forms
