/*
 * Formats result lines and holds the current set beside a deque of kept sets, fed at the front by
 * discard and taken from the front by restore.
 */
#include "results.h"

#include <string>
#include <utility>

namespace draw {

std::u16string resultLine(std::int32_t resultNo, std::u16string_view candidate)
{
    const std::string digits = std::to_string(resultNo);
    // The digits are ASCII, so each widens to one UTF-16 unit unchanged.
    std::u16string line(digits.begin(), digits.end());
    line += u'\uFF1A';
    line += candidate;
    return line;
}

std::u16string resultLine(const Result &result)
{
    return resultLine(result.number, result.candidate);
}

void Results::add(Result result)
{
    m_current.push_back(std::move(result));
}

void Results::discard()
{
    if (m_current.empty())
        return;
    // Clearing leaves the moved-from vector in a known empty state.
    m_kept.push_front(std::move(m_current));
    m_current.clear();
}

std::size_t Results::count() const
{
    std::size_t results = m_current.size();
    for (const ResultSet &set : m_kept)
        results += set.size();
    return results;
}

void Results::restore()
{
    if (!canRestore())
        return;
    // Kept [A, B] with current C: A comes back and kept becomes [B, C].
    ResultSet older = std::move(m_kept.front());
    m_kept.pop_front();
    if (!m_current.empty())
        m_kept.push_back(std::move(m_current));
    m_current = std::move(older);
}

} // namespace draw
