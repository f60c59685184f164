#include "toolkit/string_grid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

const QColor WindowColour(Qt::white);
const QColor SilverColour(192, 192, 192);
const QColor BlackColour(Qt::black);

constexpr int WheelNotch = 120; // eighths of a degree

} // namespace

TStringGrid::TStringGrid(QWidget *parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TStringGrid::~TStringGrid() { qApp->removeEventFilter(this); }

void TStringGrid::setColCount(int count)
{
    m_colCount = qMax(1, count);
    resetCells();
}

void TStringGrid::setRowCount(int count)
{
    m_rowCount = qMax(1, count);
    resetCells();
}

void TStringGrid::setFixedCols(int count)
{
    m_fixedCols = qMax(0, count);
    resetCells();
}

void TStringGrid::setFixedRows(int count)
{
    m_fixedRows = qMax(0, count);
    resetCells();
}

void TStringGrid::setDefaultColWidth(int width)
{
    m_colWidth = qMax(1, width);
    updateGeometry();
    update();
}

void TStringGrid::setDefaultRowHeight(int height)
{
    m_rowHeight = qMax(1, height);
    updateGeometry();
    update();
}

void TStringGrid::setOptions(TGridOptions options)
{
    m_options = options;
    if (!(m_options & goRangeSelect))
        m_anchor = m_current;
    update();
}

// A change of shape puts the current cell back on the first body cell if it fell off the body,
// without asking OnSelectCell: it is no move of the user's.
void TStringGrid::resetCells()
{
    if (!isBodyCell(m_current))
        m_current = firstBodyCell();
    if (!isBodyCell(m_anchor) || !(m_options & goRangeSelect))
        m_anchor = m_current;
    updateGeometry();
    update();
}

QString TStringGrid::Cells(int ACol, int ARow) const { return m_cells.value(QPoint(ACol, ARow)); }

void TStringGrid::setCell(int ACol, int ARow, const QString &text)
{
    m_cells.insert(QPoint(ACol, ARow), text);
    update(CellRect(ACol, ARow).translated(contentsRect().topLeft()));
}

QRect TStringGrid::Selection() const
{
    // Not QRect(a, b).normalized(): that leaves a one-column reversed span empty.
    return QRect(QPoint(qMin(m_anchor.x(), m_current.x()), qMin(m_anchor.y(), m_current.y())),
                 QPoint(qMax(m_anchor.x(), m_current.x()), qMax(m_anchor.y(), m_current.y())));
}

QRect TStringGrid::CellRect(int ACol, int ARow) const
{
    return QRect(ACol * (m_colWidth + 1), ARow * (m_rowHeight + 1), m_colWidth, m_rowHeight);
}

QSize TStringGrid::sizeHint() const
{
    const int edge = 2 * frameWidth();
    return {m_colCount * (m_colWidth + 1) + edge, m_rowCount * (m_rowHeight + 1) + edge};
}

bool TStringGrid::isBodyCell(QPoint cell) const
{
    return cell.x() >= m_fixedCols && cell.x() < m_colCount && cell.y() >= m_fixedRows
        && cell.y() < m_rowCount;
}

QPoint TStringGrid::cellAt(QPoint widgetPos) const
{
    if (!contentsRect().contains(widgetPos))
        return {-1, -1};
    // The line after a cell counts as part of it.
    const QPoint p = widgetPos - contentsRect().topLeft();
    const int col = p.x() / (m_colWidth + 1);
    const int row = p.y() / (m_rowHeight + 1);
    if (col >= m_colCount || row >= m_rowCount)
        return {-1, -1};
    return {col, row};
}

void TStringGrid::moveCurrent(QPoint cell, bool keepAnchor)
{
    bool CanSelect = true;
    emit OnSelectCell(this, cell.x(), cell.y(), CanSelect);
    if (!CanSelect)
        return;
    m_current = cell;
    if (!keepAnchor || !(m_options & goRangeSelect))
        m_anchor = cell;
    update();
}

void TStringGrid::moveAnchor(QPoint cell)
{
    if (!(m_options & goRangeSelect)) {
        moveCurrent(cell, false);
        return;
    }
    m_anchor = cell;
    update();
}

void TStringGrid::mousePressEvent(QMouseEvent *event)
{
    if ((focusPolicy() & Qt::ClickFocus) && !hasFocus())
        setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint cell = cellAt(event->position().toPoint());
    if (!isBodyCell(cell))
        return;
    if ((event->modifiers() & Qt::ShiftModifier) && (m_options & goRangeSelect))
        moveAnchor(cell);
    else
        moveCurrent(cell, false);
    m_selecting = true;
}

// Widgets get the second press of a double-click as this event alone; it only takes the focus,
// since the first press already selected.
void TStringGrid::mouseDoubleClickEvent(QMouseEvent *)
{
    if ((focusPolicy() & Qt::ClickFocus) && !hasFocus())
        setFocus(Qt::MouseFocusReason);
    m_selecting = false;
}

void TStringGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_selecting || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint cell = cellAt(event->position().toPoint());
    if (isBodyCell(cell) && cell != m_anchor)
        moveAnchor(cell);
}

void TStringGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_selecting) {
        mouseMoveEvent(event);
        m_selecting = false;
    }
}

// Every row fits, so a page is the whole body. Shift keeps the anchor where it is.
void TStringGrid::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int col = m_current.x();
    const int row = m_current.y();
    QPoint target = m_current;
    switch (event->key()) {
    case Qt::Key_Left:
        target = ctrl ? QPoint(m_fixedCols, row) : QPoint(col - 1, row);
        break;
    case Qt::Key_Right:
        target = ctrl ? QPoint(m_colCount - 1, row) : QPoint(col + 1, row);
        break;
    case Qt::Key_Up:
        if (!ctrl)
            target = QPoint(col, row - 1);
        break;
    case Qt::Key_Down:
        if (!ctrl)
            target = QPoint(col, row + 1);
        break;
    case Qt::Key_Home:
        target = ctrl ? firstBodyCell() : QPoint(m_fixedCols, row);
        break;
    case Qt::Key_End:
        target = ctrl ? lastBodyCell() : QPoint(m_colCount - 1, row);
        break;
    case Qt::Key_PageUp:
        target = QPoint(col, m_fixedRows);
        break;
    case Qt::Key_PageDown:
        target = QPoint(col, m_rowCount - 1);
        break;
    default:
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
    if (isBodyCell(target) && target != m_current)
        moveCurrent(target, event->modifiers() & Qt::ShiftModifier);
}

void TStringGrid::stepWheel(int delta)
{
    m_wheelRemainder += delta;
    while (qAbs(m_wheelRemainder) >= WheelNotch) {
        // A positive delta turns the wheel away from the user: one row up.
        const int step = m_wheelRemainder > 0 ? -1 : 1;
        m_wheelRemainder += step * WheelNotch;
        const QPoint target(m_current.x(), m_current.y() + step);
        if (isBodyCell(target))
            moveCurrent(target, false);
    }
}

// The wheel belongs to the focused grid wherever the pointer is; an unfocused grid lets it be.
void TStringGrid::wheelEvent(QWheelEvent *event)
{
    if (hasFocus())
        stepWheel(event->angleDelta().y());
    event->accept();
}

bool TStringGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && watched != this && hasFocus()) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == window()) {
            stepWheel(static_cast<QWheelEvent *>(event)->angleDelta().y());
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void TStringGrid::focusInEvent(QFocusEvent *event)
{
    qApp->installEventFilter(this);
    m_wheelRemainder = 0;
    update();
    QFrame::focusInEvent(event);
}

void TStringGrid::focusOutEvent(QFocusEvent *event)
{
    qApp->removeEventFilter(this);
    m_selecting = false;
    update();
    QFrame::focusOutEvent(event);
}

void TStringGrid::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.translate(contentsRect().topLeft());
    painter.setClipRect(QRect(QPoint(0, 0), contentsRect().size()), Qt::IntersectClip);
    painter.fillRect(QRect(QPoint(0, 0), contentsRect().size()), WindowColour);
    paintLines(painter);

    // Corner, header row, header column, then the body; each area row by row.
    const int fc = qMin(m_fixedCols, m_colCount);
    const int fr = qMin(m_fixedRows, m_rowCount);
    const auto area = [&](int col0, int col1, int row0, int row1) {
        for (int row = row0; row < row1; ++row)
            for (int col = col0; col < col1; ++col)
                paintCell(painter, col, row);
    };
    area(0, fc, 0, fr);
    area(fc, m_colCount, 0, fr);
    area(0, fc, fr, m_rowCount);
    area(fc, m_colCount, fr, m_rowCount);
}

