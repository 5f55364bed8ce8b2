#pragma once
// The result list of the meters page: one row per meter result, whose item
// data (Qt::UserRole) is the index of its result in the project. Rows whose
// nominal flow suits the maximum flow are painted in the marking colours (for
// liquids only, and meters with a valid flow), by CResultRowDelegate.
#include <QTreeWidget>

class CDeviceDatabase;

class CResultListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    CResultListCtrl(CDeviceDatabase& database, QWidget* parent);

    // The result index of the row, or -1 for a row that does not exist.
    int ItemData(int row) const;
    // The row of the current item (the selection mark), or -1.
    int SelectionMark() const;
};
