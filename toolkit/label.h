#pragma once
// A caption. Unlike a plain QLabel it takes the mouse presses that fall on it, so a click on a
// label never counts as a click on the window behind it. With AutoSize on, the label takes the
// size of its caption in its own font whenever either changes, keeping its top-left corner.

#include <QLabel>
#include <QTextLayout>

#include <memory>

class TLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent = nullptr);

    void setCaption(const QString &caption);
    QString caption() const { return text(); }

    bool autoSize() const { return autoSize_; }
    QSize sizeHint() const override;
    void setAutoSize(bool on);

signals:
    void OnDblClick(QObject *Sender);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fitCaption();
    bool plainLine() const;
    const QTextLayout &captionLayout() const;

    bool autoSize_ = true;
    mutable std::unique_ptr<QTextLayout> layout_; // the caption's, from sizing to painting
};
