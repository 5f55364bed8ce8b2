/*
 * Boxes whose only button is OK are queued and answered IDOK at once. Any other box goes to the
 * service that was current when this object was built. ShowNow replays the queue through the
 * service current at that moment, and ShowOnceExposed waits for the window's expose before doing
 * so.
 */
#include "app/ui/HeldMessageBoxes.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

HeldMessageBoxes::HeldMessageBoxes() : m_asking(zb::CurrentMessageBoxService())
{ }

HeldMessageBoxes::~HeldMessageBoxes() = default;

int HeldMessageBoxes::Show(std::string_view text, std::string_view caption, unsigned flags)
{
    if ((flags & MB_TYPEMASK) != MB_OK)
        return m_asking.Show(text, caption, flags);
    m_held.push_back({std::string(text), std::string(caption), flags});
    return IDOK;
}

void HeldMessageBoxes::ShowNow()
{
    // The list is moved out first, so boxes added while these are shown go into a fresh list
    // instead of the one being walked.
    const std::vector<Box> held = std::move(m_held);
    m_held.clear();
    for (const Box& box : held)
        zb::CurrentMessageBoxService().Show(box.text, box.caption, box.flags);
}

void HeldMessageBoxes::ShowOnceExposed(QWidget& window)
{
    QWindow* handle = window.windowHandle();
    if (!handle || handle->isExposed()) {
        ShowSoon();
        return;
    }
    handle->installEventFilter(this);
}

bool HeldMessageBoxes::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
        watched->removeEventFilter(this);
        ShowSoon();
    }
    return false;
}

void HeldMessageBoxes::ShowSoon()
{
    // After the event that exposes the window, which paints it first.
    QTimer::singleShot(0, this, [this] { ShowNow(); });
}
