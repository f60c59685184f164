#include "window/vovadi.h"

#include "toolkit/fonts.h"
#include "toolkit/image.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // The window's own font, so that no other face is looked up and loaded at start-up.
    QApplication::setFont(makeFont(QStringLiteral("System"), 13));
    application.setWindowIcon(QIcon(QPixmap::fromImage(loadPicture(QStringLiteral(":/pictures/mainicon.png")))));
    VOvadi Zizoz;
    Zizoz.show();
    return application.exec();
}
