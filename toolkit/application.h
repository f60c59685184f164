#pragma once
// The application object. The program takes no command line: whatever arguments it is given, Qt
// sees the program's name alone, so none of Qt's own options (a window title, a mirrored layout,
// a style) changes what the window shows. With no title set, the task-bar entry of the main window
// is named after the program file.

#include <QApplication>

class QWidget;

class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int argc, char **argv);

    // The program file's name without its directory, cut at its first "." and with every letter
    // after the first in lower case.
    static QString titleOf(const QString &programFile);
    QString title() const { return titleOf(applicationFilePath()); }

    // What the task bar shows for the main window: on X11 its icon name; a Wayland task bar reads
    // the desktop entry that the app id names instead.
    void nameTaskBarEntry(QWidget *mainWindow) const;
};
