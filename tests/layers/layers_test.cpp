// Includes run one way: app -> windows -> forms, draw, entries; forms
// reaches only Qt; draw only entries; entries only the standard library.
// The build already refuses a header outside a library's own include
// directories; this reads every #include line, so that a relative path or a
// stray toolkit header is caught too, and names the file and line.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each layer and the project layers it may include, itself included.
const std::map<std::string, std::set<std::string>> kAllowed = {
    {"app", {"app", "windows", "forms", "draw", "entries"}},
    {"windows", {"windows", "forms", "draw", "entries"}},
    {"forms", {"forms"}},
    {"draw", {"draw", "entries"}},
    {"entries", {"entries"}},
};

// The layers that may use Qt; the others use the standard library alone.
const std::set<std::string> kQtLayers = {"app", "windows", "forms"};

const std::set<std::string> kStandardHeaders = {
    "algorithm",
    "any",
    "array",
    "atomic",
    "bit",
    "bitset",
    "cassert",
    "cctype",
    "cerrno",
    "cfloat",
    "charconv",
    "chrono",
    "cinttypes",
    "climits",
    "clocale",
    "cmath",
    "compare",
    "complex",
    "concepts",
    "condition_variable",
    "cstddef",
    "cstdint",
    "cstdio",
    "cstdlib",
    "cstring",
    "ctime",
    "cuchar",
    "cwchar",
    "cwctype",
    "deque",
    "exception",
    "execution",
    "expected",
    "filesystem",
    "format",
    "forward_list",
    "fstream",
    "functional",
    "initializer_list",
    "iomanip",
    "ios",
    "iosfwd",
    "iostream",
    "istream",
    "iterator",
    "limits",
    "list",
    "locale",
    "map",
    "memory",
    "memory_resource",
    "mutex",
    "new",
    "numbers",
    "numeric",
    "optional",
    "ostream",
    "queue",
    "random",
    "ranges",
    "ratio",
    "regex",
    "scoped_allocator",
    "set",
    "shared_mutex",
    "source_location",
    "span",
    "sstream",
    "stack",
    "stdexcept",
    "stop_token",
    "streambuf",
    "string",
    "string_view",
    "system_error",
    "thread",
    "tuple",
    "type_traits",
    "typeindex",
    "typeinfo",
    "unordered_map",
    "unordered_set",
    "utility",
    "valarray",
    "variant",
    "vector",
    "version",
};

// The first folder of `path` below `root`, when that is a layer.
std::optional<std::string> layerOf(const fs::path &root, const fs::path &path)
{
    const fs::path relative = path.lexically_normal().lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..")
        return std::nullopt;
    const std::string first = relative.begin()->string();
    if (!kAllowed.contains(first))
        return std::nullopt;
    return first;
}

std::string join(const std::set<std::string> &names)
{
    std::string joined;
    for (const std::string &name : names)
        joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

struct Include
{
    char open; // '<' or '"'
    std::string header;
};

// The header a line includes: `#`, `include` and the name, each perhaps
// after blanks, with the name closed by its matching delimiter.
std::optional<Include> includeOf(std::string_view line)
{
    const auto skipBlanks = [&line] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
    };
    skipBlanks();
    if (!line.starts_with('#'))
        return std::nullopt;
    line.remove_prefix(1);
    skipBlanks();
    if (!line.starts_with("include"))
        return std::nullopt;
    line.remove_prefix(7);
    skipBlanks();
    if (line.empty() || (line.front() != '<' && line.front() != '"'))
        return std::nullopt;
    const char open = line.front();
    const std::size_t close = line.find(open == '<' ? '>' : '"', 1);
    if (close == std::string_view::npos || close == 1)
        return std::nullopt;
    return Include{open, std::string(line.substr(1, close - 1))};
}

// A quoted include as the compiler finds it: beside the file first, then
// from the root.
fs::path resolved(const fs::path &root, const fs::path &file, const std::string &header)
{
    fs::path target = file.parent_path() / header;
    if (!fs::exists(target))
        target = root / header;
    return target.lexically_normal();
}

// The .h and .cpp files of the layers, in a stable order.
std::vector<fs::path> layerSources(const fs::path &root)
{
    std::vector<fs::path> sources;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        const fs::path &path = entry.path();
        if (entry.is_regular_file() && (path.extension() == ".h" || path.extension() == ".cpp") && layerOf(root, path))
            sources.push_back(path.lexically_normal());
    }
    std::sort(sources.begin(), sources.end());
    return sources;
}

// What a loop is made of: single files, or classes, a header and its
// source together ("windows/form1" for form1.h and form1.cpp), as a reader
// of the code takes them.
enum class Unit { File, Class };

