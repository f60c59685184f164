#pragma once
// A single-line edit box. Assigning a different text raises OnChange once, inside the assignment,
// also while the box is hidden; an equal text raises nothing. A box reached by the keyboard, or
// focused by the window's first activation, has its whole text selected; one clicked into does not.

#include <QLineEdit>

class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget *parent = nullptr);

    // An equal text is no change: the box keeps its selection and cursor. A different one moves
    // the cursor to its end without telling assistive technology of that move, which the user
    // did not make.
    void setText(const QString &text);

    // A box hidden while it has the focus hands the focus to its window, not to the next control.
    void setVisible(bool visible) override;

signals:
    void OnChange(QObject *Sender);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool everFocused_ = false;
};
