#include "window/vovadi.h"

#include "toolkit/application.h"
#include "toolkit/fonts.h"

#include <QIcon>

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    // The task bar and the window switcher of a Wayland desktop find the desktop entry, and so
    // the icon and the name, by this id. The X11 window class stays the program's file name.
    QGuiApplication::setDesktopFileName(QStringLiteral(ANTENNA_APP_ID));
    // The window's own font, so that no other face is looked up and loaded at start-up.
    QApplication::setFont(makeFont(QStringLiteral("System"), 13));
    VOvadi Zizoz;
    // The window's own icon, read once.
    application.setWindowIcon(Zizoz.windowIcon());
    application.nameTaskBarEntry(&Zizoz);
    Zizoz.show();
    return application.exec();
}
