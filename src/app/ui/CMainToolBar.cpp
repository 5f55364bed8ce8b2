#include "app/ui/CMainToolBar.h"

#include "app/model/AppText.h"
#include "app/ui/CommandIds.h"
#include "app/ui/ToolbarIcons.h"
#include "framework/ControlIds.h"

#include <QAction>
#include <QActionGroup>
#include <QToolButton>

namespace {

enum class Kind { Push, Page, Separator };

struct Entry {
    int command;
    int icon;
    unsigned text;
    Kind kind;
};

const Entry kEntries[] = {
    {ID_TOOLBAR_NEW, 135, 132, Kind::Push},
    {ID_TOOLBAR_OPEN, 136, 133, Kind::Push},
    {ID_TOOLBAR_SAVE, 131, 134, Kind::Push},
    {0, 0, 0, Kind::Separator},
    {ID_SHOW_PRESELECTION, 132, 135, Kind::Page},
    {ID_SHOW_DATA, 132, 136, Kind::Page},
    {ID_SHOW_METERS, 134, 137, Kind::Page},
    {0, 0, 0, Kind::Separator},
    {ID_TOOLBAR_PRINT, 137, 138, Kind::Push},
    {ID_TOOLBAR_PDF, 149, 139, Kind::Push},
    {ID_TOOLBAR_EMAIL, 148, 140, Kind::Push},
    {0, 0, 0, Kind::Separator},
    {ID_SHOW_SETTINGS, 130, 141, Kind::Page},
    {0, 0, 0, Kind::Separator},
    {ID_TOOLBAR_HELP, 133, 142, Kind::Push},
};

}  // namespace

CMainToolBar::CMainToolBar(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("MainToolBar"));
    setMovable(false);
    setFloatable(false);
    setAllowedAreas(Qt::TopToolBarArea);
}

void CMainToolBar::Setup()
{
    setIconSize(QSize(32, 35));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto* pages = new QActionGroup(this);
    pages->setExclusive(true);
    for (const Entry& entry : kEntries) {
        if (entry.kind == Kind::Separator) {
            addSeparator();
            continue;
        }
        QAction* action = addAction(QIcon(ToolbarIcon(entry.icon)), QString::fromStdString(ProgramText(entry.text)));
        zb::SetCommandId(action, entry.command);
        // One page button, settings included, is down: the page shown.
        action->setCheckable(entry.kind == Kind::Page);
        if (entry.kind == Kind::Page)
            pages->addAction(action);
        // At least the classic button size; a longer label widens its button.
        if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action)))
            button->setMinimumSize(60, 65);
        const int command = entry.command;
        connect(action, &QAction::triggered, this, [this, command] { emit this->command(command); });
        m_actions[entry.command] = action;
    }
    m_actions[ID_SHOW_PRESELECTION]->setChecked(true);
}

QAction* CMainToolBar::Action(int commandId) const
{
    const auto found = m_actions.find(commandId);
    return found == m_actions.end() ? nullptr : found->second;
}

void CMainToolBar::CheckButton(int commandId)
{
    if (QAction* action = Action(commandId))
        action->setChecked(true);
}
