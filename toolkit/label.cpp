#include "toolkit/label.h"

#include "toolkit/double_clicks.h"

#include <QMouseEvent>

TLabel::TLabel(QWidget *parent) : QLabel(parent)
{
    doubleClicks::install();
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(0);
    setIndent(0);
    setAutoFillBackground(true);
    setTextFormat(Qt::PlainText);
}

void TLabel::setCaption(const QString &caption)
{
    setText(caption);
    fitCaption();
}

void TLabel::setAutoSize(bool on)
{
    autoSize_ = on;
    fitCaption();
}

void TLabel::fitCaption()
{
    if (autoSize_)
        resize(sizeHint());
}

void TLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitCaption();
}

void TLabel::mousePressEvent(QMouseEvent *event) { event->accept(); }

void TLabel::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }

void TLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit OnDblClick(this);
}
