#pragma once
// What assistive technology (a screen reader, an AT-SPI client) sees of the toolkit's hand-drawn
// controls, which Qt's own interfaces know nothing about: the stepper's two arrows as buttons with
// a press action, the notebook as a list of page tabs, each holding its page, and the grid as a
// table of cells. Each of these controls installs the interfaces as it is created, so a control
// is described correctly whoever builds it. The names that give the controls a meaning (what an
// arrow steps, what a cell stands for) are set by the window through the controls' own setters.
//
// Children of the interfaces, by index: the stepper's upper arrow 0 and lower arrow 1, the
// notebook's tab of page i at i, the grid's cell (col, row) at row × ColCount() + col. A checkable
// cell has no name; the label that names it is no child, but the target of its Label relation.
//
// Beside the controls it gives a window a way to say something that happened away from the focus
// (announce), keeps a caret moved by the program's own writing of a box to itself
// (ProgramTextWrite), and asks a listening screen reader about each key before the window sees
// it (holdForScreenReader); each is explained where it is made, in accessibility_announcement.cpp,
// accessibility_caret_filter.cpp and accessibility_keys.cpp.

#include <QAccessible>
#include <QString>

class QEvent;
class QObject;
class QWidget;

namespace accessibility {

// Registers the interfaces with Qt once; further calls do nothing.
void install();

// Tell a listening assistive technology of a change of one child of a control; nothing happens
// while none listens.
void notifyChild(QWidget *control, int child, QAccessible::Event event);
void notifyChildState(QWidget *control, int child, QAccessible::State changed);

// While one lives, what notifyChild and notifyChildState tell of the control's parts, all but a
// part's focus, waits and is told when it ends, in order. A grid's cell that becomes current and
// changes in one step (its owner marks it as it is chosen) is so told as a native grid tells it:
// first the focus, then the change. A screen reader reads a change only in the part it knows to
// have the focus, and the pointer's press, which can reach it between the two, moves its focus
// there without a word.
class HeldNotices {
public:
    explicit HeldNotices(QWidget *control);
    ~HeldNotices();
    HeldNotices(const HeldNotices &) = delete;
    HeldNotices &operator=(const HeldNotices &) = delete;
};

// Tell of the focus on the part of a control that holds it (the active tab, the current cell) once
// the control has taken the input focus. Qt announces the control itself only after its
// focusInEvent, and a screen reader reads whatever it was told of last, so the part's focus is
// sent from the event loop, after Qt's; nothing is sent if the control has lost the focus by then,
// or has told a part's focus meanwhile.
void notifyFocusedPart(QWidget *control);

// Has a listening screen reader say text at once, as it would a notification, wherever the focus
// is. Nothing shows on the screen and the focus stays where it is.
void announce(QWidget *window, const QString &text);

// What carries the window's announcements, a notification whose one child, a label, is named by
// the latest; nullptr before the first.
QAccessibleInterface *lastAnnouncement(QWidget *window);

// Whether an event reaches assistive technology: every one does but a caret move of a box that a
// ProgramTextWrite names.
bool reachesAssistiveTechnology(const QAccessibleEvent &event);

// While one lives, the caret moves of the box it names go untold: the box's text is being
// written by the program, not typed. Text changes are told as ever.
class ProgramTextWrite {
public:
    explicit ProgramTextWrite(QObject *box);
    ~ProgramTextWrite();
    ProgramTextWrite(const ProgramTextWrite &) = delete;
    ProgramTextWrite &operator=(const ProgramTextWrite &) = delete;

private:
    QObject *previous_;
};

// Whether an event is a key that the window system has just delivered and that is held while a
// listening screen reader is asked whether it takes the key; the application object asks before
// any other part of the program sees the event. A held key reaches its receiver again, posted,
// once the screen reader has answered that it does not take it, the keys in the order they came.
bool holdForScreenReader(QObject *receiver, QEvent *event);

} // namespace accessibility
