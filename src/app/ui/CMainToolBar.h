#pragma once
// The large-button toolbar: fifteen entries (push buttons, and the page
// buttons with settings as one exclusive group) with our own 32 x 35 icons
// and the translated texts 132 to 142 below them.
#include "common/text/TextService.h"

#include <QToolBar>

#include <map>

class QAction;

class CMainToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit CMainToolBar(QWidget* parent);

    void Setup(const zb::TextService& texts);
    // The action of a command number, or null.
    QAction* Action(int commandId) const;
    // Checks the button of the command; the other page buttons go up.
    void CheckButton(int commandId);

signals:
    void command(int commandId);

private:
    std::map<int, QAction*> m_actions;
};
