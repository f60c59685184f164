#include "designs/model.h"

#include "calc/antenna.h"
#include "calc/channels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>

namespace nec {

namespace {

double length(const Wire &w) { return std::hypot(w.b.x - w.a.x, w.b.y - w.a.y, w.b.z - w.a.z); }

double distance(Point p, Point q) { return std::hypot(p.x - q.x, p.y - q.y, p.z - q.z); }

Point along(Point a, Point b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// A message with numbers in it, as printf formats them.
template <typename... Values>
std::string format(const char *pattern, Values... values)
{
    // A pattern without values is no format: the hardened build refuses one passed as such.
    if constexpr (sizeof...(values) == 0)
        return pattern;
    char text[256];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

// A length in metres as messages give it, in mm.
std::string millimetres(double metres) { return format("%g", metres * 1000); }

// A fed side along y, in the plane x = at and at height z, from y = -h to h: the source's
// segment, exactly the model's feed gap, in its middle, a gap piece as long either side of it,
// and the rest of the side, cut by `rest`'s rule, beyond them.
void addFedSide(Model &model, double at, double z, double h, Role rest = Role::Free)
{
    const double g = model.feedGap;
    // Where the rest would be shorter than a gap piece (a wire thick for its side, whose gap is
    // widened with it), the gap pieces run to the side's ends.
    const double edge = h < 2.5 * g ? h : 1.5 * g;
    const double y[] = {-h, -edge, -0.5 * g, 0.5 * g, edge, h};
    const Role roles[] = {rest, Role::GapPiece, Role::Source, Role::GapPiece, rest};
    for (int i = 0; i < 5; ++i) {
        // A side exactly three gaps long has no rest (a wider gap the design refuses).
        if (y[i + 1] <= y[i])
            continue;
        if (roles[i] == Role::Source)
            model.feedWire = static_cast<int>(model.wires.size());
        model.wires.push_back({{at, y[i], z}, {at, y[i + 1], z}, 1, 0, roles[i]});
    }
}

// A square loop standing in the plane x = at, its top side at z = top: on the boom (0), as the
// quads' drawings hang their loops from the boom, or half a side above it for a loop centred on
// the boom. A fed loop has the source in the middle of its lower side, where the drawings leave
// a gap.
void addSquareLoop(Model &model, double at, double side, bool fed, double top = 0)
{
    const double h = side / 2, bottom = top - side;
    if (fed)
        addFedSide(model, at, bottom, h);
    else
        model.wires.push_back({{at, -h, bottom}, {at, h, bottom}});
    model.wires.push_back({{at, h, bottom}, {at, h, top}});
    model.wires.push_back({{at, h, top}, {at, -h, top}});
    model.wires.push_back({{at, -h, top}, {at, -h, bottom}});
}

void addRod(Model &model, double at, double rodLength)
{
    model.wires.push_back({{at, -rodLength / 2, 0}, {at, rodLength / 2, 0}});
}

// The folded dipole in a vertical plane, its unbroken conductor on the boom and the fed one
// `spacing` below it, as the drawing shows it. The unbroken conductor's segments face the fed
// one's: it is cut where the fed one is, its piece opposite the source and the gap pieces in the
// source's length. Where a metal boom is to be joined to its middle (whole), it stays one wire,
// and both conductors are cut in the source's length throughout.
void addFoldedDipole(Model &model, double at, double dipoleLength, double spacing, bool whole)
{
    const double h = dipoleLength / 2, g = model.feedGap;
    model.spacing = spacing;
    addFedSide(model, at, -spacing, h, whole ? Role::Facing : Role::Free);
    model.wires.push_back({{at, h, -spacing}, {at, h, 0}});
    if (whole) {
        model.wires.push_back({{at, h, 0}, {at, -h, 0}, 1, 0, Role::Facing});
    } else {
        model.wires.push_back({{at, h, 0}, {at, 1.5 * g, 0}});
        model.wires.push_back({{at, 1.5 * g, 0}, {at, -1.5 * g, 0}, 1, 0, Role::Facing});
        model.wires.push_back({{at, -1.5 * g, 0}, {at, -h, 0}});
    }
    model.wires.push_back({{at, -h, 0}, {at, -h, -spacing}});
}

// Two squares on a corner, one above the other, face-on in the plane x = 0, their outer corners
// where squares of this side put them. Where they meet, the wire's left and right halves turn
// the model's feed gap apart, and the gap carries the source.
void addTwoSquares(Model &model, double side)
{
    const double gap = model.feedGap;
    const double d = side / std::sqrt(2.0);
    const Point left{0, -gap / 2, 0}, right{0, gap / 2, 0};
    const Point upperLeft{0, -d, d}, top{0, 0, 2 * d}, upperRight{0, d, d};
    const Point lowerRight{0, d, -d}, bottom{0, 0, -2 * d}, lowerLeft{0, -d, -d};
    model.feedWire = static_cast<int>(model.wires.size());
    model.wires.push_back({left, right, 1, 0, Role::Source});
    // The four sides that meet the gap begin with a piece as long as the gap, so that the segments
    // next to the source stay as long as it when the rest is cut finer.
    auto along = [gap](Point from, Point to) {
        const double t = gap / std::hypot(to.x - from.x, to.y - from.y, to.z - from.z);
        if (t >= 1)
            throw std::invalid_argument("the feed gap (" + millimetres(gap)
                                        + " mm) is too wide for the squares: the piece as long "
                                          "as it beside it would run past their corners");
        return Point{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                     from.z + (to.z - from.z) * t};
    };
    const Point ru = along(right, upperRight), rl = along(right, lowerRight);
    const Point lu = along(left, upperLeft), ll = along(left, lowerLeft);
    for (const auto &[a, b] : {std::pair{right, ru},
                               {ru, upperRight},
                               {upperRight, top},
                               {top, upperLeft},
                               {upperLeft, lu},
                               {lu, left},
                               {left, ll},
                               {ll, lowerLeft},
                               {lowerLeft, bottom},
                               {bottom, lowerRight},
                               {lowerRight, rl},
                               {rl, right}}) {
        const bool piece = a == right || a == left || b == right || b == left;
        model.wires.push_back({a, b, 1, 0, piece ? Role::GapPiece : Role::Free});
    }
}

// The designs' names in file names, in the order of the notebook's pages (calc::Designs).
constexpr std::array<std::string_view, calc::Designs.size()> Keys = {"quad3", "quad2", "yagi",
                                                                     "z-antenna"};
constexpr int ThreeLoopsRow = calc::Designs[0].AntennaRow,
              TwoLoopsRow = calc::Designs[1].AntennaRow, YagiRow = calc::Designs[2].AntennaRow,
              TwoSquaresRow = calc::Designs[3].AntennaRow;

// The sizes and spacings the program does not give, as fractions of its wavelength.
constexpr double FoldedDipoleSpacing = 0.025;

// The least length of a segment, the source's too, in its wire's diameters: the thin-wire kernel
// wants a segment at least as long as that against its radius, and the two squares' halves, which
// meet across the gap, stay apart.
constexpr double LeastSegmentDiameters = 1.5;

constexpr double Copper = 5.8e7; // S/m

// An insulated boom's clearance: its axis this far above the elements, on their insulators,
// beyond half its own diameter; the same for the folded dipole below a metal boom.
constexpr double BoomClearance = 0.01;

// A metal boom's tube is a cage of this many thin wires along its surface, with a ring of wire
// round it wherever an element passes through: a solid wire as thick as the tube would have
// segments shorter than the thin-wire kernel holds, and the elements' segments inside it. Six
// put a wire of the cage where an element passes through either side of the tube, and make the
// rings' sides as long as the tube's radius.
constexpr int CageWires = 6;

// A cage wire's diameter on a tube of this diameter: the wire's circumference as wide as the gap
// between two of them, the rule by which a grid of wires stands for a surface.
double cageWire(double tubeDiameter)
{
    return 2 * std::sin(std::numbers::pi / CageWires) * tubeDiameter / 2 / std::numbers::pi;
}

// The wire from `from` to `to`, cut into pieces that grow threefold from `first` at the end
// (or ends) that meet the boom's cage, up to `most`, and one wire for the rest: at a junction the
// kernel wants segments alike in length, and the cage's are short. Each piece and the rest carry
// `diameter` (0: the model's wire).
void addGraded(Model &model, Point from, Point to, double diameter, double first, double most,
               bool gradeFrom, bool gradeTo)
{
    const double total = std::hypot(to.x - from.x, to.y - from.y, to.z - from.z);
    std::vector<double> steps;
    for (double piece = first; piece < most; piece *= 3)
        steps.push_back(piece);
    const int ends = int(gradeFrom) + int(gradeTo);
    auto graded = [&] {
        double sum = 0;
        for (double piece : steps)
            sum += piece;
        return ends * sum;
    };
    // What is left between the graded ends is at least as long as their longest piece.
    while (!steps.empty() && total - graded() < steps.back())
        steps.pop_back();
    std::vector<double> cuts{0};
    if (gradeFrom)
        for (double piece : steps)
            cuts.push_back(cuts.back() + piece);
    std::vector<double> back;
    if (gradeTo)
        for (auto piece = steps.rbegin(); piece != steps.rend(); ++piece)
            back.push_back(*piece);
    double atEnd = total;
    for (double piece : back)
        atEnd -= piece;
    cuts.push_back(atEnd);
    for (double piece : back)
        cuts.push_back(cuts.back() + piece);
    for (std::size_t i = 1; i < cuts.size(); ++i)
        model.wires.push_back({along(from, to, cuts[i - 1] / total),
                               along(from, to, std::min(cuts[i] / total, 1.0)), 1, diameter});
}

// A metal boom along x through the elements that cross it (a wire across it, in the plane of the
// boom, z = 0), each bonded to the tube where it passes through: the element stops at the tube's
// surface, either side, on a corner of the ring round the tube there, and the cage's wires run
// from ring to ring. The piece of element inside the tube carries nothing a tube would let out,
// and is left out. The first piece of each element keeps its place in the list.
void addMetalBoom(Model &model, double boomDiameter)
{
    const double r = boomDiameter / 2, wire = cageWire(boomDiameter);
    const double side = 2 * r * std::sin(std::numbers::pi / CageWires);
    const double wave = LightSpeed / model.frequency;
    // The pieces graded from the cage grow to the segments the models are cut into by default.
    const double most = wave / 40;
    std::vector<double> joints;
    const std::size_t count = model.wires.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Wire w = model.wires[i];
        if (w.a.z != 0 || w.b.z != 0 || w.a.x != w.b.x || !(w.a.y * w.b.y < 0))
            continue;
        if (r >= std::min(std::abs(w.a.y), std::abs(w.b.y)))
            throw std::invalid_argument("the boom's tube (" + millimetres(boomDiameter)
                                        + " mm) is as wide as an element it passes through ("
                                        + millimetres(length(w)) + " mm)");
        const double y = std::copysign(r, w.b.y);
        // The element's first piece, where the wire was, and its pieces towards the tube.
        const std::size_t first = model.wires.size();
        addGraded(model, w.a, {w.a.x, -y, 0}, w.diameter, side, most, false, true);
        model.wires[i] = model.wires[first];
        model.wires.erase(model.wires.begin() + static_cast<std::ptrdiff_t>(first));
        addGraded(model, {w.a.x, y, 0}, w.b, w.diameter, side, most, true, false);
        joints.push_back(w.a.x);
    }
    std::sort(joints.begin(), joints.end());
    auto corner = [&](double x, int k) {
        const double angle = 2 * std::numbers::pi * k / CageWires;
        return Point{x, r * std::cos(angle), r * std::sin(angle)};
    };
    for (std::size_t j = 0; j < joints.size(); ++j)
        for (int k = 0; k < CageWires; ++k) {
            model.wires.push_back({corner(joints[j], k), corner(joints[j], k + 1), 1, wire});
            if (j > 0)
                addGraded(model, corner(joints[j - 1], k), corner(joints[j], k), wire, side, most,
                          true, true);
        }
}

// hasBoom: the design has a boom; foldedDipole: its fed element is the folded dipole.
void mount(Model &model, const Mounting &m, bool hasBoom, bool foldedDipole)
{
    if (m.boom != Mounting::Boom::None) {
        if (!hasBoom)
            throw std::invalid_argument("the two squares have no boom: give a --mast instead");
        double back = 0, front = 0;
        for (const Wire &w : model.wires) {
            back = std::min({back, w.a.x, w.b.x});
            front = std::max({front, w.a.x, w.b.x});
        }
        if (m.boom == Mounting::Boom::Metal || m.boom == Mounting::Boom::Wood) {
            // The folded dipole, whose fed conductor could not be built a millimetre from the
            // tube, hangs below it on insulators: its unbroken conductor BoomClearance from the
            // tube's surface, the fed one `spacing` further down.
            if (foldedDipole) {
                const double at = model.wires[model.feedWire].a.x,
                             down = m.boomDiameter / 2 + BoomClearance;
                for (Wire &w : model.wires)
                    if (w.a.x == at && w.b.x == at) {
                        w.a.z -= down;
                        w.b.z -= down;
                    }
            }
            if (m.boom == Mounting::Boom::Metal)
                addMetalBoom(model, m.boomDiameter);
        } else {
            const double z = m.boomDiameter / 2 + BoomClearance;
            model.wires.push_back({{back, 0, z}, {front, 0, z}, 1, m.boomDiameter});
        }
    }
    double top = 0, bottom = 0, side = 0;
    for (const Wire &w : model.wires) {
        top = std::max({top, w.a.z, w.b.z});
        bottom = std::min({bottom, w.a.z, w.b.z});
        side = std::max({side, std::abs(w.a.y), std::abs(w.b.y)});
    }
    if (m.height > 0 && bottom + m.height <= 0)
        throw std::invalid_argument(format("it reaches %.2f m below the height it is mounted at, "
                                           "%g m over the ground",
                                           -bottom, m.height));
    if (m.mast > 0) {
        // On the ground the mast stands on it; in free space it reaches two wavelengths below
        // the antenna, far enough for its lower end to matter little.
        const double foot = m.height > 0 ? -m.height : bottom - 2 * LightSpeed / model.frequency;
        const double y = -(side + m.mast);
        model.wires.push_back({{0, y, top}, {0, y, foot}, 1, MastDiameter});
    }
    if (m.height > 0) {
        for (Wire &w : model.wires) {
            w.a.z += m.height;
            w.b.z += m.height;
        }
        model.height = m.height;
        model.sweepCount = 0;
    }
}

} // namespace

namespace {

// The highest frequency a deck of the model is run at, MHz: its own, its `at` ratios' and its
// sweep's.
double highestFrequency(const Model &model)
{
    double highest = model.frequency;
    for (double ratio : model.at)
        highest = std::max(highest, ratio * model.frequency);
    if (model.sweepCount > 0)
        highest = std::max(highest, model.sweepStart + (model.sweepCount - 1) * model.sweepStep);
    return highest;
}

} // namespace

void segment(Model &model, double segmentsPerWave, double factor)
{
    const double wave = LightSpeed / model.frequency;
    const double perWave =
        std::max(segmentsPerWave,
                 CarriedShare * segmentsPerWave * highestFrequency(model) / model.frequency);
    const double source = length(model.wires[model.feedWire]);
    for (Wire &w : model.wires) {
        switch (w.role) {
        case Role::Free: {
            // factor times the segments, each wire's whole count, so that a check of
            // convergence cuts every free wire finer alike.
            int n = static_cast<int>(std::lround(factor * std::ceil(length(w) * perWave / wave)));
            // A mast's tube, and the model's own wire at the highest channels cut finer, is thick
            // for a segment: the thin-wire kernel wants segments of at least one and a half of
            // its diameters.
            const double thick = w.diameter > 0 ? w.diameter : model.diameter;
            // (A wire a whole number of such segments long is not cut one short by rounding.)
            const double held = length(w) / (LeastSegmentDiameters * thick);
            n = std::min(n, static_cast<int>(std::floor(held * (1 + 1e-12))));
            w.segments = std::max(1, n);
            break;
        }
        case Role::Source:
        case Role::GapPiece:
            w.segments = 1;
            break;
        case Role::Facing:
            w.segments = std::max(1, static_cast<int>(std::lround(length(w) / source)));
            break;
        }
    }
}

namespace {

// The limits of the thin-wire kernel that checkDeck holds every deck to, from NEC-2's own
// guidance for modelling wires.
//
// A segment's length against its radius: the kernel takes the current as a filament on the
// wire's axis and the field on its surface, which for the ordinary kernel holds to 1 % down to
// eight radii and for the extended one (the EK card every deck carries) down to two. Below two
// radii no kernel of NEC-2 holds, so that is refused everywhere. The stricter eight is not asked:
// the fed wire's segments are FeedGap long whatever the wire, and at the top channel of the
// decimetre band they are 7.7 of its radii, with the results converged to 2 % (docs/designs.md).
constexpr double LeastLengthPerRadius = 2;
// A segment's length against the wavelength: under about a tenth of it at the highest frequency
// the deck is run at, for the current to be followed; over a thousandth of it at the lowest, else
// the constant and cosine parts of a segment's current are too alike to be told apart.
constexpr double MostWaves = 0.1, LeastWaves = 0.001;
// A wire's radius against the wavelength: the kernel takes the current as the same all round
// the wire, which asks 2πa/λ ≪ 1; the terms it leaves out grow as (2πa/λ)², 6 % at a
// circumference of a quarter wavelength, which is refused.
constexpr double MostCircumferenceWaves = 0.25;
// At a junction, the segments that meet: the current's expansion is matched across the junction
// segment to segment, which holds where they are alike: at most five times as long and five
// times as thick as one another.
constexpr double MostJunctionRatio = 5;

// The least distance between two straight pieces of axis, p0–p1 and q0–q1.
double gapBetween(Point p0, Point p1, Point q0, Point q1)
{
    const Point u{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z}, v{q1.x - q0.x, q1.y - q0.y, q1.z - q0.z},
        w{p0.x - q0.x, p0.y - q0.y, p0.z - q0.z};
    auto dot = [](Point a, Point b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    const double a = dot(u, u), b = dot(u, v), c = dot(v, v), d = dot(u, w), e = dot(v, w);
    const double denominator = a * c - b * b;
    // The closest points for parameters s, t in [0, 1] of each piece: first on the lines, then
    // clamped to the pieces, each parameter re-solved for the other's clamped one.
    double s = denominator > 1e-12 * a * c ? std::clamp((b * e - c * d) / denominator, 0.0, 1.0)
                                           : 0.0;
    double t = c > 0 ? std::clamp((b * s + e) / c, 0.0, 1.0) : 0.0;
    s = a > 0 ? std::clamp((b * t - d) / a, 0.0, 1.0) : 0.0;
    return distance(along(p0, p1, s), along(q0, q1, t));
}

// The distance from a point to a piece of axis a–b.
double gapTo(Point p, Point a, Point b) { return gapBetween(p, p, a, b); }

struct Piece {
    Point a, b;
    double radius;
    int wire;
    bool startsWire, endsWire;
};

} // namespace

std::string DeckFault::text() const { return "wire " + std::to_string(wire + 1) + ": " + rule; }

std::optional<DeckFault> checkDeck(const Model &model)
{
    // The run's frequencies: each full pattern's, and the sweep's where the deck has one.
    double low = model.frequency * *std::min_element(model.at.begin(), model.at.end());
    double high = model.frequency * *std::max_element(model.at.begin(), model.at.end());
    if (model.sweepCount > 0 && model.height == 0) {
        low = std::min(low, model.sweepStart);
        high = std::max(high, model.sweepStart + (model.sweepCount - 1) * model.sweepStep);
    }
    const double shortest = LightSpeed / high, longest = LightSpeed / low;
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < model.wires.size(); ++i) {
        const Wire &w = model.wires[i];
        const int tag = static_cast<int>(i);
        const double radius = (w.diameter > 0 ? w.diameter : model.diameter) / 2;
        const double piece = length(w) / std::max(w.segments, 1);
        if (w.segments < 1 || !(piece > 0))
            return DeckFault{tag, "it has no segment, or no length"};
        if (piece < LeastLengthPerRadius * radius)
            return DeckFault{tag, format("its segments, %.3g mm, are shorter than twice its "
                                         "radius, %.3g mm",
                                         piece * 1000, radius * 1000)};
        if (piece > MostWaves * shortest)
            return DeckFault{tag, format("its segments, %.3g mm, are longer than a tenth of the "
                                         "wavelength at %.6g MHz, the run's highest frequency",
                                         piece * 1000, high)};
        if (piece < LeastWaves * longest)
            return DeckFault{tag, format("its segments, %.3g mm, are shorter than a thousandth of "
                                         "the wavelength at %.6g MHz, the run's lowest frequency",
                                         piece * 1000, low)};
        if (2 * std::numbers::pi * radius > MostCircumferenceWaves * shortest)
            return DeckFault{tag, format("its radius, %.3g mm, is thick for the thin-wire kernel: "
                                         "its circumference is over a quarter of the wavelength at "
                                         "%.6g MHz",
                                         radius * 1000, high)};
        for (int k = 0; k < w.segments; ++k)
            pieces.push_back({along(w.a, w.b, double(k) / w.segments),
                              along(w.a, w.b, double(k + 1) / w.segments), radius, tag, k == 0,
                              k == w.segments - 1});
    }
    // Ends closer than a thousandth of the shorter segment are one point, as NEC-2 joins them.
    auto same = [](Point p, Point q, const Piece &s, const Piece &t) {
        return distance(p, q) < 1e-3 * std::min(distance(s.a, s.b), distance(t.a, t.b));
    };
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece &s = pieces[i];
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            const Piece &t = pieces[j];
            if (s.wire == t.wire)
                continue;
            // Where the two segments' wire ends meet: a junction.
            std::optional<Point> joint;
            for (const auto &[p, pEnd] : {std::pair{s.a, s.startsWire}, {s.b, s.endsWire}})
                for (const auto &[q, qEnd] : {std::pair{t.a, t.startsWire}, {t.b, t.endsWire}})
                    if (pEnd && qEnd && same(p, q, s, t))
                        joint = p;
            const double ls = distance(s.a, s.b), lt = distance(t.a, t.b);
            if (joint) {
                if (std::max(ls, lt) > MostJunctionRatio * std::min(ls, lt))
                    return DeckFault{s.wire, format("its segment at its junction with wire %d is "
                                                    "%.3g times as long as that wire's there, "
                                                    "over %g",
                                                    t.wire + 1, std::max(ls / lt, lt / ls),
                                                    MostJunctionRatio)};
                if (std::max(s.radius, t.radius) > MostJunctionRatio * std::min(s.radius, t.radius))
                    return DeckFault{s.wire,
                                     format("it is %.3g times as thick as wire %d at their "
                                            "junction, over %g",
                                            std::max(s.radius / t.radius, t.radius / s.radius),
                                            t.wire + 1, MostJunctionRatio)};
                // Joined at a sharp angle, one segment's middle, where its field is matched, lies
                // within the other wire.
                if (gapTo(along(s.a, s.b, 0.5), t.a, t.b) < t.radius
                    || gapTo(along(t.a, t.b, 0.5), s.a, s.b) < s.radius)
                    return DeckFault{s.wire, format("it meets wire %d at so sharp an angle that "
                                                    "one's segment there has its middle inside the "
                                                    "other",
                                                    t.wire + 1)};
                continue;
            }
            if (gapBetween(s.a, s.b, t.a, t.b) < s.radius + t.radius)
                return DeckFault{s.wire, format("it touches or passes through wire %d where no "
                                                "end of either meets the other's: wires join at "
                                                "their ends alone",
                                                t.wire + 1)};
        }
    }
    return std::nullopt;
}