// Every loop of quoted includes among the layers' files, or among their
// classes, each as "a.h -> b.h -> a.h", found once from its first unit in
// path order. A source including its own header is no loop.
std::vector<std::string> includeLoops(const fs::path &root, Unit unit = Unit::File)
{
    const auto unitOf
        = [unit](const fs::path &file) { return unit == Unit::File ? file : fs::path(file).replace_extension(); };
    std::map<fs::path, std::vector<fs::path>> includes;
    for (const fs::path &file : layerSources(root)) {
        std::ifstream in(file);
        std::string text;
        while (std::getline(in, text)) {
            const std::optional<Include> include = includeOf(text);
            if (include && include->open == '"') {
                const fs::path target = resolved(root, file, include->header);
                if (fs::exists(target) && unitOf(target) != unitOf(file))
                    includes[unitOf(file)].push_back(unitOf(target));
            }
        }
    }
    std::vector<std::string> loops;
    std::set<fs::path> done;
    std::vector<fs::path> path;
    const auto name = [&root](const fs::path &file) { return file.lexically_relative(root).generic_string(); };
    const auto visit = [&](const auto &self, const fs::path &file) -> void {
        const auto open = std::find(path.begin(), path.end(), file);
        if (open != path.end()) {
            std::string loop;
            for (auto at = open; at != path.end(); ++at)
                loop += name(*at) + " -> ";
            loops.push_back(loop + name(file));
            return;
        }
        if (done.contains(file))
            return;
        path.push_back(file);
        for (const fs::path &target : includes[file])
            self(self, target);
        path.pop_back();
        done.insert(file);
    };
    for (const auto &[file, targets] : includes)
        visit(visit, file);
    return loops;
}

// One message per include against the direction, as "file:line: why".
std::vector<std::string> layerViolations(const fs::path &root)
{
    std::vector<std::string> violations;
    for (const fs::path &file : layerSources(root)) {
        const std::string layer = *layerOf(root, file);
        const std::string where = file.lexically_relative(root).generic_string();
        std::ifstream in(file);
        std::string text;
        for (int number = 1; std::getline(in, text); ++number) {
            const std::optional<Include> include = includeOf(text);
            if (!include)
                continue;
            const std::string &header = include->header;
            const bool angled = include->open == '<';
            const std::string at
                = where + ":" + std::to_string(number) + ": #include " + include->open + header + (angled ? '>' : '"');
            if (angled) {
                const bool qt = header.starts_with('Q');
                if (kStandardHeaders.contains(header) || (qt && kQtLayers.contains(layer)))
                    continue;
                violations.push_back(at + ": " + layer + " may use " + (kQtLayers.contains(layer) ? "Qt and " : "")
                                     + "the standard library only");
                continue;
            }
            const fs::path target = resolved(root, file, header);
            const std::optional<std::string> targetLayer = fs::exists(target) ? layerOf(root, target) : std::nullopt;
            if (!targetLayer) {
                violations.push_back(at + ": not a header of the layers");
                continue;
            }
            const std::set<std::string> &allowed = kAllowed.at(layer);
            if (!allowed.contains(*targetLayer))
                violations.push_back(at + ": " + layer + " may include only " + join(allowed) + ", not " + *targetLayer);
        }
    }
    return violations;
}

TEST(Layers, TheSourcesIncludeDownwardsOnly)
{
    const std::vector<std::string> violations = layerViolations(fs::path(ZD_SOURCE_DIR));
    for (const std::string &violation : violations)
        ADD_FAILURE() << violation;
    EXPECT_TRUE(violations.empty());
}

TEST(Layers, NoFilesIncludeEachOtherInALoop)
{
    const std::vector<std::string> loops = includeLoops(fs::path(ZD_SOURCE_DIR));
    for (const std::string &loop : loops)
        ADD_FAILURE() << loop;
    EXPECT_TRUE(loops.empty());
}

// Two classes whose sources include each other's headers call each other,
// though no header includes its way round: a window that fetches from the
// window that opens it, or a class that installs the interface describing it.
TEST(Layers, NoClassesIncludeEachOtherInALoop)
{
    const std::vector<std::string> loops = includeLoops(fs::path(ZD_SOURCE_DIR), Unit::Class);
    for (const std::string &loop : loops)
        ADD_FAILURE() << loop;
    EXPECT_TRUE(loops.empty());
}

// A small tree of the project's shape with one planted include, checked
// for the message it must produce (empty when the include is allowed).
struct Planted
{
    const char *name;
    const char *file;
    const char *text;
    const char *expected;
};

class PlantedInclude : public testing::TestWithParam<Planted>
{
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / ("zd_layers_" + std::string(GetParam().name));
        fs::remove_all(m_root);
        for (const char *header : {"app/application.h", "windows/form1.h", "forms/label.h", "forms/text/text_box.h",
                                   "draw/draw_state.h", "entries/entry_list.h"})
            write(header, "#pragma once\n");
    }
    void TearDown() override { fs::remove_all(m_root); }

    void write(const fs::path &relative, const std::string &text) const
    {
        fs::create_directories((m_root / relative).parent_path());
        std::ofstream(m_root / relative) << text;
    }

    fs::path m_root;
};

