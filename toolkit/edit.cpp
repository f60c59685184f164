#include "toolkit/edit.h"

#include <QFocusEvent>

TEdit::TEdit(QWidget *parent) : QLineEdit(parent)
{
    // textChanged is raised synchronously and only when the text really differs.
    connect(this, &QLineEdit::textChanged, this, [this] { emit OnChange(this); });
}

void TEdit::setText(const QString &text)
{
    if (text != this->text())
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
