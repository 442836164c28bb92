// Speed and memory of entries::FilterDuplicates on generated name lists.
//
//   zd_entries_bench                      realistic lists and worst cases (a few minutes)
//   zd_entries_bench --quick              realistic lists, naive rule only up to 10^4
//   zd_entries_bench --worst              worst cases only
//   zd_entries_bench --worst-small        worst cases at the smaller size only
//   zd_entries_bench --write-utf8 N FILE  the realistic list of N entries as
//                                         UTF-8 lines, for awk_compare.sh
//   zd_entries_bench --time-filter N      best-of-3 seconds of FilterDuplicates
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
#include <iterator>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <malloc.h>
#include <time.h>

#include "entries/duplicate_filter.h"
#include "realistic_list.h"
#include "tests/support/reference_rules.h"

// Counting allocator: every allocation of the program passes here, so the
// peak of live heap bytes during one call is exact.
namespace {

std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};

void *Allocate(std::size_t size)
{
    void *p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    const std::size_t live = g_live.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
    std::size_t peak = g_peak.load(std::memory_order_relaxed);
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
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

struct Run
{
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
        run.result.clear();
        run.result.shrink_to_fit();
        malloc_trim(0);
        const bool rss = i == 0 && ResetPeakRss();
        const std::size_t rssBefore = rss ? ProcStatus("VmRSS:") : 0;
        const std::size_t before = g_live.load();
        g_peak.store(before);
        const auto start = Clock::now();
        const double cpuStart = CpuSeconds();
        std::u16string result = filter(source);
        run.cpuSeconds = std::min(run.cpuSeconds, CpuSeconds() - cpuStart);
        run.wallSeconds = std::min(run.wallSeconds, Seconds(Clock::now() - start));
        run.peakHeap = std::max(run.peakHeap, g_peak.load() - before);
        if (rss) {
            const std::size_t hwm = ProcStatus("VmHWM:");
            run.peakRss = hwm > rssBefore ? hwm - rssBefore : 0;
        }
        run.result = std::move(result);
    }
    return run;
}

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

void RealisticTable(bool quick)
{
    std::printf("Realistic lists: Chinese names of 2-4 characters from a %zu-character pool, ASCII \"First Last\"\n"
                "names and 11-digit phone numbers (80/10/10); about 30%% of entries repeat an earlier one exactly.\n"
                "Times: best of 5-50 runs (naive: 1-3), thread CPU time and wall time. Heap: peak live heap during\n"
                "one call (result included, source excluded). RSS: peak resident-set growth during one call.\n\n",
                bench::CharacterPoolSize());
    std::printf("%8s %9s %8s %9s %9s %10s %9s %8s %7s %7s %5s\n", "entries", "units", "kept", "cpu ms", "wall ms",
                "naive ms", "naive/x", "heap MiB", "heap/u", "RSS/u", "same");
    for (const std::size_t n : {1000u, 10000u, 100000u, 1000000u}) {
        const std::u16string source = Join(RealisticEntries(n, 20240601 + n));
        const int repeats = n <= 10000 ? 50 : n <= 100000 ? 10 : 5;
        const Run fast = Measure(entries::FilterDuplicates, source, repeats);
        char naiveMs[32] = "-", ratio[32] = "-", same[8] = "-";
        if (n <= 100000 && !(quick && n > 10000)) {
            const Run naive = Measure(reference::Filter, source, n <= 10000 ? 3 : 1);
            std::snprintf(naiveMs, sizeof naiveMs, "%.1f", naive.cpuSeconds * 1e3);
            std::snprintf(ratio, sizeof ratio, "%.0fx", naive.cpuSeconds / fast.cpuSeconds);
            std::snprintf(same, sizeof same, "%s", naive.result == fast.result ? "yes" : "NO");
        }
        std::printf("%8zu %9zu %8zu %9.2f %9.2f %10s %9s %8.1f %7.1f %7.1f %5s\n", n, source.size(),
                    EntryCountOf(fast.result), fast.cpuSeconds * 1e3, fast.wallSeconds * 1e3, naiveMs, ratio,
                    static_cast<double>(fast.peakHeap) / (1 << 20), PerUnit(fast.peakHeap, source.size()),
                    PerUnit(fast.peakRss, source.size()), same);
    }
}

