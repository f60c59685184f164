#include "toolkit/application.h"

#include "toolkit/accessibility.h"

#include <QFileInfo>
#include <QProcessEnvironment>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

#include <dlfcn.h>

#include <xcb/xcb.h>

namespace {

// The X server's library is looked up in the copy that Qt's X11 platform has loaded, not linked:
// the dynamic loader searches every library linked into the program for each symbol it resolves
// at start-up, some 0.6 M instructions more before the first frame (and QLibrary, which would
// look for the file first, some 0.25 M).
struct Xcb {
    decltype(&xcb_change_property) changeProperty = nullptr;
    decltype(&xcb_intern_atom) internAtom = nullptr;
    decltype(&xcb_intern_atom_reply) internAtomReply = nullptr;
    decltype(&xcb_flush) flush = nullptr;

    Xcb()
    {
        void *library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
        if (!library)
            return;
        find(library, changeProperty, "xcb_change_property");
        find(library, internAtom, "xcb_intern_atom");
        find(library, internAtomReply, "xcb_intern_atom_reply");
        find(library, flush, "xcb_flush");
        dlclose(library); // the platform keeps it loaded
    }
    bool found() const { return changeProperty && internAtom && internAtomReply && flush; }

private:
    template <typename Function>
    static void find(void *library, Function &function, const char *name)
    {
        function = reinterpret_cast<Function>(dlsym(library, name));
    }
};

// Qt keeps a reference to the count and the list for the application's whole life.
int programNameOnly = 0;
char *programArguments[2] = {};

// Where Qt can start no platform, it warns once for each platform it tried, then aborts with a
// fatal message that advises reinstalling: a crash, and the wrong advice for a display that is
// not there. So what Qt says while the application object is made is held back, and passed on
// once it is made.
struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};
// Threads that Qt starts meanwhile may speak too.
std::mutex heldMessagesMutex;
std::vector<HeldMessage> heldMessages;
QtMessageHandler passOn = nullptr;

// A context's texts may be absent, which is not the same as empty.
const char *orNull(const QByteArray &text) { return text.isNull() ? nullptr : text.constData(); }

// Passes on the messages held, or only those of one type.
void passHeldMessagesOn(std::optional<QtMsgType> only = std::nullopt)
{
    qInstallMessageHandler(passOn);
    const std::lock_guard lock(heldMessagesMutex);
    for (const HeldMessage &m : heldMessages) {
        if (only && m.type != *only)
            continue;
        const QMessageLogContext context(orNull(m.file), m.line, orNull(m.function),
                                         orNull(m.category));
        passOn(m.type, context, m.text);
    }
    heldMessages = {};
}

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // The platform's name is set once Qt has started one.
    if (type == QtFatalMsg && QGuiApplication::platformName().isEmpty()) {
        // Debug output is there only where it was asked for (QT_DEBUG_PLUGINS, logging rules).
        passHeldMessagesOn(QtDebugMsg);
        const QString program = QFile::decodeName(programArguments[0] ? programArguments[0] : "");
        const QByteArray line =
            TApplication::noDisplayMessage(program, QProcessEnvironment::systemEnvironment())
                .toLocal8Bit();
        std::fprintf(stderr, "%s\n", line.constData());
        std::fflush(stderr);
        // The application object is half made: nothing of it may be destroyed.
        std::_Exit(1);
    }
    if (type == QtFatalMsg) {
        passHeldMessagesOn();
        passOn(type, context, text);
        return;
    }
    const std::lock_guard lock(heldMessagesMutex);
    heldMessages.push_back(
        {type, context.file, context.function, context.category, context.line, text});
}

// Runs before the application object is made.
char **programName(char **argv)
{
    programArguments[0] = argv ? argv[0] : nullptr;
    programNameOnly = programArguments[0] ? 1 : 0;
    passOn = qInstallMessageHandler(holdMessage);
    return programArguments;
}

QString quoted(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

} // namespace

TApplication::TApplication(int, char **argv) : QApplication(programNameOnly, programName(argv))
{
    passHeldMessagesOn();
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    // Before Qt's own delivery, and so before every event filter, Qt's bridge's among them.
    if (accessibility::holdForScreenReader(receiver, event))
        return true;
    return QApplication::notify(receiver, event);
}

QString TApplication::noDisplayMessage(const QString &programFile,
                                       const QProcessEnvironment &environment)
{
    const QString program = QFileInfo(programFile).fileName() + QLatin1String(": ");
    const QString chosen = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    const QString x11 = environment.value(QStringLiteral("DISPLAY"));
    const QString wayland = environment.value(QStringLiteral("WAYLAND_DISPLAY"));
    // Qt tries X11 unless told otherwise, and Wayland first where the session is one; the
    // Wayland library's own default display is wayland-0.
    const bool triesX11 = chosen.isEmpty() || chosen.contains(QLatin1String("xcb"));
    const bool triesWayland = chosen.isEmpty()
                                  ? !wayland.isEmpty()
                                        || environment.value(QStringLiteral("XDG_SESSION_TYPE"))
                                               == QLatin1String("wayland")
                                  : chosen.contains(QLatin1String("wayland"));
    QStringList displays;
    if (triesWayland)
        displays << QLatin1String("Wayland display ")
                        + quoted(wayland.isEmpty() ? QStringLiteral("wayland-0") : wayland);
    if (triesX11 && !x11.isEmpty())
        displays << QLatin1String("X display ") + quoted(x11);
    if (!displays.isEmpty())
        return program + QLatin1String("cannot open ") + displays.join(QLatin1String(" nor "));
    if (triesX11)
        return program + QLatin1String("no display to open: DISPLAY and WAYLAND_DISPLAY are unset");
    return program + QLatin1String("cannot start the platform that QT_QPA_PLATFORM names, ")
           + quoted(chosen);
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
    const Xcb x;
    if (!x.found())
        return;
    // The older one is Latin-1 text, or UTF-8 where the name does not fit.
    const bool latin1 = QString::fromLatin1(name.toLatin1()) == name;
    const QByteArray text = latin1 ? name.toLatin1() : name.toUtf8();
    xcb_atom_t type = XCB_ATOM_STRING;
    if (!latin1) {
        static const char utf8[] = "UTF8_STRING";
        xcb_intern_atom_reply_t *reply =
            x.internAtomReply(connection, x.internAtom(connection, false, sizeof utf8 - 1, utf8),
                              nullptr);
        if (!reply)
            return;
        type = reply->atom;
        std::free(reply);
    }
    // The native window is made here, before it is first shown, so that it is named from the start.
    x.changeProperty(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(mainWindow->winId()),
                     XCB_ATOM_WM_ICON_NAME, type, 8, uint32_t(text.size()), text.constData());
    x.flush(connection);
}
