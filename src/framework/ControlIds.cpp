/*
 * Stores and reads the dialog, control and command numbers as Qt dynamic properties, and writes a
 * translated text into whichever text slot a widget offers.
 */
#include "framework/ControlIds.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QMetaProperty>
#include <QVariant>
#include <QWidget>

namespace zb {
namespace {

int IntProperty(const QObject* object, const char* name)
{
    if (!object)
        return 0;
    bool ok = false;
    // A missing property gives an invalid QVariant, so toInt fails and 0 comes back; a non-numeric
    // value gives 0 the same way.
    const int value = object->property(name).toInt(&ok);
    return ok ? value : 0;
}

}  // namespace

void SetDialogId(QWidget* form, int dialogId)
{
    form->setProperty(kDialogIdProperty, dialogId);
}

int DialogId(const QObject* object)
{
    return IntProperty(object, kDialogIdProperty);
}

void SetControlId(QWidget* control, int controlId)
{
    control->setProperty(kControlIdProperty, controlId);
}

int ControlId(const QObject* object)
{
    return IntProperty(object, kControlIdProperty);
}

void SetCommandId(QAction* action, int commandId)
{
    action->setProperty(kCommandIdProperty, commandId);
}

int CommandId(const QAction* action)
{
    // The submenu test comes first, so an action that opens a menu gives -1 even when it carries a
    // number.
    if (action->menu())
        return -1;
    if (action->isSeparator())
        return 0;
    return IntProperty(action, kCommandIdProperty);
}

void SetWidgetText(QWidget* widget, const QString& text)
{
    // Group boxes are handled first and get their title set.
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(text);
        return;
    }
    const QMetaObject* meta = widget->metaObject();
    const int index = meta->indexOfProperty("text");
    // The property must exist and be writable; otherwise the window title is used instead.
    if (index >= 0 && meta->property(index).isWritable()) {
        widget->setProperty("text", text);
        return;
    }
    widget->setWindowTitle(text);
}

}  // namespace zb
