#include "physical/controls/ChoiceChange.h"

#include <QComboBox>
#include <QEvent>

namespace {

constexpr const char* kWatcherName = "zbChoiceWatcher";

// Knows whether the list's choice changed in the user's current action.
// The user's pick changes the index and then says "activated" in the same
// call. A change made by the program before is forgotten when the user
// starts an action on the list (a press, a key, the wheel), and also once
// control returns to the event loop.
class ChoiceWatcher : public QObject {
public:
    explicit ChoiceWatcher(QComboBox* list) : QObject(list)
    {
        setObjectName(QLatin1String(kWatcherName));
        list->installEventFilter(this);
        connect(list, &QComboBox::currentIndexChanged, this, [this] {
            if (m_changed)
                return;
            m_changed = true;
            QMetaObject::invokeMethod(
                this, [this] { m_changed = false; }, Qt::QueuedConnection);
        });
    }

    bool Changed() const { return m_changed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Wheel: m_changed = false; break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_changed = false;
};

ChoiceWatcher& WatcherOf(QComboBox* list)
{
    if (QObject* found = list->findChild<QObject*>(QLatin1String(kWatcherName), Qt::FindDirectChildrenOnly))
        return *static_cast<ChoiceWatcher*>(found);
    return *new ChoiceWatcher(list);
}

}  // namespace

void ConnectChoiceChange(QComboBox* list, QObject* context, std::function<void()> handler)
{
    const ChoiceWatcher* watcher = &WatcherOf(list);
    QObject::connect(list, &QComboBox::activated, context, [watcher, handler = std::move(handler)] {
        if (watcher->Changed())
            handler();
    });
}