std::u16string RandomCjk(Random &r, std::size_t length)
{
    std::u16string s(length, u'\0');
    for (auto &c : s)
        c = static_cast<char16_t>(0x4E00 + r.Below(0x9FFF - 0x4E00 + 1));
    return s;
}

std::u16string RandomOf(Random &r, std::size_t length, std::u16string_view alphabet)
{
    std::u16string s(length, u'\0');
    for (auto &c : s)
        c = alphabet[r.Below(alphabet.size())];
    return s;
}

struct WorstCase
{
    const char *name;
    std::function<std::u16string(std::size_t scale)> make; // scale 1 or 10
};

// A long line, then a short entry: the automaton is only built once a
// second entry has to be tested.
std::u16string LineThenEntry(std::u16string line)
{
    line += u"\r\nx";
    return line;
}

std::vector<WorstCase> WorstCases()
{
    return {
        {"unique entries, 100 random CJK units each",
         [](std::size_t scale) {
             Random r(11);
             std::vector<std::u16string> list;
             for (std::size_t i = 0; i < 10000 * scale; ++i)
                 list.push_back(RandomCjk(r, 100));
             return Join(list);
         }},
        {"entries of 100 units over {a, b}",
         [](std::size_t scale) {
             Random r(12);
             std::vector<std::u16string> list;
             for (std::size_t i = 0; i < 10000 * scale; ++i)
                 list.push_back(RandomOf(r, 100, u"ab"));
             return Join(list);
         }},
        {"entries of 1-12 units over {a, b}",
         [](std::size_t scale) {
             Random r(13);
             std::vector<std::u16string> list;
             for (std::size_t i = 0; i < 150000 * scale; ++i)
                 list.push_back(RandomOf(r, 1 + r.Below(12), u"ab"));
             return Join(list);
         }},
        {"one line of random CJK units",
         [](std::size_t scale) {
             Random r(14);
             return RandomCjk(r, 1000000 * scale);
         }},
        {"one line of random CJK units, then \"x\"",
         [](std::size_t scale) {
             Random r(14);
             return LineThenEntry(RandomCjk(r, 1000000 * scale));
         }},
        {"one line over {a, b}, then \"x\"",
         [](std::size_t scale) {
             Random r(15);
             return LineThenEntry(RandomOf(r, 1000000 * scale, u"ab"));
         }},
        {"one line \"abbb...b\" (most states), then \"x\"",
         [](std::size_t scale) {
             std::u16string line(1000000 * scale, u'b');
             line[0] = u'a';
             return LineThenEntry(std::move(line));
         }},
        {"one Fibonacci-word line (most clones), then \"x\"",
         [](std::size_t scale) {
             std::u16string a = u"a", b = u"ab";
             while (b.size() < 1000000 * scale) {
                 std::u16string next = b + a;
                 a = std::move(b);
                 b = std::move(next);
             }
             b.resize(1000000 * scale);
             return LineThenEntry(std::move(b));
         }},
        {"one line of all 65536 unit values, then \"x\"",
         [](std::size_t scale) {
             Random r(16);
             std::u16string line(1000000 * scale, u'\0');
             for (auto &c : line) {
                 c = static_cast<char16_t>(r.Next());
                 if (c == u'\r')
                     c = u'?';
             }
             return LineThenEntry(std::move(line));
         }},
    };
}

