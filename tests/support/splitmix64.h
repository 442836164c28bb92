#pragma once

// splitmix64: the same numbers for the same seed on every machine, unlike
// the standard distributions, whose results differ between library
// implementations. Test data and benchmark lists come from it.

#include <cstddef>
#include <cstdint>

namespace test_support {

class SplitMix64
{
public:
    explicit SplitMix64(std::uint64_t seed)
        : m_state(seed)
    {}

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // Uniform in [0, bound); the modulo bias is irrelevant for test data.
    std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }
    bool Chance(unsigned percent) { return Below(100) < percent; }
    // Uniform in [0, 1), 53 bits.
    double Unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

private:
    std::uint64_t m_state;
};

} // namespace test_support
