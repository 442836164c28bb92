#include "draw_state.h"

#include "checked_int.h"
#include "entries/entry_list.h"

#include <cmath>
#include <stdexcept>

namespace draw {

void DrawState::Load(std::u16string_view text)
{
    const std::vector<std::u16string_view> list = entries::SplitEntries(text);
    // EntryCount's own check: a list beyond 32-bit indices is an overflow.
    m_lastIndex = CheckedSub(entries::EntryCount(text), 1);
    m_allEntries.assign(list.begin(), list.end());
    m_pool = m_allEntries;
}

void DrawState::AdvanceNumbering()
{
    m_resultNo = CheckedAdd(m_resultNo, 1);
}

std::int32_t DrawState::IndexFor(double r) const
{
    if (!(r >= 0.0 && r < 1.0))
        throw std::domain_error("random number outside [0, 1)");
    const double scaled = std::floor(r * (static_cast<double>(m_lastIndex) + 1.0));
    if (scaled < 0.0 || scaled > static_cast<double>(m_lastIndex))
        throw std::out_of_range("no candidate to pick");
    return static_cast<std::int32_t>(scaled);
}

const std::u16string &DrawState::PickFromAll(double r) const
{
    return m_allEntries.at(static_cast<std::size_t>(IndexFor(r)));
}

const std::u16string &DrawState::PickFromPool(double r)
{
    m_pickIndex = IndexFor(r);
    return m_pool.at(static_cast<std::size_t>(m_pickIndex));
}

const std::u16string &DrawState::Picked() const
{
    if (m_pickIndex < 0 || m_pickIndex > m_lastIndex)
        throw std::out_of_range("pick index outside the pool");
    return m_pool.at(static_cast<std::size_t>(m_pickIndex));
}

void DrawState::RemovePicked()
{
    if (m_pickIndex < 0 || m_pickIndex > m_lastIndex)
        throw std::out_of_range("pick index outside the pool");
    if (m_pickIndex != m_lastIndex)
        m_pool.at(static_cast<std::size_t>(m_pickIndex)) = m_pool.at(static_cast<std::size_t>(m_lastIndex));
    m_lastIndex = CheckedSub(m_lastIndex, 1);
}

std::u16string ResultLine(std::int32_t resultNo, std::u16string_view candidate)
{
    const std::string digits = std::to_string(resultNo);
    std::u16string line(digits.begin(), digits.end());
    line += u'\uFF1A';
    line += candidate;
    return line;
}

} // namespace draw