TEST_P(PlantedInclude, IsJudgedByTheDirection)
{
    const Planted &row = GetParam();
    write(row.file, std::string("#pragma once\n\n") + row.text + "\n");
    const std::vector<std::string> violations = layerViolations(m_root);
    if (std::string(row.expected).empty())
        EXPECT_TRUE(violations.empty()) << violations.front();
    else
        EXPECT_EQ(violations, std::vector<std::string>{row.expected});
}

INSTANTIATE_TEST_SUITE_P(
    Layers, PlantedInclude,
    testing::Values(
        Planted{"downward", "windows/w.cpp", R"(#include "forms/label.h")", ""},
        Planted{"same_folder", "forms/text/t.cpp", R"(#include "text_box.h")", ""},
        Planted{"into_a_subfolder", "forms/f.cpp", R"(#include "text/text_box.h")", ""},
        Planted{"draw_to_entries", "draw/d.cpp", R"(#include "entries/entry_list.h")", ""},
        Planted{"qt_in_forms", "forms/f.cpp", "#include <QWidget>", ""},
        Planted{"upward", "forms/f.cpp", R"(#include "windows/form1.h")",
                R"(forms/f.cpp:3: #include "windows/form1.h": forms may include only forms, not windows)"},
        Planted{"sideways", "draw/d.cpp", R"(#include "forms/label.h")",
                R"(draw/d.cpp:3: #include "forms/label.h": draw may include only draw, entries, not forms)"},
        Planted{"relative_path_upward", "entries/e.cpp", R"(#  include "../draw/draw_state.h")",
                R"(entries/e.cpp:3: #include "../draw/draw_state.h": entries may include only entries, not draw)"},
        Planted{
            "start_up_from_windows", "windows/w.h", R"(#include "app/application.h")",
            R"(windows/w.h:3: #include "app/application.h": windows may include only draw, entries, forms, windows, not app)"},
        Planted{"qt_in_entries", "entries/e.h", "#include <QString>",
                "entries/e.h:3: #include <QString>: entries may use the standard library only"},
        Planted{"other_library_in_draw", "draw/d.h", "#include <gtest/gtest.h>",
                "draw/d.h:3: #include <gtest/gtest.h>: draw may use the standard library only"},
        Planted{"tests_from_a_layer", "forms/f.cpp", R"(#include "tests/support/controls.h")",
                R"(forms/f.cpp:3: #include "tests/support/controls.h": not a header of the layers)"}),
    [](const testing::TestParamInfo<Planted> &info) { return std::string(info.param.name); });

// A small tree of the project's shape with planted includes, checked for loops.
class PlantedLoop : public testing::Test
{
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path()
            / ("zd_loops_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_root);
        write("forms/label.h", "#pragma once\n");
    }
    void TearDown() override { fs::remove_all(m_root); }

    void write(const fs::path &relative, const std::string &text) const
    {
        fs::create_directories((m_root / relative).parent_path());
        std::ofstream(m_root / relative) << text;
    }

    fs::path m_root;
};

TEST_F(PlantedLoop, IsNamedFromItsFirstFile)
{
    write("windows/a.h", "#pragma once\n#include \"b.h\"\n");
    write("windows/b.h", "#pragma once\n#include \"forms/label.h\"\n#include \"windows/c.h\"\n");
    write("windows/c.h", "#pragma once\n#include \"a.h\"\n");
    EXPECT_EQ(includeLoops(m_root),
              std::vector<std::string>{"windows/a.h -> windows/b.h -> windows/c.h -> windows/a.h"});
}

TEST_F(PlantedLoop, AHeaderIncludedFromTwoPlacesIsNoLoop)
{
    write("windows/a.h", "#pragma once\n#include \"b.h\"\n#include \"c.h\"\n");
    write("windows/b.h", "#pragma once\n#include \"c.h\"\n");
    write("windows/c.h", "#pragma once\n#include \"forms/label.h\"\n");
    write("windows/a.cpp", "#include \"a.h\"\n");
    EXPECT_TRUE(includeLoops(m_root).empty());
    EXPECT_TRUE(includeLoops(m_root, Unit::Class).empty());
}

TEST_F(PlantedLoop, SourcesIncludingEachOthersHeadersAreAClassLoop)
{
    write("windows/a.h", "#pragma once\n");
    write("windows/a.cpp", "#include \"a.h\"\n#include \"b.h\"\n");
    write("windows/b.h", "#pragma once\n#include \"forms/label.h\"\n");
    write("windows/b.cpp", "#include \"b.h\"\n#include \"windows/a.h\"\n");
    EXPECT_TRUE(includeLoops(m_root).empty());
    EXPECT_EQ(includeLoops(m_root, Unit::Class), std::vector<std::string>{"windows/a -> windows/b -> windows/a"});
}

} // namespace
