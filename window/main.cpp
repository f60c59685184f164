#include "window/vovadi.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    VOvadi Zizoz;
    Zizoz.show();
    return application.exec();
}
