#include "toolkit/label.h"

#include <QMouseEvent>

TLabel::TLabel(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(0);
    setIndent(0);
    setAutoFillBackground(true);
    setTextFormat(Qt::PlainText);
}

void TLabel::setCaption(const QString &caption)
{
    setText(caption);
    if (autoSize_)
        resize(sizeHint());
}

void TLabel::mousePressEvent(QMouseEvent *event) { event->accept(); }

void TLabel::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }

void TLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit OnDblClick(this);
}
