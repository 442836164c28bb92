// Speed and memory of entries::filterDuplicates on generated name lists.
//
//   zd_entries_bench                      realistic lists up to 10^7 and worst cases
//   zd_entries_bench --quick              realistic lists up to 10^6, the reference only up to 10^5
//   zd_entries_bench --worst              worst cases only
//   zd_entries_bench --worst-small        worst cases at the smaller size only
//   zd_entries_bench --write-utf8 N FILE  the realistic list of N entries as
//                                         UTF-8 lines, for awk_compare.sh
//   zd_entries_bench --time-filter N R    best-of-R seconds of filterDuplicates
//                                         on that list, in memory
//   zd_entries_bench --filter-file FILE   reads UTF-8 lines, filters them and
//                                         writes the kept lines to stdout

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include <malloc.h>
#include <time.h>

#include "entries/duplicate_filter.h"
#include "entries/entry_key.h"
#include "realistic_list.h"
#include "tests/support/reference_rules.h"

// Counting allocator: every allocation of the program passes here, so the
// peak of live heap bytes during one call is exact.
namespace {

// Live heap bytes and their highest value, in usable block sizes; Measure resets the peak before
// each call.
std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};

void *Allocate(std::size_t size)
{
    // malloc(0) may return null; asking for one byte keeps null meaning out of memory alone.
    void *p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    // fetch_add returns the old value, so the size is added again for the new total. The usable
    // size, the same measure Release subtracts, may exceed the request: 10 bytes asked may count
    // as 24.
    const std::size_t live = g_live.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
    std::size_t peak = g_peak.load(std::memory_order_relaxed);
    // On failure compare_exchange_weak reloads peak; the loop ends once this value is stored or
    // another thread stored a larger one.
    while (live > peak && !g_peak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {}
    return p;
}

void Release(void *p)
{
    if (p == nullptr)
        return;
    g_live.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}

} // namespace

