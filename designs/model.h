#pragma once
// Wire models of the program's antennas for the NEC-2 engine (nec2c), and the card deck that
// describes one model to it. Each design is built from the sizes the program itself shows
// (calc::elementSizes of the channel's wavelength, in whole millimetres), in the shape its drawing
// shows; the thin dipole and the square loop are the textbook cases the models are checked by.
//
// Axes, in metres: x runs along the boom towards the smallest element (the direction the drawings
// suggest the antenna looks in), y across it, z up. An antenna is in free space unless it is
// mounted at a height over average ground.

#include <array>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nec {

struct Point {
    double x = 0, y = 0, z = 0;
    bool operator==(const Point &) const = default;
};

// What a wire is to the source, which says how it is cut into segments (segment()).
enum class Role {
    Free,     // cut by the wavelength alone
    Source,   // the source's one segment, exactly the feed gap
    GapPiece, // one segment as long as the gap, beside the source, so that the source's
              // neighbours stay as long as it however fine the rest is cut
    Facing,   // cut into segments as long as the source's: the folded dipole's other conductor,
              // whose segments face the fed one's
};

struct Wire {
    Point a, b;
    int segments = 1;
    double diameter = 0; // m; 0: the model's wire
    Role role = Role::Free;
};

struct Model {
    std::vector<std::string> comments;
    std::vector<Wire> wires;
    int feedWire = 0;          // index into wires; its tag number is index + 1
    double diameter = 0;       // of every wire, m
    bool copper = true;        // false: a perfect conductor
    double frequency = 0;      // MHz: the frequency the model is built and segmented for
    std::vector<double> at{1}; // the multiples of frequency at which the full pattern is computed
    bool halfSphere = false;   // at each of them, the sphere's gains on one side of the boom alone
    double sweepStart = 0;     // MHz; sweepCount frequencies sweepStep apart, or none
    double sweepStep = 0;
    int sweepCount = 0;
    double feedGap = 0; // m: the length of the source's segment, as the source wire is built
    double spacing = 0; // m: the folded dipole's conductors apart, axis to axis; 0: none
    double height = 0;  // m of the boom above average ground; 0: free space
};

// The speed of light the engine itself uses, so that "a wavelength" here and there agree.
inline constexpr double LightSpeed = 299.792458; // m·MHz

// The length of the segment the source sits on, in wavelengths: the gap where the cable is
// connected, built as a wire of its own (segment() says why it keeps its length).
inline constexpr double FeedGap = 0.02;

// How an antenna is built and mounted beyond its sizes; a zero is what the models take by
// default (the program's wire for the band, the folded dipole's spacing channelFacts gives, a gap
// of FeedGap wavelengths, at least one and a half of the wire's diameters, no boom, no mast, free
// space).
struct Mounting {
    double wire = 0;    // diameter of the elements' conductor, m
    double spacing = 0; // between the folded dipole's conductors, axis to axis, m
    double gap = 0;     // the feed gap: the source's segment, m
    // A metal boom through the elements' middles is bonded to each where it passes through, and
    // the folded dipole hangs below it on insulators; an insulated one passes above them all; a
    // wooden one has the folded dipole where the metal one puts it, and no tube in the model.
    enum class Boom { None, Metal, Insulated, Wood } boom = Boom::None;
    double boomDiameter = 0.02; // m: a builder's boom tube
    // A vertical metal mast beside the antenna, in the plane of its back element: m from the
    // antenna's outermost point across the boom to the mast's axis. Square to the boom, on the
    // antenna's plane of symmetry, a vertical mast meets no field of its balanced currents.
    double mast = 0;
    double height = 0; // m of the boom (the centre of the two squares) above the ground
};

// The vertical mast's tube, m.
inline constexpr double MastDiameter = 0.025;

// The ground under a mounted antenna: average ground, relative permittivity 13 and conductivity
// 0.005 S/m, by NEC-2's Sommerfeld–Norton method (GN 2), which holds at any height, where the
// reflection-coefficient one fails within a few tenths of a wavelength of the ground.
inline constexpr double GroundPermittivity = 13;
inline constexpr double GroundConductivity = 0.005; // S/m

// Gives each wire its segments by its role: a free wire as many as segmentsPerWave per
// wavelength asks for, times factor (the check of convergence), at least one; the source and the
// gap pieces one each, and a facing wire segments as long as the source's, however fine the rest
// is cut: the reactance of a voltage source on one segment grows without bound as the segment
// shrinks (the gap's capacitance), so cutting it finer would measure the model of the source,
// not the antenna. A deck is cut for the highest frequency it is run at (its `at` ratios, its
// sweep): a free wire gets segmentsPerWave a wavelength of the model's own frequency, and at
// least CarriedShare of that a wavelength of the highest, so that a deck run far above its own
// channel is cut there nearly as finely as a deck built for that frequency, and one run within
// its own channel as for the channel.
void segment(Model &model, double segmentsPerWave, double factor = 1);

