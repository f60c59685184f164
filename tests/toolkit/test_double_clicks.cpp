// Which press is the second press of a double-click, with two controls side by side: presses on
// them come within the double-click time and distance of each other, so Qt alone would pair any
// two of them, whichever control each falls on.

#include "toolkit/form.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>

namespace {

// Writes down each press it gets, plain or as the second press of a double-click.
class PressRecorder : public QWidget {
public:
    PressRecorder(const QString &name, QStringList &log, QWidget *parent)
        : QWidget(parent), name_(name), log_(log)
    {
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        log_ << name_ + QStringLiteral(" press");
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        event->accept();
        log_ << name_ + QStringLiteral(" double");
    }

private:
    QString name_;
    QStringList &log_;
};

} // namespace

class TestDoubleClicks : public QObject {
    Q_OBJECT

private slots:
    void pairsOnlyPressesOnOneControl_data();
    void pairsOnlyPressesOnOneControl();
};

// Each step is a click on "A" or "B", 4 pixels apart across their common edge, 1 ms after the
// click before it; "slow" puts more than the double-click time before the next click, "away" moves
// the pointer out of the double-click distance and back before it.
void TestDoubleClicks::pairsOnlyPressesOnOneControl_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("presses");
    QTest::newRow("one control") << QStringList{"A", "A"} << QStringList{"A press", "A double"};
    QTest::newRow("three on one control")
        << QStringList{"A", "A", "A"} << QStringList{"A press", "A double", "A press"};
    QTest::newRow("two controls") << QStringList{"A", "B"} << QStringList{"A press", "B press"};
    QTest::newRow("then a double-click on the second")
        << QStringList{"A", "B", "B"} << QStringList{"A press", "B press", "B double"};
    QTest::newRow("then a third press on the second")
        << QStringList{"A", "B", "B", "B"}
        << QStringList{"A press", "B press", "B double", "B press"};
    QTest::newRow("back to the first")
        << QStringList{"A", "B", "A"} << QStringList{"A press", "B press", "A press"};
    QTest::newRow("to and fro, then a double-click")
        << QStringList{"A", "B", "A", "A"}
        << QStringList{"A press", "B press", "A press", "A double"};
    QTest::newRow("the second control again, too late")
        << QStringList{"A", "B", "slow", "B"} << QStringList{"A press", "B press", "B press"};
    QTest::newRow("the second control again, after going too far")
        << QStringList{"A", "B", "away", "B"} << QStringList{"A press", "B press", "B press"};
}

void TestDoubleClicks::pairsOnlyPressesOnOneControl()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, presses);
    TForm form;
    form.setClientSize(200, 60);
    QStringList log;
    (new PressRecorder(QStringLiteral("A"), log, &form))->setGeometry(0, 0, 50, 60);
    (new PressRecorder(QStringLiteral("B"), log, &form))->setGeometry(50, 0, 50, 60);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QWindow *window = form.windowHandle();
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    bool quick = false;
    for (const QString &step : steps) {
        if (step == QStringLiteral("slow")) {
            quick = false;
            continue;
        }
        if (step == QStringLiteral("away")) {
            QTest::mouseMove(window, QPoint(180, 30));
            QTest::mouseMove(window, QPoint(50, 30));
            continue;
        }
        // QTest moves its clock on by the double-click time after each release, so that its
        // clicks never pair; taken back, the next press comes 1 ms after the release.
        if (quick)
            QTest::lastMouseTimestamp -= interval;
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(step == QStringLiteral("A") ? 48 : 52, 30));
        quick = true;
    }
    QCOMPARE(log, presses);
}

QTEST_MAIN(TestDoubleClicks)
#include "test_double_clicks.moc"
