#pragma once
// Qt widgets and actions carry no resource numbers of their own, so the forms
// give them one as a dynamic property: a form its dialog number, each control
// its control number, each menu action its command number. The translator
// applies its texts by these numbers.
#include <QString>

class QAction;
class QObject;
class QWidget;

namespace zb {

inline constexpr const char* kDialogIdProperty = "zbDialogId";
inline constexpr const char* kControlIdProperty = "zbControlId";
inline constexpr const char* kCommandIdProperty = "zbCommandId";

void SetDialogId(QWidget* form, int dialogId);
// 0 when the object has none.
int DialogId(const QObject* object);

void SetControlId(QWidget* control, int controlId);
// 0 when the object has none.
int ControlId(const QObject* object);

void SetCommandId(QAction* action, int commandId);
// -1 for an action that opens a submenu, 0 for a separator or an action
// without a number, else its command number.
int CommandId(const QAction* action);

// Sets what the widget shows as its text: a group box's title, the text of a
// label, button or line edit (any widget with a writable "text" property),
// else the window title.
void SetWidgetText(QWidget* widget, const QString& text);

}  // namespace zb
