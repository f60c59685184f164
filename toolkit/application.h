#pragma once
// The application object. The program takes no command line: whatever arguments it is given, Qt
// sees the program's name alone, so none of Qt's own options (a window title, a mirrored layout,
// a style) changes what the window shows. With no title set, the task-bar entry of the main window
// is named after the program file. Where no display can be opened, the program ends with one line
// that names it and exit status 1. A key reaches the program only once a listening screen reader
// has said that it does not take it (accessibility::holdForScreenReader).

#include <QApplication>

class QProcessEnvironment;
class QWidget;

class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int argc, char **argv);

    // The program file's name without its directory, cut at its first "." and with every letter
    // after the first in lower case.
    static QString titleOf(const QString &programFile);
    QString title() const { return titleOf(applicationFilePath()); }

    // The line the program ends with where Qt could start none of the platforms that the
    // environment leads it to: the displays they would have opened.
    static QString noDisplayMessage(const QString &programFile,
                                    const QProcessEnvironment &environment);

    // What the task bar shows for the main window: on X11 its icon name; a Wayland task bar reads
    // the desktop entry that the app id names instead.
    void nameTaskBarEntry(QWidget *mainWindow) const;

    bool notify(QObject *receiver, QEvent *event) override;
};
