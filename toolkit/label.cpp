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
    fitCaption();
}

// QLabel works its size hint out of its minimum size hint, which lays the caption out three
// times (at its natural width, as wide as a widget may be, and at no width at all). A caption on
// one line, unwrapped and with no mnemonic, is the same size all three ways: laid out once here.
QSize TLabel::sizeHint() const
{
    if (wordWrap() || textFormat() != Qt::PlainText || indent() > 0 || text().contains(u'&'))
        return QLabel::sizeHint();
    const int flags = alignment() & ~(Qt::AlignVCenter | Qt::AlignHCenter);
    const QSize caption = fontMetrics().boundingRect(0, 0, 2000, 2000, flags, text()).size();
    const QMargins m = contentsMargins();
    return caption + QSize(2 * margin() + m.left() + m.right(), 2 * margin() + m.top() + m.bottom());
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