// These replace the global operators, so the library under test and the standard containers are
// counted as well.
void *operator new(std::size_t size)
{
    return Allocate(size);
}
void *operator new[](std::size_t size)
{
    return Allocate(size);
}
void operator delete(void *p) noexcept
{
    Release(p);
}
void operator delete[](void *p) noexcept
{
    Release(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    Release(p);
}
void operator delete[](void *p, std::size_t) noexcept
{
    Release(p);
}

namespace {

using Clock = std::chrono::steady_clock;

using bench::Join;
using bench::Random;
using bench::RealisticEntries;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// CPU time of this thread: on a busy machine it moves far less than the
// wall clock, which also counts the time other processes held the core.
double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Kernel's view of memory, in bytes: the resident set now, and its peak
// since the last ResetPeakRss. Zero when /proc cannot tell.
std::size_t ProcStatus(const char *key)
{
    // Lines look like "VmRSS:   12345 kB"; the number after the key is read in kibibytes and
    // returned in bytes.
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t keyLength = std::strlen(key);
    while (std::getline(status, line)) {
        if (line.compare(0, keyLength, key) == 0)
            return std::strtoull(line.c_str() + keyLength, nullptr, 10) * 1024;
    }
    return 0;
}

bool ResetPeakRss()
{
    std::ofstream clear("/proc/self/clear_refs");
    // Writing 5 to clear_refs asks the kernel to reset the peak resident set; false when the file
    // cannot be opened or written.
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

struct Run
{
    // Start this high so the first repeat's time becomes the minimum.
    double wallSeconds = 1e300; // best of the repeats
    double cpuSeconds = 1e300;  // best of the repeats
    std::size_t peakHeap = 0;   // live heap above what was live before the call
    std::size_t peakRss = 0;    // resident-set growth during the first call; 0 if unknown
    std::u16string result;
};

Run Measure(const std::function<std::u16string(std::u16string_view)> &filter, std::u16string_view source, int repeats)
{
    Run run;
    for (int i = 0; i < repeats; ++i) {
        // The previous result is freed and memory returned to the system before each repeat, so
        // heap and RSS start from the same state.
        run.result.clear();
        run.result.shrink_to_fit();
        malloc_trim(0);
        // The peak RSS reset is done on the first repeat only.
        const bool rss = i == 0 && ResetPeakRss();
        const std::size_t rssBefore = rss ? ProcStatus("VmRSS:") : 0;
        const std::size_t before = g_live.load();
        // The peak restarts at what is live now, so the source, allocated earlier, is excluded and
        // peakHeap is the rise during the call.
        g_peak.store(before);
        const auto start = Clock::now();
        const double cpuStart = CpuSeconds();
        std::u16string result = filter(source);
        run.cpuSeconds = std::min(run.cpuSeconds, CpuSeconds() - cpuStart);
        run.wallSeconds = std::min(run.wallSeconds, Seconds(Clock::now() - start));
        run.peakHeap = std::max(run.peakHeap, g_peak.load() - before);
        if (rss) {
            const std::size_t hwm = ProcStatus("VmHWM:");
            // The subtraction is guarded, as the high-water mark may read below the earlier
            // resident size.
            run.peakRss = hwm > rssBefore ? hwm - rssBefore : 0;
        }
        run.result = std::move(result);
    }
    return run;
}

// Entries are separators plus one: "a\r\nb" counts 2, "a\r\n" counts 2 (an empty last entry),
// empty text 0.
std::size_t EntryCountOf(std::u16string_view text)
{
    if (text.empty())
        return 0;
    std::size_t n = 1;
    for (std::size_t pos = text.find(u"\r\n"); pos != std::u16string_view::npos; pos = text.find(u"\r\n", pos + 2))
        ++n;
    return n;
}

double PerUnit(std::size_t bytes, std::size_t units)
{
    return static_cast<double>(bytes) / static_cast<double>(units);
}

// The same rule written the obvious way, with the standard library's hash
// set: the baseline that the tuned pass is measured against.
std::u16string PlainSetFilter(std::u16string_view source)
{
    std::unordered_set<std::u16string> seen;
    std::u16string result;
    if (source.empty())
        return result;
    std::size_t start = 0;
    for (;;) {
        const std::size_t sep = source.find(u"\r\n", start);
        const std::u16string_view entry
            = source.substr(start, sep == std::u16string_view::npos ? std::u16string_view::npos : sep - start);
        std::u16string key = entries::entryKey(entry);
        // Blank keys are dropped; insert succeeds only for the first entry of a key, so that
        // spelling is kept, joined to the earlier kept ones by CR LF.
        if (!key.empty() && seen.insert(std::move(key)).second) {
            if (!result.empty())
                result += u"\r\n";
            result += entry;
        }
        if (sep == std::u16string_view::npos)
            return result;
        start = sep + 2;
    }
}

void RealisticTable(bool quick)
{
    std::printf(
        "Realistic lists: Chinese names of 2-4 characters from a %zu-character pool, ASCII \"First Last\"\n"
        "names and 11-digit phone numbers (80/10/10); about 30%% of entries repeat an earlier one exactly.\n"
        "Times: best of 3-50 runs, thread CPU time and wall time; \"set\" is the same rule as a plain pass\n"
        "with std::unordered_set. Heap: peak live heap during one call (result included, source excluded).\n"
        "RSS: peak resident-set growth during one call. \"same\": equal to the reference rules (up to 10^6).\n\n",
        bench::CharacterPoolSize());
    std::printf("%9s %10s %8s %9s %9s %9s %7s %8s %7s %7s %5s\n", "entries", "units", "kept", "cpu ms", "wall ms",
                "set ms", "set/x", "heap MiB", "heap/u", "RSS/u", "same");
    double millionCpu = 0;
    std::vector<std::size_t> sizes = {1000u, 10000u, 100000u, 1000000u};
    if (!quick)
        sizes.push_back(10000000u);
    for (const std::size_t n : sizes) {
        const std::u16string source = Join(RealisticEntries(n, 20240601 + n));
        // Fewer repeats as lists grow: 50 up to 10^4 entries, 10 up to 10^6, 5 above.
        const int repeats = n <= 10000 ? 50 : n <= 1000000 ? 10 : 5;
        const Run fast = Measure(entries::filterDuplicates, source, repeats);
        const Run plain = Measure(PlainSetFilter, source, n <= 1000000 ? 3 : 1);
        // "-" stays where the results were not compared.
        char same[8] = "-";
        if (n <= (quick ? 100000u : 1000000u)) {
            const bool equal = reference::Filter(source) == fast.result && plain.result == fast.result;
            std::snprintf(same, sizeof same, "%s", equal ? "yes" : "NO");
        }
        std::printf("%9zu %10zu %8zu %9.2f %9.2f %9.2f %6.1fx %8.1f %7.1f %7.1f %5s\n", n, source.size(),
                    EntryCountOf(fast.result), fast.cpuSeconds * 1e3, fast.wallSeconds * 1e3, plain.cpuSeconds * 1e3,
                    plain.cpuSeconds / fast.cpuSeconds, static_cast<double>(fast.peakHeap) / (1 << 20),
                    PerUnit(fast.peakHeap, source.size()), PerUnit(fast.peakRss, source.size()), same);
        if (n == 1000000u)
            millionCpu = fast.cpuSeconds;
        // Ten times the entries in at most twelve times the time: 0.5 s at 10^6 allows 6 s at
        // 10^7.
        if (n == 10000000u)
            std::printf("\n10^7 entries took %.1fx the CPU time of 10^6 (goal: at most 12x).\n",
                        fast.cpuSeconds / millionCpu);
    }
}

std::u16string RandomCjk(Random &r, std::size_t length)
{
    std::u16string s(length, u'\0');
    for (auto &c : s)
        c = static_cast<char16_t>(0x4E00 + r.Below(0x9FFF - 0x4E00 + 1));
    return s;
}

std::u16string Repeat(std::u16string_view entry, std::size_t count)
{
    std::u16string text;
    // Each entry plus a two-unit separator, so one allocation suffices; a count of 0 gives empty
    // text.
    text.reserve(count * (entry.size() + 2));
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            text += u"\r\n";
        text += entry;
    }
    return text;
}

struct WorstCase
{
    const char *name;
    std::function<std::u16string(std::size_t units)> make; // about that many units
};

// The inputs that cost the most time or memory per source unit: every key
// different, the densest list of keys (one unit and a separator), single
// huge entries, keys rewritten without their invisible characters, units
// that the quick test cannot pass over, and lists with nothing to keep.
std::vector<WorstCase> WorstCases()
{
    // Each generator divides the requested units by the units one entry takes, separator included,
    // so the source comes out close to that size.
    return {
        {"all distinct: 100 random CJK units each",
         [](std::size_t units) {
             Random r(11);
             std::vector<std::u16string> list;
             // 100 units and a two-unit separator per entry.
             for (std::size_t i = 0; i < units / 102; ++i)
                 list.push_back(RandomCjk(r, 100));
             return Join(list);
         }},
        {"all distinct: 2 units each",
         [](std::size_t units) {
             std::vector<std::u16string> list;
             // i % 20000 and i / 20000 make every pair different: i = 1 gives U+4E01 U+4E00, i =
             // 20001 gives U+4E01 U+4E01.
             for (std::size_t i = 0; i < units / 4; ++i)
                 list.push_back({static_cast<char16_t>(0x4E00 + i % 20000), static_cast<char16_t>(0x4E00 + i / 20000)});
             return Join(list);
         }},
        {"all distinct, then all again",
         [](std::size_t units) {
             std::vector<std::u16string> list;
             for (std::size_t i = 0; i < units / 8; ++i)
                 list.push_back({static_cast<char16_t>(0x4E00 + i % 20000), static_cast<char16_t>(0x4E00 + i / 20000)});
             // The second half repeats the first, so only the first half is kept.
             for (std::size_t i = 0; i < units / 8; ++i)
                 list.push_back(list[i]);
             return Join(list);
         }},
        {"one unit and a separator, repeated", [](std::size_t units) { return Repeat(u"x", units / 3); }},
        {"1,000-unit entries, 10 repeated",
         [](std::size_t units) {
             Random r(12);
             std::vector<std::u16string> distinct;
             for (int i = 0; i < 10; ++i)
                 distinct.push_back(RandomCjk(r, 1000));
             std::vector<std::u16string> list;
             // Entries drawn from 10 strings, so at most 10 are kept.
             for (std::size_t i = 0; i < units / 1002; ++i)
                 list.push_back(distinct[r.Below(distinct.size())]);
             return Join(list);
         }},
        {"one huge entry",
         [](std::size_t units) {
             Random r(14);
             return RandomCjk(r, units);
         }},
        {"one huge entry, twice",
         [](std::size_t units) {
             Random r(14);
             // Two lines of units / 2 - 1 and a separator: about the requested size, the second
             // line a duplicate of the first.
             const std::u16string line = RandomCjk(r, units / 2 - 1);
             return line + u"\r\n" + line;
         }},
        {"one huge entry in White_Space, twice",
         [](std::size_t units) {
             Random r(15);
             // Ideographic spaces, units / 8 on each side of a units / 4 middle: each line about
             // half the size.
             const std::u16string pad(units / 8, u'\u3000');
             const std::u16string line = pad + RandomCjk(r, units / 4) + pad;
             return line + u"\r\n" + line;
         }},
        {"all distinct: 100 CJK units, U+200B inside",
         [](std::size_t units) {
             Random r(16);
             std::vector<std::u16string> list;
             // 50 + 1 + 50 units and the separator: 103.
             for (std::size_t i = 0; i < units / 103; ++i)
                 list.push_back(RandomCjk(r, 50) + u"\u200B" + RandomCjk(r, 50));
             return Join(list);
         }},
        {"realistic names, each with U+FEFF or U+200B",
         [](std::size_t units) {
             std::vector<std::u16string> list = RealisticEntries(units / 7, 17);
             // Even entries get U+FEFF in front, odd ones U+200B behind.
             for (std::size_t i = 0; i < list.size(); ++i)
                 list[i] = i % 2 == 0 ? u"\uFEFF" + list[i] : list[i] + u"\u200B";
             return Join(list);
         }},
        {"Cyrillic names: no invisible character",
         [](std::size_t units) {
             Random r(18);
             std::vector<std::u16string> list;
             for (std::size_t i = 0; i < units / 8; ++i) {
                 std::u16string name(6, u'\0');
                 for (auto &c : name)
                     c = static_cast<char16_t>(0x430 + r.Below(32));
                 list.push_back(std::move(name));
             }
             return Join(list);
         }},
        {"all blank: empty lines", [](std::size_t units) { return Repeat(u"", units / 2); }},
        {"all blank: lines of White_Space", [](std::size_t units) { return Repeat(u" \t\u3000", units / 5); }},
        {"all blank: one huge line of spaces", [](std::size_t units) { return std::u16string(units, u' '); }},
        {"all blank: lines of invisible characters",
         [](std::size_t units) { return Repeat(u"\u200B \uFEFF", units / 5); }},
    };
}

// The same case at two sizes shows whether cost per unit stays flat; worstHeap is the largest heap
// per unit over every case and size.
void WorstCaseTable(const std::vector<std::size_t> &sizes)
{
    std::printf("\nWorst cases, each at two sizes: time per unit and memory per unit must stay flat, not grow\n"
                "with the size. Best of 2-3 runs. Goal: heap/u at most 24 bytes.\n\n");
    std::printf("%-42s %9s %8s %9s %9s %8s %7s %7s\n", "input", "units", "kept", "cpu ms", "wall ms", "cpu ns/u",
                "heap/u", "RSS/u");
    double worstHeap = 0;
    for (const auto &c : WorstCases()) {
        for (const std::size_t size : sizes) {
            const std::u16string source = c.make(size);
            const Run run = Measure(entries::filterDuplicates, source, size <= 1000000 ? 3 : 2);
            const double heap = PerUnit(run.peakHeap, source.size());
            worstHeap = std::max(worstHeap, heap);
            std::printf("%-42s %9zu %8zu %9.1f %9.1f %8.2f %7.1f %7.1f\n", c.name, source.size(),
                        EntryCountOf(run.result), run.cpuSeconds * 1e3, run.wallSeconds * 1e3,
                        run.cpuSeconds * 1e9 / static_cast<double>(source.size()), heap,
                        PerUnit(run.peakRss, source.size()));
        }
    }
    std::printf("\nMost heap per source unit: %.1f bytes (goal: at most 24).\n", worstHeap);
}

// UTF-8 <-> UTF-16 for the file modes. Lines are LF-terminated; a CR before
// the LF is dropped, as a CR LF file ends its lines that way. Both write
// through a pointer into a buffer sized for the worst case, as awk's own
// reading and writing is no slower than the machine allows.
std::u16string LinesFromUtf8(std::string_view bytes)
{
    // A byte gives at most one unit, an LF two (CR LF).
    std::u16string text(bytes.size() + static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')), u'\0');
    // Units are written through a pointer into the presized buffer, which is cut to length at the
    // end.
    char16_t *const first = text.data();
    char16_t *out = first;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\n') {
            // A CR before LF was already written as a unit: stepping back over it makes "a\r\nb"
            // one separator, not CR CR LF.
            if (out != first && out[-1] == u'\r')
                --out;
            *out++ = u'\r';
            *out++ = u'\n';
            ++i;
            continue;
        }
        if (b < 0x80) {
            *out++ = b;
            ++i;
            continue;
        }
        char32_t cp;
        int extra;
        // The lead byte sets the count of continuation bytes and the high bits of the code point;
        // a sequence cut short at the end of the input is taken as it is.
        if (b >= 0xF0) {
            cp = b & 0x07;
            extra = 3;
        } else if (b >= 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else {
            cp = b & 0x1F;
            extra = 1;
        }
        ++i;
        for (int k = 0; k < extra && i < bytes.size(); ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
        // Above U+FFFF a surrogate pair: U+1F600 less 0x10000 is 0xF600, giving D83D and DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            *out++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            *out++ = static_cast<char16_t>(cp);
        }
    }
    // The newline that ends the last line does not start another entry.
    if (!bytes.empty() && bytes.back() == '\n')
        out -= 2;
    text.resize(static_cast<std::size_t>(out - first));
    return text;
}

// Encodes one code point in one to four bytes by its range: U+4E2D gives E4 B8 AD.
char *AppendUtf8(char *out, char32_t cp)
{
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string Utf8Lines(std::u16string_view text)
{
    // A unit gives at most three bytes; a newline ends the last line.
    std::string bytes(text.size() * 3 + 1, '\0');
    char *const first = bytes.data();
    char *out = first;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // CR LF becomes LF; a lone CR is written as itself.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            *out++ = '\n';
            ++i;
        } else if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            out = AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            out = AppendUtf8(out, c);
        }
    }
    // Empty text writes no bytes at all, so an empty list gives an empty file.
    if (!text.empty())
        *out++ = '\n';
    bytes.resize(static_cast<std::size_t>(out - first));
    return bytes;
}

