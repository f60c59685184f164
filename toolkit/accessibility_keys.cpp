// The keys that the window system delivers, asked about of a listening screen reader before the
// window sees them (holdForScreenReader).

#include "toolkit/accessibility.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QKeyEvent>
#include <QPointer>

#include <cstdint>
#include <deque>
#include <memory>

namespace {

// A screen reader takes its own commands from the keyboard (Orca's review of the screen on the
// keypad, its Insert modifier) through the AT-SPI registry: the program tells the registry of each
// key, the registry asks each listening screen reader in turn whether it takes the key, and the
// program acts on the key only where none did. Qt's own bridge tells the registry but waits 100 ms
// for the answer and then hands the key to the window anyway, while the registry, which waits up
// to 3 s for each screen reader, still passes it on: a screen reader slower than a tenth of a
// second, on a slow or loaded machine, acts on the key, and so does the program. Orca's review
// command KP_Home then also takes the caret of the box with the focus to its start, and Orca,
// seeing the caret move, leaves its review: the next review key starts from the box, not from
// where the user was.
//
// So the program tells the registry of the keys itself, ahead of Qt's bridge, which sees only the
// keys delivered again and passes over them, and waits for the answer as long as the desktop's
// own bridge of GTK programs does, 9 s: longer than the registry waits for a screen reader, so
// that it is the registry that decides when a screen reader is too slow and then answers that no
// one took the key. The wait is no freeze: the window goes on painting, and the keys that come
// meanwhile wait behind, each delivered in the order they came once it is answered. Where the
// registry cannot be asked, or answers with an error, the key goes to the window as it would with
// no screen reader at all.
constexpr int registryAnswerWait = 9000; // ms

// The key as AT-SPI's DeviceEvent, (uiiiisb), the signature Qt's bridge sends it with.
struct KeyReport {
    quint32 type = 0; // 0 pressed, 1 released
    qint32 keysym = 0;
    qint32 keycode = 0;
    qint32 modifiers = 0; // AT-SPI's modifier bits are the X server's modifier masks
    qint32 timestamp = 0; // the window system's time of the key, in ms
    QString text;         // what the key types where it types something to be seen
    bool isText = false;
};

QDBusArgument &operator<<(QDBusArgument &argument, const KeyReport &key)
{
    argument.beginStructure();
    argument << key.type << key.keysym << key.keycode << key.modifiers << key.timestamp << key.text
             << key.isText;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, KeyReport &key)
{
    argument.beginStructure();
    argument >> key.type >> key.keysym >> key.keycode >> key.modifiers >> key.timestamp >> key.text
        >> key.isText;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(KeyReport)

namespace {

bool typesVisibleText(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!c.isPrint() || c.isSpace())
            return false;
    }
    return true;
}

KeyReport reportOf(const QKeyEvent &key)
{
    KeyReport report;
    report.type = key.type() == QEvent::KeyPress ? 0 : 1;
    report.keysym = qint32(key.nativeVirtualKey());
    report.keycode = qint32(key.nativeScanCode());
    // The eight modifiers; the bits above them are the pointer's buttons.
    report.modifiers = qint32(key.nativeModifiers() & 0xff);
    report.timestamp = qint32(key.timestamp());
    // A key that types nothing to be seen (a space, a control character, none) is named by the
    // screen reader from its keysym, in the names it knows keys by.
    if (typesVisibleText(key.text()))
        report.text = key.text();
    report.isText = !report.text.isEmpty();
    return report;
}

// The keys told to the registry and not yet delivered, the oldest first.
class HeldKeys : public QObject {
public:
    static HeldKeys &instance()
    {
        // The application's child: it ends with the application, and its answers with it.
        static HeldKeys *const keys = new HeldKeys(QCoreApplication::instance());
        return *keys;
    }

    bool hold(QObject *receiver, const QKeyEvent &key)
    {
        // The connection Qt's bridge opens to the accessibility bus, under the name it gives it.
        const QDBusConnection bus(QStringLiteral("a11y"));
        // With no screen reader to ask now (it quit, or the bus went), a key still goes behind
        // those already held.
        if (!QAccessible::isActive() || !bus.isConnected()) {
            if (held_.empty())
                return false;
            // Behind the keys still held, in order.
            held_.push_back({receiver, std::unique_ptr<QEvent>(key.clone()), Answer::NotTaken});
            return true;
        }
        QDBusMessage message =
            QDBusMessage::createMethodCall(QStringLiteral("org.a11y.atspi.Registry"),
                                           QStringLiteral(
                                               "/org/a11y/atspi/registry/deviceeventcontroller"),
                                           QStringLiteral("org.a11y.atspi.DeviceEventController"),
                                           QStringLiteral("NotifyListenersSync"));
        message << QVariant::fromValue(reportOf(key));
        const std::uint64_t number = first_ + held_.size();
        held_.push_back({receiver, std::unique_ptr<QEvent>(key.clone()), Answer::Awaited});
        auto *watcher =
            new QDBusPendingCallWatcher(bus.asyncCall(message, registryAnswerWait), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, number](QDBusPendingCallWatcher *call) {
                    const QDBusPendingReply<bool> reply = *call;
                    answered(number, !reply.isError() && reply.value());
                    call->deleteLater();
                });
        return true;
    }

private:
    explicit HeldKeys(QObject *parent) : QObject(parent) { qDBusRegisterMetaType<KeyReport>(); }

    enum class Answer { Awaited, Taken, NotTaken };
    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> key;
        Answer answer;
    };

    void answered(std::uint64_t number, bool taken)
    {
        held_[number - first_].answer = taken ? Answer::Taken : Answer::NotTaken;
        while (!held_.empty() && held_.front().answer != Answer::Awaited) {
            Held &key = held_.front();
            // Posted, as Qt's bridge posts the keys it held: so delivered, not by the window
            // system, the key is held neither here again nor by Qt's bridge.
            if (key.answer == Answer::NotTaken && key.receiver)
                QCoreApplication::postEvent(key.receiver, key.key.release());
            held_.pop_front();
            ++first_;
        }
    }

    std::deque<Held> held_;
    std::uint64_t first_ = 0; // the number of the oldest key held
};

} // namespace

namespace accessibility {

bool holdForScreenReader(QObject *receiver, QEvent *event)
{
    if (!event->spontaneous()
        || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    return HeldKeys::instance().hold(receiver, *static_cast<QKeyEvent *>(event));
}

} // namespace accessibility