void WorstCaseTable(const std::vector<std::size_t> &scales)
{
    std::printf("\nWorst cases, each at two sizes: time per unit and memory per unit must stay flat, not grow\n"
                "with the size (the naive rule grows tenfold per tenfold size). Best of 2-3 runs.\n\n");
    std::printf("%-46s %9s %7s %9s %9s %8s %7s %7s\n", "input", "units", "kept", "cpu ms", "wall ms", "cpu ns/u",
                "heap/u", "RSS/u");
    for (const auto &c : WorstCases()) {
        for (const std::size_t scale : scales) {
            const std::u16string source = c.make(scale);
            const Run run = Measure(entries::FilterDuplicates, source, scale == 1 ? 3 : 2);
            std::printf("%-46s %9zu %7zu %9.1f %9.1f %8.1f %7.1f %7.1f\n", c.name, source.size(),
                        EntryCountOf(run.result), run.cpuSeconds * 1e3, run.wallSeconds * 1e3,
                        run.cpuSeconds * 1e9 / static_cast<double>(source.size()), PerUnit(run.peakHeap, source.size()),
                        PerUnit(run.peakRss, source.size()));
        }
    }
}

// UTF-8 <-> UTF-16 for the file modes. Lines are LF-terminated; a CR before
// the LF is dropped, as a CR LF file ends its lines that way.
std::u16string LinesFromUtf8(const std::string &bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    bool lineStart = true;
    while (i < bytes.size()) {
        if (bytes[i] == '\n') {
            if (!text.empty() && text.back() == u'\r')
                text.pop_back();
            text += u"\r\n";
            ++i;
            lineStart = true;
            continue;
        }
        lineStart = false;
        const auto b = static_cast<unsigned char>(bytes[i]);
        char32_t cp;
        int extra;
        if (b < 0x80) {
            cp = b;
            extra = 0;
        } else if (b >= 0xF0) {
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
        if (cp >= 0x10000) {
            cp -= 0x10000;
            text += static_cast<char16_t>(0xD800 + (cp >> 10));
            text += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            text += static_cast<char16_t>(cp);
        }
    }
    // The newline that ends the last line does not start another entry.
    if (lineStart && text.size() >= 2)
        text.resize(text.size() - 2);
    return text;
}

void AppendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Utf8Lines(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            out += '\n';
            ++i;
        } else if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, c);
        }
    }
    if (!text.empty())
        out += '\n';
    return out;
}

int WriteUtf8(std::size_t count, const char *path)
{
    std::ofstream file(path, std::ios::binary);
    const std::string bytes = Utf8Lines(Join(RealisticEntries(count, 20240601 + count)));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file ? 0 : 1;
}

// One line for awk_compare.sh: best wall and CPU seconds of three runs,
// entries, kept entries.
int TimeFilter(std::size_t count)
{
    const std::u16string source = Join(RealisticEntries(count, 20240601 + count));
    const Run run = Measure(entries::FilterDuplicates, source, 3);
    std::printf("%.6f %.6f %zu %zu\n", run.wallSeconds, run.cpuSeconds, EntryCountOf(source), EntryCountOf(run.result));
    return 0;
}

int FilterFile(const char *path)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::string out = Utf8Lines(entries::FilterDuplicates(LinesFromUtf8(bytes)));
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "--write-utf8")
        return WriteUtf8(std::strtoull(argv[2], nullptr, 10), argv[3]);
    if (args.size() == 2 && args[0] == "--time-filter")
        return TimeFilter(std::strtoull(argv[2], nullptr, 10));
    if (args.size() == 2 && args[0] == "--filter-file")
        return FilterFile(argv[2]);
    const std::string_view mode = args.empty() ? "" : args[0];
    if (args.size() > 1 || (mode != "" && mode != "--quick" && mode != "--worst" && mode != "--worst-small")) {
        std::fprintf(stderr,
                     "usage: %s [--quick | --worst | --worst-small | --write-utf8 N FILE | --time-filter N | "
                     "--filter-file FILE]\n",
                     argv[0]);
        return 2;
    }
    std::printf("build: %s\n\n", ZD_BUILD_TYPE);
    if (mode == "" || mode == "--quick")
        RealisticTable(mode == "--quick");
    if (mode == "--worst-small")
        WorstCaseTable({1});
    else if (mode != "--quick")
        WorstCaseTable({1, 10});
    return 0;
}
