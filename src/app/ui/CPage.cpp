/*
 * Gives every page the same key behaviour. InstallKeyHandling installs the page as event filter on
 * the children existing when it is called, so controls created later are not covered. Both
 * eventFilter and keyPressEvent route key presses through HandleKey.
 */
#include "app/ui/CPage.h"

#include "framework/ControlIds.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

CPage::CPage(int dialogId, QWidget* parent) : QWidget(parent), m_dialogId(dialogId)
{
    zb::SetDialogId(this, dialogId);
}

void CPage::InstallKeyHandling()
{
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool CPage::HandleKey(QObject* target, QKeyEvent* key)
{
    if (key->key() == Qt::Key_Escape)
        return true;
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (qobject_cast<QPlainTextEdit*>(target) || qobject_cast<QTextEdit*>(target))
        return false;
    if (const auto* combo = qobject_cast<QComboBox*>(target); combo && combo->view()->isVisible())
        return false;
    // Return and Enter are consumed here, so they never reach a default button or the dialog.
    focusNextChild();
    return true;
}

bool CPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && HandleKey(watched, static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void CPage::keyPressEvent(QKeyEvent* event)
{
    if (!HandleKey(this, event))
        QWidget::keyPressEvent(event);
}
