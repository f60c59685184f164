#include "toolkit/edit.h"

#include "toolkit/accessibility.h"
#include "toolkit/colors.h"
#include "toolkit/double_clicks.h"
#include "toolkit/lines.h"

#include <QFocusEvent>
#include <QPainter>

TEdit::TEdit(QWidget *parent) : QLineEdit(parent)
{
    doubleClicks::install();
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
    // Sunken: the outer shadow and highlight, the dark shadow and the face just inside them.
    drawWinShades(painter, r, Colors::clBtnShadow, Colors::clBtnHighlight, Colors::cl3DDkShadow,
                  Colors::clBtnFace);
}
