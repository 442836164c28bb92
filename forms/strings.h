#pragma once

// Qt strings and the pure libraries' UTF-16 strings hold the same code
// units; these move between them without any conversion of content.

#include <QString>

#include <string>
#include <string_view>

namespace forms {

[[nodiscard]] inline std::u16string_view view(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.constData()), static_cast<std::size_t>(text.size())};
}

[[nodiscard]] inline QString toQString(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), static_cast<qsizetype>(text.size()));
}

// At most `limit` code units from the start of `text`, never ending between
// the two halves of a surrogate pair. Widgets lay out and paint what they
// show in full, so a line of a million units would freeze them; what is
// stored stays exact.
[[nodiscard]] inline QString displayPrefix(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    if (limit > 0 && text.at(limit - 1).isHighSurrogate() && text.at(limit).isLowSurrogate())
        --limit;
    return text.left(limit);
}

// The line end that other programs of the platform expect in copied text:
// CR LF on Windows, LF elsewhere.
[[nodiscard]] inline QString platformLineEnd()
{
#ifdef Q_OS_WIN
    return QStringLiteral("\r\n");
#else
    return QStringLiteral("\n");
#endif
}

// Enough for any name the widest window can show.
inline constexpr qsizetype kDisplayLimit = 4096;

} // namespace forms
