#include "duplicate_filter.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

#include "entry_key.h"
#include "entry_list.h"

namespace entries {

namespace {

// A non-blank entry: units [begin, end) of the source.
struct Span
{
    std::uint32_t begin;
    std::uint32_t end;
};

// A kept key, as a view into the source, with the high half of its hash so
// that most other keys are told apart without reading the source. A length
// of 0 marks a free slot: no key is empty.
struct Slot
{
    std::uint32_t begin;
    std::uint32_t length;
    std::uint32_t tag;
};

// A key between being hashed and being looked up.
struct Pending
{
    std::uint32_t begin;
    std::uint32_t length;
    std::uint64_t hash;
};

inline void Prefetch(const void *address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    static_cast<void>(address);
#endif
}

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;

std::uint64_t Load4(const char16_t *units)
{
    std::uint64_t word;
    std::memcpy(&word, units, sizeof word);
    return word;
}

// Four units at a time, then a full avalanche: names are a few units long,
// so the cost is mostly the final mix.
std::uint64_t Hash(const char16_t *key, std::size_t length)
{
    std::uint64_t h = length * kPrime1;
    std::size_t i = 0;
    for (; i + 4 <= length; i += 4)
        h = std::rotl(h ^ (Load4(key + i) * kPrime2), 31) * kPrime1;
    std::uint64_t tail = 0;
    for (std::size_t k = 0; i + k < length; ++k)
        tail |= static_cast<std::uint64_t>(key[i + k]) << (16 * k);
    h = std::rotl(h ^ (tail * kPrime2), 31) * kPrime1;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    h ^= h >> 33;
    return h;
}

bool SameUnits(const char16_t *a, const char16_t *b, std::size_t length)
{
    std::size_t i = 0;
    for (; i + 4 <= length; i += 4) {
        if (Load4(a + i) != Load4(b + i))
            return false;
    }
    for (; i < length; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// The entries that are not blank, found in one scan. An entry ends at the
// CR of the next CR LF; a lone CR or LF is part of it.
std::size_t FindEntries(const char16_t *text, std::size_t size, Span *spans)
{
    std::size_t count = 0;
    std::size_t begin = 0;
    for (;;) {
        // An LF at `begin` cannot close a separator: the unit before it is
        // the previous separator's LF, or there is none.
        std::size_t i = begin + 1;
        while (i < size && !(text[i] == u'\n' && text[i - 1] == u'\r'))
            ++i;
        const std::size_t end = i < size ? i - 1 : size;
        std::size_t first = begin;
        while (first < end && IsWhiteSpace(text[first]))
            ++first;
        if (first < end)
            spans[count++] = {static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end)};
        if (end == size)
            return count;
        begin = end + kSeparator.size();
    }
}

} // namespace

// Two passes: one over the source finds the non-blank entries, which sizes
// the table once; one over those entries looks each key up. The lookup
// runs a fixed distance behind the hashing, whose prefetch brings the
// key's slot into the cache by the time it is needed.
std::u16string FilterDuplicates(std::u16string_view source)
{
    const std::size_t size = source.size();
    if (size == 0)
        return {};
    if (size > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("duplicate filter: source of 2^32 units or more");
    const char16_t *const text = source.data();

    // Every non-blank entry but the last holds a unit and is followed by a
    // separator.
    const auto spans = std::make_unique_for_overwrite<Span[]>((size + 2) / 3);
    const std::size_t count = FindEntries(text, size, spans.get());
    if (count == 0)
        return {};

    std::size_t slotCount = 2;
    while (slotCount < 2 * count)
        slotCount *= 2;
    const auto table = std::make_unique<Slot[]>(slotCount);
    const std::size_t mask = slotCount - 1;

    constexpr std::size_t kAhead = 16;
    Pending ahead[kAhead];
    const auto prepare = [&](std::size_t i) {
        std::size_t begin = spans[i].begin;
        std::size_t end = spans[i].end;
        while (IsWhiteSpace(text[begin]))
            ++begin;
        while (IsWhiteSpace(text[end - 1]))
            --end;
        const std::uint64_t hash = Hash(text + begin, end - begin);
        Prefetch(&table[hash & mask]);
        ahead[i % kAhead] = {static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end - begin), hash};
    };
    for (std::size_t i = 0; i < kAhead && i < count; ++i)
        prepare(i);

    std::u16string result;
    result.reserve(size);
    // Kept entries that stand next to each other in the source are copied
    // as one run, separators and all.
    std::size_t runBegin = 0;
    std::size_t runEnd = 0;
    bool haveRun = false;
    const auto flush = [&] {
        if (!result.empty())
            result += kSeparator;
        result.append(text + runBegin, runEnd - runBegin);
    };

    for (std::size_t i = 0; i < count; ++i) {
        const Pending key = ahead[i % kAhead];
        if (i + kAhead < count)
            prepare(i + kAhead);

        const auto tag = static_cast<std::uint32_t>(key.hash >> 32);
        std::size_t at = key.hash & mask;
        bool seen = false;
        for (;; at = (at + 1) & mask) {
            Slot &slot = table[at];
            if (slot.length == 0) {
                slot = {key.begin, key.length, tag};
                break;
            }
            if (slot.tag == tag && slot.length == key.length
                && SameUnits(text + slot.begin, text + key.begin, key.length)) {
                seen = true;
                break;
            }
        }
        if (seen)
            continue;

        if (haveRun && spans[i].begin == runEnd + kSeparator.size()) {
            runEnd = spans[i].end;
            continue;
        }
        if (haveRun)
            flush();
        runBegin = spans[i].begin;
        runEnd = spans[i].end;
        haveRun = true;
    }
    if (haveRun)
        flush();
    return result;
}

} // namespace entries
