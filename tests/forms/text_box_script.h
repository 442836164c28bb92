#pragma once

// A box whose rows hold a given text, for the text box tests; key scripts
// and the printing of text positions come from the shared text editing
// helpers.

#include "forms/text/char_advances.h"
#include "forms/text/text_box.h"
#include "tests/support/text_editing.h"

#include <QStyle>

#include <cmath>

namespace test_support {

// Resizes the box so that a row holds `fits` and a little more, but not
// one more character of the same size: the box wraps at the viewport's
// width less a margin of 4 pixels each side and the caret's width.
inline void holdInARow(forms::TextBox &box, const QString &fits)
{
    const forms::CharAdvances advances(box.font());
    const int caret = box.style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, &box);
    const auto wanted = int(std::ceil(advances.width(fits, fits.size()) + 0.5)) + 8 + caret;
    box.resize(box.width() + wanted - box.viewport()->width(), box.height());
}

} // namespace test_support
