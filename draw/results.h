#pragma once

// The draw's results for the whole run. Each result is a record: its
// number, the candidate drawn and whether it was drawn without repetition.
// The draw window's result list and the stage show the current set; back,
// closing, clear and a change of the option throw it away, and the sets
// thrown away are kept, newest first, so that they can come back one at a
// time. A set on display that an older one replaces is kept in its turn,
// behind the others, so that stepping back goes round every set and never
// loses one. Nothing is written anywhere: the records live as long as the
// program.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace draw {

struct Result
{
    std::int32_t number = 0; // resultNo when it was drawn
    std::u16string candidate;
    bool noRepetition = false; // the option it was drawn under

    friend bool operator==(const Result &, const Result &) = default;
};

// The results of one set, in the order they were drawn.
using ResultSet = std::vector<Result>;

// "3：abc": the result number in decimal, a full-width colon, the candidate.
[[nodiscard]] std::u16string resultLine(std::int32_t resultNo, std::u16string_view candidate);
[[nodiscard]] std::u16string resultLine(const Result &result);

class Results
{
public:
    // The set the draw window shows.
    [[nodiscard]] const ResultSet &current() const { return m_current; }
    // The sets kept, in the order in which restore() brings them back: the
    // ones thrown away newest first, then those that restore() replaced.
    [[nodiscard]] const std::deque<ResultSet> &kept() const { return m_kept; }
    // How many results there are, on display and kept.
    [[nodiscard]] std::size_t count() const;

    // Appends `result` to the current set.
    void add(Result result);
    // Throws the current set away: it becomes the newest kept set. An empty
    // set keeps nothing, so a clear of an empty list loses nothing.
    void discard();
    // Whether a kept set can come back.
    [[nodiscard]] bool canRestore() const { return !m_kept.empty(); }
    // The first kept set becomes the current set again, and is no longer
    // among the kept ones until it is thrown away again; the current set,
    // unless empty, goes behind the kept ones. Nothing when canRestore() is
    // false.
    void restore();

private:
    ResultSet m_current;
    std::deque<ResultSet> m_kept;
};

} // namespace draw
