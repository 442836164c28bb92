#include "results.h"

#include <string>
#include <utility>

namespace draw {

std::u16string resultLine(std::int32_t resultNo, std::u16string_view candidate)
{
    const std::string digits = std::to_string(resultNo);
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
    m_kept.push_front(std::move(m_current));
    m_current.clear();
}

void Results::restore()
{
    if (!canRestore())
        return;
    m_current = std::move(m_kept.front());
    m_kept.pop_front();
}

} // namespace draw