void writeDeck(const Model &model, std::ostream &out)
{
    if (const std::optional<DeckFault> fault = checkDeck(model))
        throw DeckRefused(fault->text());
    char line[256];
    auto card = [&](const char *format, auto... values) {
        // A card without values is written as it stands: no format string without arguments,
        // which the package's hardened build refuses.
        if constexpr (sizeof...(values) == 0) {
            out << format << '\n';
        } else {
            std::snprintf(line, sizeof line, format, values...);
            out << line << '\n';
        }
    };
    for (const std::string &c : model.comments)
        out << "CM " << c << '\n';
    const Wire &source = model.wires[model.feedWire];
    card("CM wavelength %.9g", LightSpeed / model.frequency);
    card("CM wire %.9g", model.diameter);
    card("CM source %.9g", length(source) / source.segments);
    if (model.spacing > 0)
        card("CM spacing %.9g", model.spacing);
    card("CM highest_frequency %.9g", highestFrequency(model));
    out << "CE\n";
    const double radius = model.diameter / 2;
    for (std::size_t i = 0; i < model.wires.size(); ++i) {
        const Wire &w = model.wires[i];
        card("GW %zu %d %.9g %.9g %.9g %.9g %.9g %.9g %.9g", i + 1, w.segments, w.a.x, w.a.y, w.a.z,
             w.b.x, w.b.y, w.b.z, w.diameter > 0 ? w.diameter / 2 : radius);
    }
    const bool ground = model.height > 0;
    // A mast stands on the ground: the flag lets a wire end on it.
    card(ground ? "GE 1" : "GE 0");
    if (ground)
        card("GN 2 0 0 0 %g %g", GroundPermittivity, GroundConductivity);
    // The extended thin-wire kernel: the wires of the highest bands are thick for their segments.
    card("EK 0");
    if (model.copper)
        card("LD 5 0 0 0 %.6g", Copper);
    // No PT card to leave the currents out of the output, though only the feed, the power budget
    // and the patterns are read: a modeller that opens the deck (xnec2c) refuses the card.
    card("EX 0 %d %d 0 1 0", model.feedWire + 1, (model.wires[model.feedWire].segments + 1) / 2);
    for (double ratio : model.at) {
        card("FR 0 1 0 0 %.9g 0", model.frequency * ratio);
        // Over the ground: the elevation towards the transmitter and away from it, from the
        // zenith down to the horizon, in steps fine enough for the lowest lobe of an antenna
        // 30 wavelengths up, where a distant transmitter is.
        if (ground) {
            card("RP 0 901 2 1000 0 0 0.1 180");
            continue;
        }
        // Every design is its own mirror image across the upright plane through its boom, so the
        // half of the sphere on one side (azimuth 0 to 180°) holds its largest gain, and forward
        // and back.
        if (model.halfSphere) {
            card("RP 0 37 37 1000 0 0 5 5");
            continue;
        }
        card("RP 0 37 72 1000 0 0 5 5");
        card("RP 0 1 360 1000 90 0 0 1");
    }
    if (model.sweepCount > 0 && !ground) {
        card("FR 0 %d 0 0 %.9g %.9g", model.sweepCount, model.sweepStart, model.sweepStep);
        card("RP 0 1 2 1000 90 0 0 180");
    }
    card("EN");
}

