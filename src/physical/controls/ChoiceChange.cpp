#include "physical/controls/ChoiceChange.h"

#include <QComboBox>
#include <QPointer>

namespace {

constexpr const char* kChangedProperty = "zbChoiceChanged";
constexpr const char* kWatchedProperty = "zbChoiceWatched";

// The user's pick changes the index and then says "activated" in the same
// call; a change made by the program is forgotten once control returns to
// the event loop, so a later pick of the same entry is no change.
void WatchIndexChanges(QComboBox* list)
{
    if (list->property(kWatchedProperty).toBool())
        return;
    list->setProperty(kWatchedProperty, true);
    QObject::connect(list, &QComboBox::currentIndexChanged, list, [list] {
        if (list->property(kChangedProperty).toBool())
            return;
        list->setProperty(kChangedProperty, true);
        QMetaObject::invokeMethod(
            list, [list] { list->setProperty(kChangedProperty, false); }, Qt::QueuedConnection);
    });
}

}  // namespace

void ConnectChoiceChange(QComboBox* list, QObject* context, std::function<void()> handler)
{
    WatchIndexChanges(list);
    QObject::connect(list, &QComboBox::activated, context, [list, handler = std::move(handler)] {
        if (list->property(kChangedProperty).toBool())
            handler();
    });
}
