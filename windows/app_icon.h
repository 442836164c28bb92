#pragma once

#include <QIcon>

// The program's icon in all its sizes, from the resources.
[[nodiscard]] QIcon applicationIcon();