const std::vector<Design> &designs()
{
    static const std::vector<Design> all = [] {
        std::vector<Design> d;
        for (std::size_t page = 0; page < Keys.size(); ++page)
            d.push_back({Keys[page], calc::Designs[page].Caption, calc::Designs[page].AntennaRow});
        return d;
    }();
    return all;
}

double wireDiameter(double frequency)
{
    if (frequency < 300)
        return 0.006; // metre band: tube that holds a loop of up to two metres a side
    if (frequency < 1000)
        return 0.002;
    if (frequency < 3000)
        return 0.001;
    return 0.0005; // elements of one or two centimetres
}

ChannelFacts channelFacts(int position)
{
    const double frequency = calc::channelFrequency(position), wire = wireDiameter(frequency);
    return {LightSpeed / frequency, calc::waveLength(frequency), wire,
            std::max(FeedGap * LightSpeed / frequency, LeastSegmentDiameters * wire),
            FoldedDipoleSpacing * calc::waveLength(frequency)};
}

Model designModel(const Design &design, int position)
{
    return designModel(design, position,
                       calc::elementSizes(calc::waveLength(calc::channelFrequency(position)),
                                          design.row));
}

Model designModel(const Design &design, int position, const std::array<int, 5> &mm)
{
    std::array<double, 5> sizes{};
    std::copy(mm.begin(), mm.end(), sizes.begin());
    return designModel(design, position, sizes);
}

