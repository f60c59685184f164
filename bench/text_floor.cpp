// The floor for a window that shows words: the bare window of the program's client size with one
// label in the program's own window font, so that fontconfig, FreeType and HarfBuzz start and one
// face is loaded and shaped, as in any Qt window that shows text. bench/startup.py measures it
// beside the program and the bare window.

#include "toolkit/fonts.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setFont(makeFont(QStringLiteral("System"), 13));
    QWidget window;
    window.resize(479, 298);
    QLabel label(QStringLiteral("Канал 49.75 МГц"), &window);
    label.move(8, 8);
    window.show();
    return application.exec();
}
