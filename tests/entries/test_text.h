#pragma once

// Helpers shared by the entries tests: readable printing of UTF-16 texts and
// a small deterministic random source, so that a failing case can be named
// and replayed on every machine.

#include "tests/support/splitmix64.h"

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

using Random = test_support::SplitMix64;

} // namespace entries::testing
