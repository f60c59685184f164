#include "window/vovadi.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    application.setWindowIcon(QIcon(QStringLiteral(":/pictures/mainicon.png")));
    VOvadi Zizoz;
    Zizoz.show();
    return application.exec();
}
