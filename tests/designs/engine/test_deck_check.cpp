// The deck check (nec::checkDeck) on a small made-up model: a clean one passes, and each rule of
// the thin-wire kernel broken once is refused, naming the wire that breaks it; writeDeck refuses
// such a model before it writes a card.

#include "designs/model.h"

#include <QTest>

#include <cmath>
#include <functional>
#include <sstream>

namespace {

// At this frequency a wavelength is 1 m. Wire 1 (index 0) along y to the origin, wire 2 up from
// it, joined at the origin, and wire 3 apart, parallel to wire 1; 25 mm segments, 1 mm radius.
nec::Model clean()
{
    nec::Model model;
    model.frequency = nec::LightSpeed;
    model.diameter = 0.002;
    model.wires = {{{0, -0.25, 0}, {0, 0, 0}, 10},
                   {{0, 0, 0}, {0, 0, 0.25}, 10},
                   {{0.1, -0.25, 0}, {0.1, 0, 0}, 10}};
    return model;
}

} // namespace

class TestDeckCheck : public QObject {
    Q_OBJECT

private slots:
    void aCleanModelPasses();
    void eachRuleBrokenIsRefused_data();
    void eachRuleBrokenIsRefused();
    void theWriterRefusesBeforeItWrites();
};

void TestDeckCheck::aCleanModelPasses()
{
    const std::optional<nec::DeckFault> fault = nec::checkDeck(clean());
    QVERIFY2(!fault, fault ? fault->text().c_str() : "");
}

void TestDeckCheck::eachRuleBrokenIsRefused_data()
{
    QTest::addColumn<std::function<void(nec::Model &)>>("change");
    QTest::addColumn<int>("wire");
    QTest::addColumn<QString>("rule");
    using Change = std::function<void(nec::Model &)>;
    // 200 segments of 1.25 mm on a wire of 1 mm radius.
    QTest::newRow("a segment shorter than twice its radius")
        << Change([](nec::Model &m) { m.wires[2].segments = 200; }) << 2
        << "shorter than twice its radius";
    // Run also at five times the frequency, where a tenth of the wavelength is 20 mm: the run's
    // highest frequency, not the one the model was cut for.
    QTest::newRow("a segment long for the run's highest frequency") << Change([](nec::Model &m) {
        m.at = {1, 5};
    }) << 0 << "longer than a tenth";
    // 0.5 mm segments of a hair-thin wire, under the 1 mm thousandth of the wavelength.
    QTest::newRow("a segment under a thousandth of the wavelength") << Change([](nec::Model &m) {
        m.wires[2].diameter = 1e-6;
        m.wires[2].segments = 500;
    }) << 2 << "shorter than a thousandth";
    // A 45 mm radius: a circumference of 283 mm, over a quarter of the 1 m wavelength; its three
    // 93 mm segments are over twice the radius and under a tenth of the wavelength.
    QTest::newRow("a wire thick for the wavelength") << Change([](nec::Model &m) {
        m.wires[2] = {{0.5, -0.28, 0}, {0.5, 0, 0}, 3, 0.09};
    }) << 2 << "thick for the thin-wire kernel";
    // Wire 2's 62.5 mm segments meeting wire 1's 10 mm ones at the origin: 6.25 times as long.
    QTest::newRow("segments unlike in length at a junction") << Change([](nec::Model &m) {
        m.wires[0].segments = 25;
        m.wires[1].segments = 4;
    }) << 0 << "times as long";
    QTest::newRow("wires unlike in radius at a junction")
        << Change([](nec::Model &m) { m.wires[1].diameter = 0.012; }) << 0 << "times as thick";
    // Wire 2 folded back along wire 1 at 0.065 rad: its first segment's middle 0.8 mm from wire
    // 1's axis, inside its 1 mm radius, while the segments beside the junction's stay 1.6 mm
    // apart, clear of both radii (1.25 mm).
    QTest::newRow("a junction at so sharp an angle") << Change([](nec::Model &m) {
        m.wires[1] = {{0, 0, 0}, {0, -0.25 * std::cos(0.065), 0.25 * std::sin(0.065)}, 10, 0.0005};
    }) << 0 << "sharp an angle";
    // Wire 3 ends on wire 1 at its fifth segment's end, not at an end of wire 1.
    QTest::newRow("a wire ending on another away from its ends") << Change([](nec::Model &m) {
        m.wires[2] = {{0, -0.125, 0}, {0.1, -0.125, 0}, 4};
    }) << 0 << "touches or passes through wire 3";
    QTest::newRow("a wire passing through another") << Change([](nec::Model &m) {
        m.wires[2] = {{-0.05, -0.11, 0}, {0.05, -0.11, 0}, 4};
    }) << 0 << "touches or passes through wire 3";
}

void TestDeckCheck::eachRuleBrokenIsRefused()
{
    QFETCH(std::function<void(nec::Model &)>, change);
    QFETCH(int, wire);
    QFETCH(QString, rule);
    nec::Model model = clean();
    change(model);
    const std::optional<nec::DeckFault> fault = nec::checkDeck(model);
    QVERIFY2(fault, "the model passed");
    const QString text = QString::fromStdString(fault->text());
    QVERIFY2(text.contains(rule), qPrintable(text));
    QCOMPARE(fault->wire, wire);
}

void TestDeckCheck::theWriterRefusesBeforeItWrites()
{
    nec::Model model = clean();
    model.wires[2].segments = 200;
    std::ostringstream out;
    QVERIFY_THROWS_EXCEPTION(nec::DeckRefused, nec::writeDeck(model, out));
    QCOMPARE(out.str(), std::string());
    out.str("");
    nec::writeDeck(clean(), out);
    QVERIFY(out.str().find("GW 3 10") != std::string::npos);
}

QTEST_GUILESS_MAIN(TestDeckCheck)
#include "test_deck_check.moc"
