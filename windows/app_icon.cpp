/*
 * Builds the program icon from five square PNG resources, one for each pixel size.
 */
#include "app_icon.h"

QIcon applicationIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 128, 256})
        icon.addFile(QStringLiteral(":/icons/zevrin-draw-%1.png").arg(size), QSize(size, size));
    return icon;
}
