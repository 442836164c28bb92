/*
 * Registers an accessibility factory that answers only for Form widgets: those whose window type
 * is Qt::Dialog get a dialog's role, the rest a window's role.
 */
#include "window_role.h"

#include "form.h"

#include <QAccessibleWidget>

namespace forms {

namespace {

QAccessibleInterface *formFactory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType() || className != QLatin1String(Form::staticMetaObject.className()))
        return nullptr;
    auto *const form = static_cast<Form *>(object);
    return new QAccessibleWidget(form, form->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window);
}

} // namespace

void InstallWindowRoles()
{
    // The static is initialised by its lambda once, so repeated calls install the factory only
    // once.
    static const bool installed = [] {
        QAccessible::installFactory(formFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace forms
