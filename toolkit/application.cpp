#include "toolkit/application.h"

#include <QFileInfo>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>

#include <xcb/xcb.h>

namespace {

// Qt keeps a reference to the count and the list for the application's whole life.
int programNameOnly = 0;
char *programArguments[2] = {};

char **programName(char **argv)
{
    programArguments[0] = argv ? argv[0] : nullptr;
    programNameOnly = programArguments[0] ? 1 : 0;
    return programArguments;
}

} // namespace

TApplication::TApplication(int, char **argv)
    : QApplication(programNameOnly, programName(argv))
{
}

QString TApplication::titleOf(const QString &programFile)
{
    const QString name = QFileInfo(programFile).fileName();
    const QString cut = name.left(name.indexOf(QLatin1Char('.')));
    return cut.left(1) + cut.mid(1).toLower();
}

void TApplication::nameTaskBarEntry(QWidget *mainWindow) const
{
    const QString name = title();
    // Qt sets the newer of the two names, _NET_WM_ICON_NAME, alone.
    mainWindow->setWindowIconText(name);
    // Only on X11 itself: the offscreen platform answers for X11 too, with no window there.
    auto *x11 = nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (platformName() != QLatin1String("xcb") || !connection)
        return;
    // The older one is Latin-1 text, or UTF-8 where the name does not fit.
    const bool latin1 = QString::fromLatin1(name.toLatin1()) == name;
    const QByteArray text = latin1 ? name.toLatin1() : name.toUtf8();
    xcb_atom_t type = XCB_ATOM_STRING;
    if (!latin1) {
        static const char utf8[] = "UTF8_STRING";
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, false, sizeof utf8 - 1, utf8), nullptr);
        if (!reply)
            return;
        type = reply->atom;
        std::free(reply);
    }
    // The native window is made here, before it is first shown, so that it is named from the start.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(mainWindow->winId()),
                        XCB_ATOM_WM_ICON_NAME, type, 8, uint32_t(text.size()), text.constData());
    xcb_flush(connection);
}