// The share of the segments a wavelength that a deck keeps at the highest frequency it is run at
// before it is cut finer for it: 35 of 40, which the top of the lowest channel's sweep, 6.75 MHz
// above its 49.75, keeps (40 × 49.75 / 56.5 = 35.2).
inline constexpr double CarriedShare = 0.875;

// A rule of NEC-2's thin-wire kernel that a model breaks: the wire (an index into wires; the
// deck's tag is one more) and the rule, in words with the figures that break it.
struct DeckFault {
    int wire = 0;
    std::string rule;
    std::string text() const;
};

// The first rule of the thin-wire kernel the segmented model breaks, or none: each segment's
// length against its radius and against the wavelengths of the deck's run, each wire's radius
// against the shortest of them, and at each junction the segments that meet there; wires touch
// only where their ends meet. The rules and their limits are given where they are checked.
std::optional<DeckFault> checkDeck(const Model &model);

// A deck that writeDeck refuses, as checkDeck says why.
struct DeckRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The NEC-2 card deck of the model: geometry, conductor, the voltage source, the full pattern at
// each of the model's `at` frequencies (a sphere in 5° steps and the horizontal plane in 1° steps,
// or with halfSphere the half sphere alone), then the forward and backward gains across the sweep.
// Over the ground, the pattern is the elevation, from the horizon up in 0.1° steps, forward and
// backward along the boom, and there is no sweep. After the model's own comments, what the deck
// was built with, one fact a comment card, "CM key value", lengths in m: wavelength (of the
// model's frequency), wire (the diameter of its elements' conductor), source (the length of the
// source's segment), spacing (of the folded dipole's conductors, where there is one) and
// highest_frequency (MHz, the highest frequency the deck is run at, which it is cut for). A model
// that checkDeck faults is refused (DeckRefused) before anything is written.
void writeDeck(const Model &model, std::ostream &out);

// The program's four designs.
struct Design {
    std::string_view key;     // file names
    std::string_view caption; // the page caption, as the program names the design
    int row;                  // the design's row of factors, as the program chooses it
};
const std::vector<Design> &designs();

// The wire the program's designs are built of at this frequency, m.
double wireDiameter(double frequency);

// What the model takes at a channel when nothing else is asked, m: the wavelength of its
// frequency, the program's wavelength (which the window's sizes are fractions of), the band's
// wire, the feed gap (the source's segment) and the folded dipole's spacing.
struct ChannelFacts {
    double wavelength, programWavelength, wire, gap, spacing;
};
ChannelFacts channelFacts(int position);

// The design at a channel position 1–58, with the program's sizes for that channel, unsegmented.
// A television channel is also swept across its 8 MHz, from 1.25 MHz below the frequency the
// program names (the vision carrier) to 6.75 MHz above it.
Model designModel(const Design &design, int position);
// The same with other sizes, in millimetres: what the design would do with other factors.
Model designModel(const Design &design, int position, const std::array<int, 5> &sizes);
// The same with sizes to fractions of a millimetre, as a builder's tolerance changes them, built
// and mounted as given. Throws std::invalid_argument for a mounting the design cannot take: a
// feed gap or a metal boom wider than the elements it is cut in or passes through among them.
Model designModel(const Design &design, int position, const std::array<double, 5> &sizes,
                  const Mounting &mounting = {});

// A straight wire along y, centre-fed, at the frequency whose wavelength is 1 m.
Model dipoleModel(double lengthWaves, double diameterWaves);

// A square loop in the y–z plane fed in the middle of its lower side, same frequency.
Model loopModel(double perimeterWaves, double diameterWaves);

// The same dipole fed at x = spacing, with a parasitic reflector, a rod along y at x = 0 behind
// it: forward (+x) is away from the reflector, as in the designs.
Model reflectorModel(double drivenWaves, double reflectorWaves, double spacingWaves,
                     double diameterWaves);

// A two-element quad as published models draw it: two square loops centred on the boom, the
// reflector at the back and the driven loop `spacing` in front of it, fed in the middle of its
// lower side; copper wire of the given diameter, sizes in metres, at `frequency` MHz.
Model centredQuadModel(double frequency, double diameter, double drivenSide, double reflectorSide,
                       double spacing);

} // namespace nec
