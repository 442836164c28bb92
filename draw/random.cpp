#include "random.h"

#include <algorithm>
#include <array>

namespace draw {

namespace {

std::mt19937_64 fromEntropy()
{
    // 256 bits of the system's entropy, spread by seed_seq over the
    // engine's whole state rather than one 64-bit word of it.
    std::random_device device;
    std::array<std::uint32_t, 8> words{};
    std::ranges::generate(words, [&device] { return static_cast<std::uint32_t>(device()); });
    std::seed_seq seeds(words.begin(), words.end());
    return std::mt19937_64(seeds);
}

} // namespace

Random::Random()
    : m_engine(fromEntropy())
{}

} // namespace draw
