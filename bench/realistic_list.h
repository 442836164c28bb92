#pragma once

// Deterministic candidate lists for the benchmarks: the same lists on every
// machine and every run.

#include "tests/support/splitmix64.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// The lists are the same on every machine and every run.
using Random = test_support::SplitMix64;

// A sign-up list: mostly Chinese names of two to four characters, some
// ASCII "First Last" names and mobile numbers, and about 30% entries that
// repeat an earlier one exactly.
std::vector<std::u16string> RealisticEntries(std::size_t count, std::uint64_t seed);

// How many distinct Chinese characters the names are drawn from.
std::size_t CharacterPoolSize();

// The entries joined by CR LF.
std::u16string Join(const std::vector<std::u16string> &list);

} // namespace bench
