#pragma once

// The Song face that the window definitions ask for by its Chinese name.
// Debian has no font of that name, and fontconfig alone maps it to a Latin
// or Japanese face, so the name is mapped explicitly to a Song/Ming face
// with Simplified Chinese glyph shapes. Every face the program asks for
// falls back to a colour emoji face for the emoji it lacks.

#include <QFont>
#include <QStringList>

namespace forms {

inline constexpr char16_t kSongFamily[] = u"宋体";

// 宋体 at `points`, regular or bold, with the Simplified Chinese fallback.
[[nodiscard]] QFont songFont(qreal points, bool bold = false);

// The faces tried, in order, where 宋体 itself is missing.
[[nodiscard]] QStringList songSubstitutes();

// The colour emoji face that every font of the program falls back to.
inline constexpr char16_t kEmojiFamily[] = u"Noto Color Emoji";

// The application's default font, for controls that set none: the
// desktop's face, with Simplified Chinese shapes for Han characters.
[[nodiscard]] QFont defaultFont(const QFont &desktopFont);

} // namespace forms
