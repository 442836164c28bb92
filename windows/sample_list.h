#pragma once

// The list the main window starts with, so that a new user can try the
// filter and the draw at once: 97 names, 51 of them distinct.

#include <QString>

// Every name followed by CR LF.
[[nodiscard]] QString sampleList();
