#include "toolkit/edit.h"

#include "toolkit/accessibility.h"
#include "toolkit/colors.h"

#include <QFocusEvent>
#include <QPainter>

TEdit::TEdit(QWidget *parent) : QLineEdit(parent)
{
    // A plain sunken edge, drawn in paintEvent: the style's rounded, blended frame is most of
    // the cost of repainting a box.
    setFrame(false);
    setTextMargins(3, 2, 2, 2);
    // textChanged is raised synchronously and only when the text really differs.
    connect(this, &QLineEdit::textChanged, this, [this] { emit OnChange(this); });
}

void TEdit::setText(const QString &text)
{
    if (text == this->text())
        return;
    const accessibility::ProgramTextWrite write(this);
    QLineEdit::setText(text);
}

void TEdit::focusInEvent(QFocusEvent *event)
{
    const bool firstFocus = !everFocused_;
    everFocused_ = true;
    QLineEdit::focusInEvent(event);
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::PopupFocusReason:
        break;
    case Qt::ActiveWindowFocusReason:
        // Getting the window back keeps whatever selection the box had.
        if (firstFocus)
            selectAll();
        break;
    default:
        selectAll();
        break;
    }
}

void TEdit::setVisible(bool visible)
{
    if (!visible && hasFocus())
        window()->setFocus(Qt::OtherFocusReason);
    QLineEdit::setVisible(visible);
}

void TEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    painter.setPen(Colors::clBtnShadow);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(Colors::cl3DDkShadow);
    painter.drawLine(r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1));
    painter.drawLine(r.topLeft() + QPoint(1, 1), r.bottomLeft() + QPoint(1, -1));
    painter.setPen(Colors::clBtnHighlight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    painter.setPen(Colors::clBtnFace);
    painter.drawLine(r.bottomLeft() + QPoint(1, -1), r.bottomRight() + QPoint(-1, -1));
    painter.drawLine(r.topRight() + QPoint(-1, 1), r.bottomRight() + QPoint(-1, -1));
}
