// The edit box, the label, the picture and the form's anchoring on their own, outside the
// program's window.

#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/image.h"
#include "toolkit/label.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestControls : public QObject {
    Q_OBJECT

private slots:
    void editRaisesOnChangeOnlyForADifferentText();
    void editSelectsAllWhenReachedByKeyboard();
    void labelTakesItsClicks();
    void imageShowsTheLastPictureGiven();
    void anchoredToTheBottomAlone_data();
    void anchoredToTheBottomAlone();
};

void TestControls::editRaisesOnChangeOnlyForADifferentText()
{
    TEdit edit;
    edit.setText(QStringLiteral("01"));
    edit.hide();
    QString seenInside;
    QSignalSpy spy(&edit, &TEdit::OnChange);
    connect(&edit, &TEdit::OnChange, &edit, [&] { seenInside = edit.text(); });
    edit.setText(QStringLiteral("01"));
    QCOMPARE(spy.size(), 0);
    edit.setText(QStringLiteral("1")); // "1" differs from "01"
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).value<QObject *>(), &edit);
    QCOMPARE(seenInside, QStringLiteral("1")); // raised inside the assignment, while hidden
}

void TestControls::editSelectsAllWhenReachedByKeyboard()
{
    QWidget window;
    auto *first = new TEdit(&window);
    auto *second = new TEdit(&window);
    second->move(0, 30);
    first->setText(QStringLiteral("abc"));
    second->setText(QStringLiteral("def"));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    first->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(first, Qt::Key_Tab);
    QCOMPARE(second->selectedText(), QStringLiteral("def"));
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(first->hasFocus());
    QCOMPARE(first->selectedText(), QString());
    // Hidden while focused, the box hands the focus to its window rather than to the next box.
    first->hide();
    QCOMPARE(QApplication::focusWidget(), &window);
}

void TestControls::labelTakesItsClicks()
{
    TForm form;
    form.setClientSize(100, 50);
    auto *label = new TLabel(&form);
    label->setGeometry(10, 10, 40, 16);
    label->setText(QStringLiteral("Канал"));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QSignalSpy formClicks(&form, &TForm::OnClick);
    QSignalSpy doubleClicks(label, &TLabel::OnDblClick);
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, QPoint(20, 15));
    QCOMPARE(formClicks.size(), 0);
    QTest::mouseDClick(form.windowHandle(), Qt::LeftButton, {}, QPoint(20, 15));
    QCOMPARE(doubleClicks.size(), 1);
    QTest::mouseDClick(form.windowHandle(), Qt::RightButton, {}, QPoint(20, 15));
    QCOMPARE(doubleClicks.size(), 1);
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, QPoint(80, 40));
    QCOMPARE(formClicks.size(), 1);
    // Right and middle clicks on the free area are no clicks; nor is a press released outside.
    QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, QPoint(80, 40));
    QTest::mousePress(form.windowHandle(), Qt::LeftButton, {}, QPoint(80, 40));
    QTest::mouseRelease(form.windowHandle(), Qt::LeftButton, {}, QPoint(180, 40));
    QCOMPARE(formClicks.size(), 1);
    // A new caption resizes an auto-sized label.
    label->setCaption(QStringLiteral("Средний канал - 40"));
    QCOMPARE(label->size(), label->sizeHint());
}

namespace {

QImage squares(QColor left, QColor right)
{
    QImage image(12, 8, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 6, 8, left);
    painter.fillRect(6, 0, 6, 8, right);
    return image;
}

} // namespace

// A picture given by its file is read when first shown or asked for; whichever was given last,
// file or image, is what shows, however often it changes before or after a paint.
void TestControls::imageShowsTheLastPictureGiven()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString bmp = dir.filePath(QStringLiteral("a.bmp"));
    const QString png = dir.filePath(QStringLiteral("b.png"));
    const QImage fromBmp = squares(Qt::red, Qt::blue);
    const QImage fromPng = squares(Qt::green, Qt::black);
    const QImage given = squares(Qt::yellow, Qt::white);
    QVERIFY(fromBmp.save(bmp));
    QVERIFY(fromPng.save(png));

    TImage image;
    image.resize(12, 8);
    image.setPictureFile(bmp);
    image.show();
    QVERIFY(QTest::qWaitForWindowExposed(&image));
    const auto shown = [&] { return image.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    QCOMPARE(shown(), fromBmp);
    QCOMPARE(image.picture().convertToFormat(QImage::Format_RGB32), fromBmp);

    image.setPicture(given);
    QCOMPARE(shown(), given);
    image.setPictureFile(png);
    QCOMPARE(image.picture().convertToFormat(QImage::Format_RGB32), fromPng);
    QCOMPARE(shown(), fromPng);
    // Replaced before it was ever read or painted.
    image.setPictureFile(bmp);
    image.setPicture(given);
    QCOMPARE(shown(), given);
    QCOMPARE(image.picture(), given);
}

void TestControls::anchoredToTheBottomAlone_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QPoint>("topLeft");
    QTest::newRow("as designed") << QSize(479, 298) << QPoint(169, 7);
    QTest::newRow("100 taller") << QSize(479, 398) << QPoint(169, 107);
    QTest::newRow("twice as wide") << QSize(958, 298) << QPoint(490, 7);
    QTest::newRow("narrower and lower") << QSize(400, 250) << QPoint(116, -41);
    QTest::newRow("one pixel wider") << QSize(480, 298) << QPoint(170, 7);
}

void TestControls::anchoredToTheBottomAlone()
{
    QFETCH(QSize, client);
    QFETCH(QPoint, topLeft);
    TForm form;
    form.setClientSize(479, 298);
    auto *notebook = new QWidget(&form);
    notebook->setGeometry(169, 7, 305, 290);
    auto *box = new QWidget(&form);
    box->setGeometry(8, 72, 153, 24);
    form.setAnchors(notebook, TForm::akBottom);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.resize(client);
    QTRY_COMPARE(form.size(), client);
    QCOMPARE(notebook->geometry(), QRect(topLeft, QSize(305, 290)));
    QCOMPARE(box->geometry(), QRect(8, 72, 153, 24));
}

QTEST_MAIN(TestControls)
#include "test_controls.moc"
