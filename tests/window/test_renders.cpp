// The whole window, pixel for pixel, in the states a user sees: after start, on each page, with
// marks in both grids, with the focus on the notebook, in a box and in a grid, after steps. Each
// render is compared exactly with the one committed under renders/, drawn by the program when
// the look was last checked by eye; any change of a single pixel fails, so that work on how the
// controls paint cannot change what they show unnoticed. A failure saves the render and a map of
// the pixels that differ, and says where.
//
// A change meant to alter the look is committed with new renders, written by running this test
// with ANTENNA_WRITE_RENDERS=1 and looked at before they are committed.

#include "window_driver.h"

#include "toolkit/label.h"
#include "toolkit/spin_button.h"
#include "toolkit/string_grid.h"
#include "toolkit/tabbed_notebook.h"

#include <QApplication>
#include <QDir>

#include <functional>

namespace {

using Steps = std::function<void(WindowDriver &)>;

const QString RendersDir = QStringLiteral(ANTENNA_RENDERS_DIR);

void clickTab(WindowDriver &d, int page)
{
    TTabbedNotebook *notebook = d.window->TabbedNotebook1;
    d.click(d.at(notebook, notebook->tabRect(page).center()));
}

void clickCell(WindowDriver &d, TStringGrid *grid, int c, int r,
               Qt::KeyboardModifiers modifiers = {})
{
    d.click(d.at(grid, grid->cellWidgetRect(c, r).center()), Qt::LeftButton, modifiers);
}

void clickStepper(WindowDriver &d, bool down)
{
    const QWidget *stepper = d.window->SpinButton1;
    d.click(d.at(stepper, QPoint(stepper->width() / 2, down ? stepper->height() - 4 : 4)));
}

// Pixels that differ, white on black, and where they lie.
QImage differences(const QImage &a, const QImage &b, QRect &bounds, int &count)
{
    QImage map(a.size(), QImage::Format_RGB32);
    map.fill(Qt::black);
    bounds = QRect();
    count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                map.setPixel(x, y, qRgb(255, 255, 255));
                bounds |= QRect(x, y, 1, 1);
                ++count;
            }
    return map;
}

} // namespace

class TestRenders : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowLooksAsCommitted_data();
    void windowLooksAsCommitted();
};

void TestRenders::initTestCase()
{
    // A steady text cursor: a blinking one would be on or off depending on when the render falls.
    QApplication::setCursorFlashTime(0);
}

void TestRenders::windowLooksAsCommitted_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::newRow("start") << Steps([](WindowDriver &) {});
    QTest::newRow("page-3-ramka") << Steps([](WindowDriver &d) { clickTab(d, 0); });
    QTest::newRow("page-2-ramka") << Steps([](WindowDriver &d) { clickTab(d, 1); });
    QTest::newRow("page-volnovoy-kanal") << Steps([](WindowDriver &d) { clickTab(d, 2); });
    QTest::newRow("page-z-antenna") << Steps([](WindowDriver &d) { clickTab(d, 3); });
    // From the first page round to the last by key: the channel page with the notebook focused.
    QTest::newRow("notebook-focused") << Steps([](WindowDriver &d) {
        clickTab(d, 0);
        d.key(Qt::Key_Left);
    });
    QTest::newRow("marks") << Steps([](WindowDriver &d) {
        VOvadi &w = *d.window;
        clickCell(d, w.StringGrid1, 3, 1);
        clickCell(d, w.StringGrid1, 12, 1);
        clickCell(d, w.StringGrid2, 1, 1);
        clickCell(d, w.StringGrid2, 10, 5);
        clickCell(d, w.StringGrid2, 4, 3);
        // The range selection reaches over marked and unmarked cells.
        clickCell(d, w.StringGrid2, 7, 4, Qt::ShiftModifier);
    });
    QTest::newRow("marks-by-keys-and-a-mean-taken") << Steps([](WindowDriver &d) {
        VOvadi &w = *d.window;
        clickCell(d, w.StringGrid1, 1, 1);
        for (int i = 0; i < 3; ++i)
            d.key(Qt::Key_Right);
        d.doubleClick(d.at(w.Label10));
    });
    QTest::newRow("steps") << Steps([](WindowDriver &d) {
        for (int i = 0; i < 3; ++i)
            clickStepper(d, true);
        clickStepper(d, false);
    });
    QTest::newRow("steps-on-yagi-page") << Steps([](WindowDriver &d) {
        clickTab(d, 2);
        for (int i = 0; i < 20; ++i)
            clickStepper(d, false);
    });
    QTest::newRow("box-focused") << Steps([](WindowDriver &d) {
        d.key(Qt::Key_Tab);
        d.key(Qt::Key_Tab);
    });
}

void TestRenders::windowLooksAsCommitted()
{
    QFETCH(Steps, steps);
    WindowDriver d;
    QVERIFY(d.open());
    steps(d);
    const QImage render = d.window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString name = QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".png");
    const QString committed = QDir(RendersDir).filePath(name);

    if (qEnvironmentVariableIntValue("ANTENNA_WRITE_RENDERS")) {
        QVERIFY2(render.save(committed), qPrintable(committed));
        QSKIP(qPrintable(QStringLiteral("written: ") + committed));
    }

    const QImage expected = QImage(committed).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!expected.isNull(), qPrintable(QStringLiteral("cannot read ") + committed));
    QCOMPARE(render.size(), expected.size());
    QRect bounds;
    int count = 0;
    const QImage map = differences(render, expected, bounds, count);
    if (count == 0)
        return;
    const QString out = QDir::temp().filePath(QStringLiteral("antenna-renders"));
    QDir().mkpath(out);
    const QString shown = QDir(out).filePath(name);
    const QString diff = QDir(out).filePath(QStringLiteral("diff-") + name);
    render.save(shown);
    map.save(diff);
    QFAIL(qPrintable(QStringLiteral("%1 pixels differ from %2 within x %3-%4, y %5-%6; the render "
                                    "is %7, the differing pixels %8")
                         .arg(count)
                         .arg(committed)
                         .arg(bounds.left())
                         .arg(bounds.right())
                         .arg(bounds.top())
                         .arg(bounds.bottom())
                         .arg(shown, diff)));
}

QTEST_MAIN(TestRenders)
#include "test_renders.moc"
