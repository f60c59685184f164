// The bare floor for start-up time and memory: the least a Qt Widgets program does to show one
// empty window of the program's client size. bench/startup.py measures it, the text floor and the
// program the same way.

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(479, 298);
    window.show();
    return application.exec();
}
