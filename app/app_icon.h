#pragma once

#include <QIcon>

namespace forms {

// The program's icon in all its sizes, from the resources.
[[nodiscard]] QIcon ApplicationIcon();

} // namespace forms