Model designModel(const Design &design, int position, const std::array<double, 5> &mm,
                  const Mounting &mounting)
{
    Model model;
    model.frequency = calc::channelFrequency(position);
    const double wave = calc::waveLength(model.frequency);
    const double A = mm[0] / 1000.0, B = mm[1] / 1000.0, C = mm[2] / 1000.0, D = mm[3] / 1000.0,
                 E = mm[4] / 1000.0;
    model.diameter = mounting.wire > 0 ? mounting.wire : wireDiameter(model.frequency);
    double gap = mounting.gap > 0 ? mounting.gap : FeedGap * LightSpeed / model.frequency;
    // Unless a gap is asked, the source's segment is at least LeastSegmentDiameters of the wire,
    // widening with the wire from where it reaches that, so that the model moves smoothly with the
    // wire; the two squares' halves, which meet across it, would be closed by a tube as thick.
    if (mounting.gap == 0)
        gap = std::max(gap, LeastSegmentDiameters * model.diameter);
    model.feedGap = gap;
    const double spacing = mounting.spacing > 0 ? mounting.spacing : FoldedDipoleSpacing * wave;
    if (mounting.spacing > 0 && design.row != YagiRow)
        throw std::invalid_argument("only the folded dipole of yagi has a spacing");
    if (design.row == YagiRow && spacing <= model.diameter)
        throw std::invalid_argument(format("the folded dipole's two conductors, %.1f mm apart "
                                           "axis to axis, would touch in wire %g mm across",
                                           spacing * 1000, model.diameter * 1000));
    if (gap <= model.diameter && design.row == TwoSquaresRow)
        throw std::invalid_argument(format("the feed gap, %.1f mm, is no wider than the wire, "
                                           "%g mm across",
                                           gap * 1000, model.diameter * 1000));
    const std::string name(calc::channelName(position));
    char title[128];
    std::snprintf(title, sizeof title, "%s %s %g MHz", std::string(design.caption).c_str(),
                  name.c_str(), model.frequency);
    model.comments = {title};
    switch (design.row) {
    case ThreeLoopsRow: // three loops: C the reflector at the back, B fed, A in front
        addSquareLoop(model, 0, C, false);
        addSquareLoop(model, E, B, true);
        addSquareLoop(model, E + D, A, false);
        break;
    case TwoLoopsRow:
        addSquareLoop(model, 0, C, false);
        addSquareLoop(model, E, B, true);
        break;
    case YagiRow:
        addRod(model, 0, C);
        addFoldedDipole(model, E, B, spacing, mounting.boom == Mounting::Boom::Metal);
        addRod(model, E + D, A);
        break;
    case TwoSquaresRow:
        addTwoSquares(model, A);
        break;
    default:
        throw std::logic_error("unknown row of factors");
    }
    // The source's segment and a piece of wire as long as it either side of it: the fed side
    // must hold three gaps, else its one or two segments are no gap cut in it. (The two squares
    // are built with their pieces beside the gap, and refuse one too wide themselves.)
    if (design.row != TwoSquaresRow && 3 * gap > B)
        throw std::invalid_argument("the feed gap (" + millimetres(gap)
                                    + " mm) must be at most a third of the side it is cut in ("
                                    + millimetres(B) + " mm)");
    if (name.starts_with("TV-ch ")) {
        model.sweepStart = model.frequency - 1.25;
        model.sweepStep = 2;
        model.sweepCount = 5;
    }
    mount(model, mounting, design.row != TwoSquaresRow, design.row == YagiRow);
    return model;
}

