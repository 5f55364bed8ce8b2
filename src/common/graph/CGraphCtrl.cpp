/*
 * Shows one graph picture in a Qt widget by keeping its own normalised copy and repainting the
 * whole client area from it through CGraphRenderer.
 */
#include "common/graph/CGraphCtrl.h"

#include "common/graph/CGraphPicture.h"
#include "common/graph/CGraphRenderer.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/SysColor.h"

#include <QPainter>

CGraphCtrl::CGraphCtrl(QWidget* parent) : QWidget(parent)
{
    // Every paint covers the whole window, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CGraphCtrl::SetPicture(const CGraphPicture* picture)
{
    // The copy constructor normalises the copy, or carries the source's unread text along so the
    // copy parses it itself.
    if (picture)
        m_picture = *picture;
    else
        m_picture.reset();
    update();
}

void CGraphCtrl::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    zb::DeviceContext dc(painter);
    const QRect client = rect();
    dc.FillRect({client.left(), client.top(), client.left() + client.width(), client.top() + client.height()},
                zb::Brush::Solid(zb::GetSysColor(zb::COLOR_BTNFACE)));
    // Draw refills the rectangle with the window colour, so the button face only shows while no
    // picture is set.
    if (m_picture)
        CGraphRenderer().Draw(dc, client.left(), client.top(), client.width(), client.height(), *m_picture);
}
