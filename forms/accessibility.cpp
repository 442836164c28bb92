/*
 * Compares the class name Qt passes with the meta-object names of Form and TextBox, and wraps the
 * object in the matching interface.
 */
#include "accessibility.h"

#include "form.h"
#include "text/text_box.h"
#include "text/text_box_accessible.h"

#include <QAccessibleWidget>

namespace forms {

QAccessibleInterface *accessibleInterface(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String(Form::staticMetaObject.className())) {
        auto *const form = static_cast<Form *>(object);
        // Dialog only when the window type is exactly Qt::Dialog; any other type reads as a
        // Window.
        return new QAccessibleWidget(form, form->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window);
    }
    if (className == QLatin1String(TextBox::staticMetaObject.className()))
        return new TextBoxAccessible(static_cast<TextBox *>(object));
    return nullptr;
}

} // namespace forms