namespace {

// A textbook antenna: a perfect conductor at the frequency whose wavelength is 1 m.
Model textbookModel(double diameterWaves, std::string comment)
{
    Model model;
    model.frequency = LightSpeed;
    model.diameter = diameterWaves;
    model.feedGap = std::max(FeedGap, LeastSegmentDiameters * diameterWaves);
    model.copper = false;
    model.comments = {std::move(comment)};
    return model;
}

} // namespace

Model dipoleModel(double lengthWaves, double diameterWaves)
{
    Model model =
        textbookModel(diameterWaves, "dipole " + std::to_string(lengthWaves) + " wavelengths");
    addFedSide(model, 0, 0, lengthWaves / 2);
    return model;
}

Model loopModel(double perimeterWaves, double diameterWaves)
{
    Model model = textbookModel(diameterWaves, "square loop " + std::to_string(perimeterWaves)
                                                   + " wavelengths around");
    addSquareLoop(model, 0, perimeterWaves / 4, true);
    return model;
}

Model reflectorModel(double drivenWaves, double reflectorWaves, double spacingWaves,
                     double diameterWaves)
{
    Model model = textbookModel(diameterWaves, "dipole " + std::to_string(drivenWaves)
                                                   + " wavelengths, reflector "
                                                   + std::to_string(reflectorWaves) + " behind it");
    addRod(model, 0, reflectorWaves);
    addFedSide(model, spacingWaves, 0, drivenWaves / 2);
    return model;
}

Model centredQuadModel(double frequency, double diameter, double drivenSide, double reflectorSide,
                       double spacing)
{
    Model model;
    model.frequency = frequency;
    model.diameter = diameter;
    model.feedGap = std::max(FeedGap * LightSpeed / frequency, LeastSegmentDiameters * diameter);
    char title[160];
    std::snprintf(title, sizeof title,
                  "two-element quad %g MHz: driven loop %g m, reflector %g m a side, %g m apart",
                  frequency, drivenSide, reflectorSide, spacing);
    model.comments = {title};
    addSquareLoop(model, 0, reflectorSide, false, reflectorSide / 2);
    addSquareLoop(model, spacing, drivenSide, true, drivenSide / 2);
    return model;
}

} // namespace nec
