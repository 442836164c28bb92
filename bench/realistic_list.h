#pragma once

// Deterministic candidate lists for the benchmarks: the same lists on every
// machine and every run.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// splitmix64, so the lists are the same on every machine and every run.
class Random
{
public:
    explicit Random(std::uint64_t seed)
        : m_state(seed)
    {}
    std::uint64_t Next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(Next() % bound); }
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

private:
    std::uint64_t m_state;
};

// A sign-up list: mostly Chinese names of two to four characters, some
// ASCII "First Last" names and mobile numbers, and about 30% entries that
// repeat an earlier one exactly.
std::vector<std::u16string> RealisticEntries(std::size_t count, std::uint64_t seed);

// How many distinct Chinese characters the names are drawn from.
std::size_t CharacterPoolSize();

// The entries joined by CR LF.
std::u16string Join(const std::vector<std::u16string> &list);

} // namespace bench
