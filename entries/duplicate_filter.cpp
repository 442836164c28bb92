#include "duplicate_filter.h"

#include <algorithm>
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

// A kept key in one 64-bit slot; 0 marks a free slot. A key of up to three
// units, most names, is held whole: its units and its length. A longer key
// is its length and its position, with the top bit set: its position in the
// source, or, for a key that left invisible characters out, in the buffer of
// such keys, with bit 31 set. Finding a repeated short name thus never reads
// the source again, and a long key is compared with the source only when
// the lengths agree.
using Slot = std::uint64_t;

constexpr std::size_t kShortKey = 3;
constexpr Slot kLongKey = Slot{1} << 63;
// Positions take 31 bits: sources are shorter than 2^31 units.
constexpr std::uint32_t kRewritten = std::uint32_t{1} << 31;
// The part of a long key's slot that does not depend on where it stands.
constexpr Slot kLongKeyShape = ~Slot{0xFFFFFFFF};

// A key between being hashed and being looked up.
struct Pending
{
    Slot slot; // 0 for a blank entry
    std::uint64_t hash;
};

inline void prefetch(const void *address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    static_cast<void>(address);
#endif
}

std::uint64_t load4(const char16_t *units)
{
    std::uint64_t word;
    std::memcpy(&word, units, sizeof word);
    return word;
}

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;

std::uint64_t avalanche(std::uint64_t h)
{
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    h ^= h >> 33;
    return h;
}

// Four units at a time, then a full avalanche.
std::uint64_t hashLong(const char16_t *key, std::size_t length)
{
    std::uint64_t h = length * kPrime1;
    std::size_t i = 0;
    for (; i + 4 <= length; i += 4)
        h = std::rotl(h ^ (load4(key + i) * kPrime2), 31) * kPrime1;
    std::uint64_t tail = 0;
    for (std::size_t k = 0; i + k < length; ++k)
        tail |= static_cast<std::uint64_t>(key[i + k]) << (16 * k);
    return avalanche(std::rotl(h ^ (tail * kPrime2), 31) * kPrime1);
}

