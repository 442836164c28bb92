#pragma once

// Qt strings and the pure libraries' UTF-16 strings hold the same code
// units; these move between them without any conversion of content.

#include <QString>

#include <string>
#include <string_view>

namespace forms {

[[nodiscard]] inline std::u16string_view View(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.constData()), static_cast<std::size_t>(text.size())};
}

[[nodiscard]] inline QString ToQString(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), static_cast<qsizetype>(text.size()));
}

} // namespace forms
