#pragma once
// One-pixel straight lines of the controls' edges, as the filled rectangles they are: both ends
// included, as a one-pixel pen draws them, at a fraction of what the painter's line drawing costs.

#include <QColor>
#include <QPainter>
#include <QPoint>
#include <QRect>

#include <algorithm>

// A horizontal or vertical line from a to b, in either direction.
inline void drawPixelLine(QPainter &painter, QPoint a, QPoint b, const QColor &color)
{
    Q_ASSERT(a.x() == b.x() || a.y() == b.y());
    painter.fillRect(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                           QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()))),
                     color);
}
