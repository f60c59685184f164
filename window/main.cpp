#include "window/vovadi.h"

#include "toolkit/fonts.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // The window's own font, so that no other face is looked up and loaded at start-up.
    QApplication::setFont(makeFont(QStringLiteral("System"), 13));
    VOvadi Zizoz;
    // The window's own icon, read once.
    application.setWindowIcon(Zizoz.windowIcon());
    Zizoz.show();
    return application.exec();
}
