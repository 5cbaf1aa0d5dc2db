/*
 * Shows a ready-made label image with a dotted focus rectangle drawn over it. Mouse presses, moves
 * and releases are passed on as signals in widget coordinates for the dialog to act on.
 */
#include "labels/LabelSurface.h"

#include <QMouseEvent>
#include <QPainter>

TLabelSurface::TLabelSurface(QWidget* parent) : QWidget(parent)
{
    // The picture covers the whole widget because the widget takes its size, so Qt need not clear
    // the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
    // With tracking on, Moved is emitted even while no button is held.
    setMouseTracking(true);
}

void TLabelSurface::SetPicture(const QImage& picture)
{
    m_picture = picture;
    setFixedSize(picture.size());
    update();
}

void TLabelSurface::SetFocusRect(const QRect& rect)
{
    // Only what the old and the new rectangle cover is painted again.
    update(m_focus.adjusted(-2, -2, 2, 2));
    // Two pixels are added around each rectangle so the pen's edge is repainted as well.
    m_focus = rect;
    update(m_focus.adjusted(-2, -2, 2, 2));
}

void TLabelSurface::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // Copies only the damaged part of the image; widget and image share coordinates.
    p.drawImage(event->rect(), m_picture, event->rect());
    if (!m_focus.isEmpty()) {
        // Width 0 gives a one-pixel cosmetic pen at any scale.
        QPen pen(Qt::black, 0, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(m_focus);
    }
}

void TLabelSurface::mousePressEvent(QMouseEvent* event)
{
    emit Pressed(event->position().toPoint(), event->button());
}

void TLabelSurface::mouseMoveEvent(QMouseEvent* event)
{
    emit Moved(event->position().toPoint());
}

void TLabelSurface::mouseReleaseEvent(QMouseEvent* event)
{
    emit Released(event->position().toPoint(), event->button());
}
