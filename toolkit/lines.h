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

// A two-pixel edge as Qt's Windows-style buttons and panels draw it, in filled lines: the outer
// top and left in c1, the outer bottom and right in c2, the inner top and left in c3, the inner
// bottom and right in c4, and the inside filled with `fill` where one is given. At the designed
// scale every pixel is what qDrawWinButton and qDrawWinPanel draw with their polylines.
inline void drawWinShades(QPainter &painter, const QRect &r, const QColor &c1, const QColor &c2,
                          const QColor &c3, const QColor &c4, const QBrush *fill = nullptr)
{
    if (r.width() < 2 || r.height() < 2)
        return;
    const int x0 = r.left(), y0 = r.top(), x1 = r.right(), y1 = r.bottom();
    drawPixelLine(painter, {x0, y1 - 1}, {x0, y0}, c1);
    drawPixelLine(painter, {x0, y0}, {x1 - 1, y0}, c1);
    drawPixelLine(painter, {x0, y1}, {x1, y1}, c2);
    drawPixelLine(painter, {x1, y1}, {x1, y0}, c2);
    if (r.width() > 4 && r.height() > 4) {
        drawPixelLine(painter, {x0 + 1, y1 - 2}, {x0 + 1, y0 + 1}, c3);
        drawPixelLine(painter, {x0 + 1, y0 + 1}, {x1 - 2, y0 + 1}, c3);
        drawPixelLine(painter, {x0 + 1, y1 - 1}, {x1 - 1, y1 - 1}, c4);
        drawPixelLine(painter, {x1 - 1, y1 - 1}, {x1 - 1, y0 + 1}, c4);
        if (fill)
            painter.fillRect(r.adjusted(2, 2, -2, -2), *fill);
    }
}
