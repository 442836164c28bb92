#pragma once

// Helpers shared by the entries tests: readable printing of UTF-16 texts and
// a small deterministic random source, so that a failing case can be named
// and replayed on every machine.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace entries::testing {

// CR, LF and every non-ASCII unit become escapes, so a failure message shows
// exactly which code units the text holds.
inline std::string Escape(std::u16string_view text)
{
    std::string out = "u\"";
    for (const char16_t c : text) {
        switch (c) {
        case u'\r':
            out += "\\r";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\t':
            out += "\\t";
            break;
        case u'\\':
            out += "\\\\";
            break;
        case u'"':
            out += "\\\"";
            break;
        default:
            if (c >= 0x20 && c < 0x7F) {
                out += static_cast<char>(c);
            } else {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
                out += buf;
            }
        }
    }
    out += '"';
    return out;
}

// splitmix64: fixed output for a fixed seed, unlike the standard
// distributions, whose results differ between library implementations.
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

    // Uniform in [0, bound); the modulo bias is irrelevant for test data.
    std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(Next() % bound); }

    bool Chance(unsigned percent) { return Below(100) < percent; }

private:
    std::uint64_t m_state;
};

} // namespace entries::testing
