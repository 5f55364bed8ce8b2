/*
 * Builds the large-button toolbar from the kEntries table. Setup walks the table in order: a
 * separator entry adds a separator, and every other entry adds an action with its icon and
 * translated text, tagged with its command number. Page entries become checkable and join one
 * exclusive group. Triggering any action emits command() with its number, and m_actions maps each
 * number to its action for Action and CheckButton. The constructor only fixes the bar's placement,
 * so Action finds nothing until Setup has run.
 */
#include "app/ui/CMainToolBar.h"

#include "app/ui/CommandIds.h"
#include "app/ui/ToolbarIcons.h"
#include "common/text/TextIds.h"
#include "framework/ControlIds.h"

#include <QAction>
#include <QActionGroup>
#include <QToolButton>

namespace {

// Push is a plain button and Page a checkable one in the exclusive group. Separator only adds a
// separator; its command, icon and text are ignored.
enum class Kind { Push, Page, Separator };

struct Entry {
    int command;
    int icon;
    unsigned text;
    Kind kind;
};

// The table's order is the buttons' order from left to right.
const Entry kEntries[] = {
    {ID_TOOLBAR_NEW, 135, IDS_TOOLBAR_CAPTION1, Kind::Push},
    {ID_TOOLBAR_OPEN, 136, IDS_TOOLBAR_CAPTION2, Kind::Push},
    {ID_TOOLBAR_SAVE, 131, IDS_TOOLBAR_CAPTION3, Kind::Push},
    {0, 0, 0, Kind::Separator},
    {ID_SHOW_PRESELECTION, 132, IDS_TOOLBAR_CAPTION4, Kind::Page},
    {ID_SHOW_DATA, 132, IDS_TOOLBAR_CAPTION5, Kind::Page},
    {ID_SHOW_METERS, 134, IDS_TOOLBAR_CAPTION6, Kind::Page},
    {0, 0, 0, Kind::Separator},
    {ID_TOOLBAR_PRINT, 137, IDS_TOOLBAR_CAPTION7, Kind::Push},
    {ID_TOOLBAR_PDF, 149, IDS_TOOLBAR_CAPTION8, Kind::Push},
    {ID_TOOLBAR_EMAIL, 148, IDS_TOOLBAR_CAPTION9, Kind::Push},
    {0, 0, 0, Kind::Separator},
    {ID_SHOW_SETTINGS, 130, IDS_TOOLBAR_CAPTION10, Kind::Page},
    {0, 0, 0, Kind::Separator},
    {ID_TOOLBAR_HELP, 133, IDS_TOOLBAR_CAPTION11, Kind::Push},
};

}  // namespace

// Fixed to the top area, and neither movable nor floatable; it has no buttons until Setup is
// called.
CMainToolBar::CMainToolBar(QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("MainToolBar"));
    setMovable(false);
    setFloatable(false);
    setAllowedAreas(Qt::TopToolBarArea);
}

void CMainToolBar::Setup(const zb::TextService& texts)
{
    setIconSize(QSize(32, 35));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The group is a child of the toolbar, so it is freed with it; being exclusive, checking one
    // page button unchecks the other.
    auto* pages = new QActionGroup(this);
    pages->setExclusive(true);
    for (const Entry& entry : kEntries) {
        if (entry.kind == Kind::Separator) {
            addSeparator();
            continue;
        }
        QAction* action = addAction(QIcon(ToolbarIcon(entry.icon)), QString::fromStdString(texts.Text(entry.text)));
        zb::SetCommandId(action, entry.command);
        // One page button, settings included, is down: the page shown.
        action->setCheckable(entry.kind == Kind::Page);
        if (entry.kind == Kind::Page)
            pages->addAction(action);
        // At least the classic button size; a longer label widens its button.
        if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action)))
            button->setMinimumSize(60, 65);
        // The number is copied so the lambda captures it by value; inside the lambda the name
        // command means that int, so the signal has to be reached through this->.
        const int command = entry.command;
        connect(action, &QAction::triggered, this, [this, command] { emit this->command(command); });
        // The map keeps one action per command number; a repeated number would keep only the last.
        m_actions[entry.command] = action;
    }
    // The preselection button starts down, and the group keeps it the only checked page button.
    m_actions[ID_SHOW_PRESELECTION]->setChecked(true);
}

// A find rather than operator[], so asking for an unknown number returns null and adds no entry.
QAction* CMainToolBar::Action(int commandId) const
{
    const auto found = m_actions.find(commandId);
    return found == m_actions.end() ? nullptr : found->second;
}

// An unknown number does nothing. setChecked does not emit triggered, so checking a button from
// code sends no command.
void CMainToolBar::CheckButton(int commandId)
{
    if (QAction* action = Action(commandId))
        action->setChecked(true);
}
