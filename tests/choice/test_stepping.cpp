// Stepping arithmetic, walked together with the recalculation's range rule the way the window
// chains them: a step writes a text, the pass parses it back.

#include "calc/recalculation.h"
#include "choice/stepping.h"

#include <QTest>

#include <limits>

using namespace choice;

class TestStepping : public QObject {
    Q_OBJECT

private slots:
    void wrapBounds_data();
    void wrapBounds();
    void forwardWalkCoversEveryPositionOnce();
    void backwardWalkCoversEveryPositionOnce();
};

void TestStepping::wrapBounds_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("previous");
    QTest::newRow("0 at start") << 0 << 1 << 58;
    QTest::newRow("1") << 1 << 2 << 58;
    QTest::newRow("2") << 2 << 3 << 1;
    QTest::newRow("57") << 57 << 58 << 56;
    QTest::newRow("58 writes 59") << 58 << 59 << 57;
    QTest::newRow("59") << 59 << 1 << 58;
    QTest::newRow("69 left by a mean") << 69 << 1 << 68;
    QTest::newRow("int max") << std::numeric_limits<int>::max() << 1
                             << std::numeric_limits<int>::max() - 1;
}

void TestStepping::wrapBounds()
{
    QFETCH(int, current);
    QFETCH(int, next);
    QFETCH(int, previous);
    QCOMPARE(nextPosition(current), next);
    QCOMPARE(previousPosition(current), previous);
}

void TestStepping::forwardWalkCoversEveryPositionOnce()
{
    int current = 1;
    std::string lastText;
    QList<int> shown;
    for (int step = 0; step < 59; ++step) {
        lastText = positionText(nextPosition(current));
        current = calc::recalculate(lastText, "3-рамка", 0).CurrentChannel;
        shown << current;
        if (step == 57) {
            QCOMPARE(lastText, std::string("59"));
            QCOMPARE(current, 1);
        }
    }
    QCOMPARE(lastText, std::string("2"));
    for (int i = 0; i < 57; ++i)
        QCOMPARE(shown[i], i + 2);
}

void TestStepping::backwardWalkCoversEveryPositionOnce()
{
    int current = 1;
    for (int expected : {58, 57}) {
        current = calc::recalculate(positionText(previousPosition(current)), "", 0).CurrentChannel;
        QCOMPARE(current, expected);
    }
    for (int step = 0; step < 56; ++step)
        current = calc::recalculate(positionText(previousPosition(current)), "", 0).CurrentChannel;
    QCOMPARE(current, 1);
    QCOMPARE(positionText(58), std::string("58"));
    QCOMPARE(positionText(9), std::string("9"));
}

QTEST_GUILESS_MAIN(TestStepping)
#include "test_stepping.moc"
