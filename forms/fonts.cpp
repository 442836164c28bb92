/*
 * Builds the program's fonts: 宋体 backed by its substitutes and a colour emoji face, and the
 * desktop font extended with Chinese and emoji faces.
 */
#include "fonts.h"

namespace forms {

QStringList songSubstitutes()
{
    return {QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Source Han Serif SC"),
            QStringLiteral("AR PL UMing CN")};
}

QFont songFont(qreal points, bool bold)
{
    // The substitutions are registered once per process, on the first call, through a
    // function-local static initialiser.
    static const bool substituted = [] {
        QFont::insertSubstitutions(QString::fromUtf16(kSongFamily), songSubstitutes());
        return true;
    }();
    Q_UNUSED(substituted);

    QFont font;
    font.setFamilies(QStringList{QString::fromUtf16(kSongFamily)} + songSubstitutes()
                     + QStringList{QString::fromUtf16(kEmojiFamily)});
    font.setPointSizeF(points);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

QFont defaultFont(const QFont &desktopFont)
{
    QFont font = desktopFont;
    // The families are tried in order, so the desktop's own face still draws every glyph it has.
    font.setFamilies({desktopFont.family(), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Serif CJK SC"),
                      QString::fromUtf16(kEmojiFamily)});
    return font;
}

} // namespace forms
