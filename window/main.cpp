#include "window/vovadi.h"

#include "toolkit/fonts.h"
#include "toolkit/image.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // The task bar and the window switcher of a Wayland desktop find the desktop entry, and so
    // the icon and the name, by this id. The X11 window class stays the program's file name.
    QGuiApplication::setDesktopFileName(QStringLiteral(ANTENNA_APP_ID));
    // The window's own font, so that no other face is looked up and loaded at start-up.
    QApplication::setFont(makeFont(QStringLiteral("System"), 13));
    application.setWindowIcon(QIcon(QPixmap::fromImage(loadPicture(QStringLiteral(":/pictures/mainicon.png")))));
    VOvadi Zizoz;
    Zizoz.show();
    return application.exec();
}
