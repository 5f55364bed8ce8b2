/*
 * Draws each cell of the result list itself rather than through the style. IsMarked finds the
 * row's meter result through the index stored in column 0 under Qt::UserRole. paint chooses the
 * background and text colours from three things: whether the row is selected, whether the view has
 * focus, and whether the row is marked. It then draws the padded, elided label and, in column 0
 * only, a dotted focus frame. The marking is read from the shared g_projectData on every paint, so
 * a change there shows at the next repaint.
 */
#include "app/ui/CResultRowDelegate.h"

#include "app/model/CProjectData.h"
#include "app/sizing/ResultCurves.h"
#include "app/sizing/ResultMarking.h"
#include "common/devicedb/CDeviceDatabase.h"

#include <QAbstractItemView>
#include <QPainter>

CResultRowDelegate::CResultRowDelegate(CDeviceDatabase& database, QObject* parent)
    : QStyledItemDelegate(parent), m_database(database)
{ }

bool CResultRowDelegate::IsMarked(int resultIndex) const
{
    // An index out of range, such as -1 or one past a list that has shrunk, paints unmarked
    // instead of reading outside the vector.
    if (resultIndex < 0 || resultIndex >= static_cast<int>(g_projectData.m_meterResults.size()))
        return false;
    const MeterResult& result = g_projectData.m_meterResults[static_cast<size_t>(resultIndex)];
    // The row is marked first by IsMarkedRow, which compares the meter's nominal flow from the
    // device database with the project's maximum flow; the gas bit and an invalid flow can then
    // clear it.
    const bool marked =
        IsMarkedRow(NominalFlow(m_database.GetSession(), result.m_dbId), g_projectData.m_maxFlow.normvalue);
    // A meter without valid flow suits no flow, whatever its size.
    return marked && (g_projectData.m_substance.aggregate & AGGREGATE_GAS) == 0 && HasValidFlow(result, g_projectData);
}

void CResultRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const bool selected = option.state & QStyle::State_Selected;
    const bool focused = view && view->hasFocus();
    // The index comes from column 0 of the same row, so every cell of a row is marked alike; a row
    // without that data gives toInt's 0, which reads result 0.
    const bool marked = IsMarked(index.siblingAtColumn(0).data(Qt::UserRole).toInt());
    const QPalette& palette = option.palette;

    QColor background = marked ? QColor(kMarked) : palette.color(QPalette::Active, QPalette::Base);
    QColor text = palette.color(QPalette::Active, QPalette::Text);
    // The focus tested here is the view's, not the cell's, so a selected row in an unfocused view
    // gets the lighter, non-highlight colours.
    if (selected && focused) {
        background = marked ? QColor(kMarkedFocus) : palette.color(QPalette::Active, QPalette::Highlight);
        text = palette.color(QPalette::Active, QPalette::HighlightedText);
    } else if (selected) {
        background = marked ? QColor(kMarkedNoFocus) : palette.color(QPalette::Inactive, QPalette::Midlight);
        text = palette.color(QPalette::Active, QPalette::WindowText);
    }

    // Saving and restoring keeps the clip, pen and font set below from carrying over into other
    // cells.
    painter->save();
    painter->fillRect(option.rect, background);
    const QString label = index.data(Qt::DisplayRole).toString();
    if (!label.isEmpty()) {
        // The padding is two spaces on each side: with an 8-pixel space, a 200-pixel cell leaves
        // 200 - 32 = 168 pixels for the text, which is cut to that width with a trailing ellipsis.
        const int spacing = 2 * option.fontMetrics.horizontalAdvance(QLatin1Char(' '));
        const QRect area = option.rect.adjusted(spacing, 0, -spacing, 0);
        painter->setClipRect(option.rect);
        painter->setPen(text);
        painter->setFont(option.font);
        const QString shown = option.fontMetrics.elidedText(label, Qt::ElideRight, area.width());
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
    // The 1-pixel dotted frame is drawn on a rectangle shrunk by one pixel at the right and
    // bottom, so its edges stay inside the cell.
    if ((option.state & QStyle::State_HasFocus) && focused && index.column() == 0) {
        painter->setPen(QPen(text, 1, Qt::DotLine));
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}