bool sameUnits(const char16_t *a, const char16_t *b, std::size_t length)
{
    std::size_t i = 0;
    for (; i + 4 <= length; i += 4) {
        if (load4(a + i) != load4(b + i))
            return false;
    }
    for (; i < length; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// Whether `unit` may begin an invisible character: true for every unit for
// which mayBeginIgnorable is, and for some others (Cyrillic, Arabic, emoji,
// full-width forms), never for Latin letters, digits or Han characters.
// Without a branch, so that the compiler tests many units at once.
constexpr bool MaySuspect(std::uint32_t unit)
{
    return (unit == 0xAD) | (unit - 0x34F <= 0x206F - 0x34F) | (unit == 0x3164) | (unit - 0xD82F <= 0xDB43 - 0xD82F)
        | (unit >= 0xFE00);
}

constexpr bool SuspectsEveryIgnorable()
{
    for (std::uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
        if (mayBeginIgnorable(static_cast<char16_t>(unit)) && !MaySuspect(unit))
            return false;
    }
    return true;
}
static_assert(SuspectsEveryIgnorable());

// The first unit at or after `from` that may begin an invisible character,
// or `size`. Most lists hold none at all: they are passed over in blocks.
std::size_t NextSuspect(const char16_t *text, std::size_t from, std::size_t size)
{
    constexpr std::size_t kBlock = 64;
    for (; from + kBlock <= size; from += kBlock) {
        unsigned any = 0;
        for (std::size_t k = 0; k < kBlock; ++k)
            any |= MaySuspect(text[from + k]);
        if (any != 0)
            break;
    }
    while (from < size && !MaySuspect(text[from]))
        ++from;
    return from;
}

// The end of every entry, in one scan, and how many hold more than
// White_Space: at least as many as have a key. An entry ends at the CR of
// the next CR LF; a lone CR or LF is part of it. LF is looked for four
// units at a time, since most entries are a few units long.
std::size_t findEntries(const char16_t *text, std::size_t size, std::uint32_t *ends, std::size_t &nonBlank)
{
    constexpr std::uint64_t kLanes = 0x0001000100010001ULL;
    std::size_t count = 0;
    std::size_t begin = 0;
    // An LF at `begin` cannot close a separator: the unit before it is the
    // previous separator's LF, or there is none.
    std::size_t from = 1;
    nonBlank = 0;
    for (;;) {
        std::size_t lf = from;
        for (;; lf += 4) {
            if (lf + 4 > size) {
                while (lf < size && text[lf] != u'\n')
                    ++lf;
                break;
            }
            const std::uint64_t x = load4(text + lf) ^ (u'\n' * kLanes);
            // The lowest flagged lane is the first unit equal to LF; borrows
            // only flag lanes above it.
            const std::uint64_t zero = (x - kLanes) & ~x & (0x8000 * kLanes);
            if (zero != 0) {
                lf += static_cast<std::size_t>(std::countr_zero(zero)) / 16;
                break;
            }
        }
        if (lf < size && text[lf - 1] != u'\r') {
            from = lf + 1;
            continue;
        }
        const std::size_t end = lf < size ? lf - 1 : size;
        std::size_t first = begin;
        while (first < end && isWhiteSpace(text[first]))
            ++first;
        nonBlank += first < end;
        ends[count++] = static_cast<std::uint32_t>(end);
        if (end == size)
            return count;
        begin = end + kSeparator.size();
        from = begin + 1;
    }
}

} // namespace

// Two passes: one over the source finds the entries and counts those that
// may have a key, which sizes the table once; one over the entries looks
// each key up. Looking a key up runs a fixed distance behind hashing it,
// whose prefetch has brought the key's slot into the cache by then: with a
// million names the table is far larger than the cache, and waiting for
// each slot in turn would double the time.
std::u16string filterDuplicates(std::u16string_view source)
{
    const std::size_t size = source.size();
    if (size == 0)
        return {};
    // Positions take 32 bits, lengths 31.
    if (size > std::numeric_limits<std::int32_t>::max())
        throw std::length_error("duplicate filter: source of 2^31 units or more");
    const char16_t *const text = source.data();

    // Every entry but the last is followed by a separator.
    const auto ends = std::make_unique_for_overwrite<std::uint32_t[]>(size / 2 + 1);
    std::size_t nonBlank = 0;
    const std::size_t count = findEntries(text, size, ends.get(), nonBlank);
    if (nonBlank == 0)
        return {};
    const auto beginOf = [&](std::size_t i) -> std::size_t { return i == 0 ? 0 : ends[i - 1] + kSeparator.size(); };

    // At most two thirds full, with a free slot always left. The home slot
    // scales the hash's high half to the table, which need not be a power
    // of two: a million keys take 1.5 million slots, not two.
    const std::size_t slotCount = nonBlank + nonBlank / 2 + 1;
    const auto table = std::make_unique<Slot[]>(slotCount);
    const auto home
        = [slotCount](std::uint64_t hash) { return static_cast<std::size_t>((hash >> 32) * slotCount >> 32); };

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

    // The keys that are not a piece of the source: those of entries that
    // hold invisible characters, long enough not to fit a slot.
    std::u16string rewritten;
    const auto unitsOf = [&](Slot slot) {
        const auto at = static_cast<std::uint32_t>(slot);
        return (at & kRewritten) != 0 ? rewritten.data() + (at & ~kRewritten) : text + at;
    };

    // Entries before this position hold no invisible character.
    std::size_t suspect = NextSuspect(text, 0, size);

    constexpr std::size_t kAhead = 16;
    Pending ahead[kAhead];
    // Hashes the key of entry `next` and prefetches its slot.
    const auto prepare = [&](std::size_t next) {
        const bool mayHoldInvisible = suspect < ends[next];
        if (mayHoldInvisible)
            suspect = NextSuspect(text, ends[next], size);
        std::size_t begin = beginOf(next);
        std::size_t end = ends[next];
        while (begin < end && isWhiteSpace(text[begin]))
            ++begin;
        Pending &key = ahead[next % kAhead];
        if (begin == end) {
            key.slot = 0; // blank
            return;
        }
        while (isWhiteSpace(text[end - 1]))
            --end;
        std::size_t length = end - begin;
        // Most entries hold no invisible character, and their key is the
        // trimmed entry as it stands in the source.
        const char16_t *units = text + begin;
        std::uint32_t position = static_cast<std::uint32_t>(begin);
        std::size_t readable = size - begin;
        if (mayHoldInvisible && std::any_of(units, units + length, mayBeginIgnorable)) {
            const std::size_t at = rewritten.size();
            appendEntryKey({units, length}, rewritten);
            const std::size_t keyLength = rewritten.size() - at;
            if (keyLength == 0) {
                key.slot = 0; // invisible characters and White_Space only
                return;
            }
            if (keyLength < length) {
                units = rewritten.data() + at;
                position = static_cast<std::uint32_t>(at) | kRewritten;
                length = keyLength;
                readable = keyLength;
            } else {
                rewritten.resize(at); // no invisible character after all
            }
        }
        if (length <= kShortKey) {
            // Units past the key are masked off; near the end of the source
            // there may be none to read.
            std::uint64_t packed;
            if (readable >= 4) {
                packed = load4(units) & (~0ULL >> (16 * (4 - length)));
            } else {
                packed = 0;
                for (std::size_t k = 0; k < length; ++k)
                    packed |= static_cast<std::uint64_t>(units[k]) << (16 * k);
            }
            if ((position & kRewritten) != 0)
                rewritten.resize(position & ~kRewritten);
            key.slot = packed | static_cast<Slot>(length) << 48;
            key.hash = avalanche(key.slot);
        } else {
            key.slot = kLongKey | static_cast<Slot>(length) << 32 | position;
            key.hash = hashLong(units, length);
        }
        prefetch(&table[home(key.hash)]);
    };
    // Looks up the key of entry `i`, inserting it when new; whether it was
    // there.
    const auto seenBefore = [&](std::size_t i) {
        const Pending &key = ahead[i % kAhead];
        if (key.slot == 0)
            return true; // blank: dropped like a repeat
        for (std::size_t at = home(key.hash);; at = at + 1 == slotCount ? 0 : at + 1) {
            Slot &slot = table[at];
            if (slot == 0) {
                slot = key.slot;
                return false;
            }
            if (slot == key.slot)
                return true; // the same short key
            if ((key.slot & kLongKey) != 0 && (slot & kLongKeyShape) == (key.slot & kLongKeyShape)
                && sameUnits(unitsOf(slot), unitsOf(key.slot), static_cast<std::size_t>(key.slot >> 32 & 0x7FFFFFFF)))
                return true;
        }
    };

    for (std::size_t next = 0; next < count + kAhead; ++next) {
        // The entry kAhead behind `next` is looked up before its place in
        // the ring is taken.
        if (next >= kAhead) {
            const std::size_t i = next - kAhead;
            if (!seenBefore(i)) {
                if (haveRun && beginOf(i) == runEnd + kSeparator.size()) {
                    runEnd = ends[i];
                } else {
                    if (haveRun)
                        flush();
                    runBegin = beginOf(i);
                    runEnd = ends[i];
                    haveRun = true;
                }
            }
        }
        if (next < count)
            prepare(next);
    }
    if (haveRun)
        flush();
    return result;
}

} // namespace entries
