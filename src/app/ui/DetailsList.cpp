#include "app/ui/DetailsList.h"

#include <QHeaderView>
#include <QResizeEvent>
#include <QStyledItemDelegate>

#include <algorithm>

namespace zb {

namespace {

// Room for the three one-line rows and a little more, as the page always had.
constexpr int kLeastHeight = 80;

// Measures a value's lines wrapped in its column: the view asks for a row's
// size without a width, which the style measures as one line.
class WrappedValueDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* view = qobject_cast<const QTreeView*>(option.widget);
        if (!view)
            return QStyledItemDelegate::sizeHint(option, index);
        QStyleOptionViewItem bounded = option;
        bounded.rect.setSize({view->columnWidth(index.column()), QWIDGETSIZE_MAX});
        return QStyledItemDelegate::sizeHint(bounded, index);
    }
};

}  // namespace

DetailsList::DetailsList(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Key"), QStringLiteral("Value")});
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setWordWrap(true);
    setItemDelegateForColumn(1, new WrappedValueDelegate(this));
    header()->setStretchLastSection(false);
    // The list is as high as its rows and its columns as wide as the list.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedHeight(kLeastHeight);
    connect(model(), &QAbstractItemModel::rowsInserted, this, &DetailsList::FitRows);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &DetailsList::FitRows);
    connect(model(), &QAbstractItemModel::dataChanged, this, &DetailsList::FitRows);
    connect(model(), &QAbstractItemModel::modelReset, this, &DetailsList::FitRows);
}

DetailsList::~DetailsList()
{
    // The base empties the model after this part of the list is gone.
    disconnect(model(), nullptr, this, nullptr);
}

void DetailsList::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        FitRows();
}

void DetailsList::FitRows()
{
    const int keys = std::max(0, sizeHintForColumn(0));
    setColumnWidth(0, keys);
    setColumnWidth(1, std::max(0, viewport()->width() - keys));
    int height = 2 * frameWidth();
    for (int row = 0; row < topLevelItemCount(); ++row)
        height += indexRowSizeHint(model()->index(row, 0));
    setFixedHeight(std::max(kLeastHeight, height));
    // The view keeps the rows' heights from before the columns changed.
    doItemsLayout();
}

}  // namespace zb
