#pragma once

// The program's random numbers: one uniform sequence in [0, 1). A generator
// takes its whole state from the system's entropy source (std::random_device)
// when it is created, once per program start, so every start rolls a
// sequence of its own that nobody can rehearse, and nothing the program
// reads (its input, its environment) has a say in it. Each number carries
// 53 random bits, so that Int(r * n) reaches every index of any list the
// program can hold and is uniform to within n / 2^53.

#include <cstdint>
#include <random>

namespace draw {

class Random
{
public:
    // Seeded from std::random_device.
    Random();

    // The same sequence for the same seed: for tests whose numbers must be
    // reproducible. The program itself never calls it.
    [[nodiscard]] static Random withSeed(std::uint64_t seed) { return Random(std::mt19937_64(seed)); }

    // The next number r of the sequence, 0 <= r < 1 strictly.
    [[nodiscard]] double next()
    {
        // The top 53 bits scaled by 2^-53: exact in a double and never 1.0,
        // unlike generate_canonical, which may round up.
        return static_cast<double>(m_engine() >> 11) * 0x1.0p-53;
    }

private:
    explicit Random(const std::mt19937_64 &engine)
        : m_engine(engine)
    {}

    std::mt19937_64 m_engine;
};

} // namespace draw
