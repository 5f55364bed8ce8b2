/*
 * Sets up the result list as two columns with single-row selection and no sorting, so rows stay in
 * the order in which the meters page adds them. Rows are painted by CResultRowDelegate; ItemData
 * and SelectionMark return -1 where there is no row.
 */
#include "app/ui/CResultListCtrl.h"

#include "app/ui/CResultRowDelegate.h"

#include <QHeaderView>

CResultListCtrl::CResultListCtrl(CDeviceDatabase& database, QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSortingEnabled(false);
    header()->setSectionsClickable(false);
    header()->setStretchLastSection(true);
    setItemDelegate(new CResultRowDelegate(database, this));
}

// An item without UserRole data gives 0, as QVariant::toInt does for an empty value.
int CResultListCtrl::ItemData(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

// Uses the current item, which can differ from the selected rows.
int CResultListCtrl::SelectionMark() const
{
    QTreeWidgetItem* item = currentItem();
    return item ? indexOfTopLevelItem(item) : -1;
}
