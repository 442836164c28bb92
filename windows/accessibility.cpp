/*
 * Installs one accessibility factory that gives the stage its own interface and hands every other
 * class name to the forms layer.
 */
#include "accessibility.h"

#include "stage.h"
#include "stage_accessible.h"

#include "forms/accessibility.h"

#include <QAccessible>

namespace {

QAccessibleInterface *programInterface(const QString &className, QObject *object)
{
    // The widget check keeps the static_cast to Stage to objects that are widgets.
    if (object && object->isWidgetType() && className == QLatin1String(Stage::staticMetaObject.className()))
        return new StageAccessible(static_cast<Stage *>(object));
    return forms::accessibleInterface(className, object);
}

} // namespace

void installAccessibility()
{
    // Qt keeps a factory once, however often it is installed.
    QAccessible::installFactory(programInterface);
}
