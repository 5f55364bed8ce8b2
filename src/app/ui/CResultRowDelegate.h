#pragma once
// Paints the cells of the result list: background and text colour by the row's
// state and its marking, the text single-line, vertically centred, padded and
// cut with an ellipsis.
#include <QColor>
#include <QStyledItemDelegate>

class CDeviceDatabase;

class CResultRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr QRgb kMarkedFocus = qRgb(120, 181, 15);
    static constexpr QRgb kMarkedNoFocus = qRgb(205, 220, 179);
    static constexpr QRgb kMarked = qRgb(207, 240, 150);

    CResultRowDelegate(CDeviceDatabase& database, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // Whether the result of that index is painted as marked.
    bool IsMarked(int resultIndex) const;

    CDeviceDatabase& m_database;
};