int WriteUtf8(std::size_t count, const char *path)
{
    std::ofstream file(path, std::ios::binary);
    // The same list, by count and seed, that TimeFilter measures, so the file and the in-memory
    // timing cover equal input.
    const std::string bytes = Utf8Lines(Join(RealisticEntries(count, 20240601 + count)));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Nonzero when opening or writing failed.
    return file ? 0 : 1;
}

// One line for awk_compare.sh: best wall and CPU seconds of `repeats` runs,
// entries, kept entries.
int TimeFilter(std::size_t count, int repeats)
{
    const std::u16string source = Join(RealisticEntries(count, 20240601 + count));
    // At least one run, as a repeat count of 0, or a non-number read by atoi as 0, would leave the
    // times at their starting value.
    const Run run = Measure(entries::filterDuplicates, source, std::max(repeats, 1));
    // Entries before and after filtering follow the two times.
    std::printf("%.6f %.6f %zu %zu\n", run.wallSeconds, run.cpuSeconds, EntryCountOf(source), EntryCountOf(run.result));
    return 0;
}

int FilterFile(const char *path)
{
    // Opened at the end, so tellg gives the size; a failed open gives a negative position, clamped
    // to an empty file.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(file.tellg(), 0)), '\0');
    file.seekg(0);
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Decoded to UTF-16 lines, filtered, and encoded back, all in memory.
    const std::string out = Utf8Lines(entries::filterDuplicates(LinesFromUtf8(bytes)));
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // args skips the program's name, so args[1] is argv[2].
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "--write-utf8")
        return WriteUtf8(std::strtoull(argv[2], nullptr, 10), argv[3]);
    if (args.size() == 3 && args[0] == "--time-filter")
        return TimeFilter(std::strtoull(argv[2], nullptr, 10), std::atoi(argv[3]));
    if (args.size() == 2 && args[0] == "--filter-file")
        return FilterFile(argv[2]);
    const std::string_view mode = args.empty() ? "" : args[0];
    // More than one word, or an unknown one, gets the usage line and status 2.
    if (args.size() > 1 || (mode != "" && mode != "--quick" && mode != "--worst" && mode != "--worst-small")) {
        std::fprintf(stderr,
                     "usage: %s [--quick | --worst | --worst-small | --write-utf8 N FILE | --time-filter N R | "
                     "--filter-file FILE]\n",
                     argv[0]);
        return 2;
    }
    // The build type is printed so each table shows which build it timed.
    std::printf("build: %s\n\n", ZD_BUILD_TYPE);
    // No argument runs both tables, worst cases at both sizes; --quick runs only the realistic
    // table; --worst only the worst cases at both sizes; --worst-small at 10^6 units alone.
    if (mode == "" || mode == "--quick")
        RealisticTable(mode == "--quick");
    if (mode == "--worst-small")
        WorstCaseTable({1000000});
    else if (mode != "--quick")
        WorstCaseTable({1000000, 10000000});
    return 0;
}