// Each cell owns the vertical line to its right (with the corner pixel) and the horizontal line
// below it: black in the header band, silver in the body, the cell's fill where the line is off.
void TStringGrid::paintLines(QPainter &painter) const
{
    const QColor headerFill = palette().color(QPalette::Button);
    for (int row = 0; row < m_rowCount; ++row)
        for (int col = 0; col < m_colCount; ++col) {
            const bool fixed = col < m_fixedCols || row < m_fixedRows;
            const bool vert = m_options & (fixed ? goFixedVertLine : goVertLine);
            const bool horz = m_options & (fixed ? goFixedHorzLine : goHorzLine);
            const QColor line = fixed ? BlackColour : SilverColour;
            const QColor blank = fixed ? headerFill : WindowColour;
            const QRect r = CellRect(col, row);
            painter.fillRect(QRect(r.right() + 1, r.top(), 1, r.height() + 1), vert ? line : blank);
            painter.fillRect(QRect(r.left(), r.bottom() + 1, r.width(), 1), horz ? line : blank);
        }
}

void TStringGrid::paintCell(QPainter &painter, int col, int row)
{
    const QRect rect = CellRect(col, row);
    const QPoint cell(col, row);
    const bool fixed = !isBodyCell(cell);
    TGridDrawState state;
    if (fixed)
        state |= gdFixed;
    else if (Selection().contains(cell))
        state |= gdSelected;
    const bool focusedCell = cell == m_current && hasFocus();
    if (focusedCell)
        state |= gdFocused;
    const bool highlight = (state & gdSelected)
        && (!(state & gdFocused) || (m_options & goDrawFocusSelected));

    const QColor fill = fixed ? palette().color(QPalette::Button)
        : highlight          ? palette().color(QPalette::Highlight)
                             : WindowColour;
    const QColor text = palette().color(highlight ? QPalette::HighlightedText : QPalette::Text);

    painter.fillRect(rect, fill);
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setFont(font());
    painter.setPen(text);
    painter.drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     Cells(col, row));
    painter.restore();

    painter.save();
    painter.setFont(font());
    painter.setPen(text);
    painter.setBrush(fill);
    m_canvas = &painter;
    emit OnDrawCell(this, col, row, rect, state);
    m_canvas = nullptr;
    painter.restore();

    if (fixed) {
        const QColor light = palette().color(QPalette::Light);
        const QColor dark = palette().color(QPalette::Dark);
        painter.fillRect(QRect(rect.left(), rect.top(), rect.width() - 1, 1), light);
        painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height() - 1), light);
        painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), dark);
        painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), dark);
    }

    if (focusedCell) {
        // Every other pixel of the outline, starting at its top-left corner, inverted.
        QList<QPoint> dots;
        for (int x = rect.left(); x <= rect.right(); ++x)
            for (int y : {rect.top(), rect.bottom()})
                if ((x - rect.left() + y - rect.top()) % 2 == 0)
                    dots << QPoint(x, y);
        for (int y = rect.top() + 1; y < rect.bottom(); ++y)
            for (int x : {rect.left(), rect.right()})
                if ((x - rect.left() + y - rect.top()) % 2 == 0)
                    dots << QPoint(x, y);
        painter.save();
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::white, 0));
        painter.drawPoints(dots.constData(), int(dots.size()));
        painter.restore();
    }
}
