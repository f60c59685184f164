// Writes the NEC-2 card decks that the package designs/ runs through nec2c, and answers what the
// program itself would show, through its own code:
//
//     nec_decks designs DIR [FACTOR]
//         one deck per design and channel, DIR/<design>-<position>.nec, and DIR/index.tsv, which
//         names each deck's design, channel, frequency, sizes and wire
//     nec_decks deck DESIGN CHANNEL [LETTER=FACTOR ...] [--lean] [--at RATIO ...]
//                    [--segments FACTOR] [MOUNTING]
//         the deck of a design built for a channel (its name, "TV-ch 40", or its position 1–58)
//         with the program's sizes, each LETTER=FACTOR (wavelengths) replacing that letter's
//         factor first; its full pattern at each RATIO times the channel's frequency (default 1),
//         in one run, then, for a television channel, the sweep across the channel's 8 MHz;
//         --lean: at each RATIO the half sphere on one side of the boom alone, and no sweep;
//         --segments FACTOR: FACTOR times the segments of every wire but the source's segment
//         and the pieces beside and facing it, which keep the gap's length; MOUNTING below builds
//         it otherwise than the models do by default. Every deck is cut for the highest
//         frequency it is run at, and says in comment cards what it was built with
//         (nec::writeDeck)
//     nec_decks sizes DESIGN CHANNEL [LETTER=FACTOR ...]
//         the five sizes A–E the same design has, in mm (0: a letter the design does not use)
//     nec_decks factors DESIGN
//         the program's five factors of the design, in wavelengths
//     nec_decks channels
//         the channel table: position, name and frequency (MHz), one channel a line
//     nec_decks facts
//         the channel table with what the model takes at each channel when nothing else is asked:
//         position, name, frequency (MHz), then in m the wavelength, the program's wavelength
//         (of the window's sizes), the band's wire, the feed gap and the folded dipole's spacing
//     nec_decks pages
//         the designs in the order of the notebook's pages: DESIGN and the page's caption
//     nec_decks mean CHANNEL ...
//         the channels marked in the window's grids (by name, "TV-ch 21", or number, "21"): for
//         each grid with a mark, the channel that a double-click on its "Средний канал" makes
//         current, "metre\tTV-ch 07" and "decimetre\tTV-ch 40"
//     nec_decks variant DESIGN POSITION A B C D E [--lean] [MOUNTING]
//         the deck of a design at a channel position with other sizes (mm, fractions too) than
//         the program's; --lean as for deck
//     nec_decks dipole LENGTH DIAMETER [FACTOR]
//     nec_decks loop PERIMETER DIAMETER [FACTOR]
//     nec_decks reflector DRIVEN REFLECTOR SPACING DIAMETER
//         the deck of a thin dipole or square loop, or of a dipole with a reflector SPACING behind
//         it, to standard output, sizes in wavelengths
//     nec_decks quad MHZ DIAMETER DRIVEN REFLECTOR SPACING
//         the deck of a two-element quad with its loops centred on the boom, as published models
//         of one are drawn, to standard output: wire diameter, sides and spacing in mm
//
// MOUNTING, any of:
//     --height M          the boom M metres above average ground; the pattern is then the
//                         elevation forward and backward along the boom (0.1° steps), and
//                         there is no sweep
//     --wire MM           the elements' conductor, MM across (default: the band's wire)
//     --spacing MM        the folded dipole's conductors MM apart, axis to axis (yagi alone)
//     --gap MM            the feed gap, the source's segment, MM long (default 0.02 wavelengths,
//                         at least one and a half of the wire's diameters)
//     --boom metal        a metal boom tube along the boom, bonded to each element that passes
//                         through it, the folded dipole below it on insulators
//     --boom insulated    the same tube, the elements below it on insulators, touching it nowhere
//     --boom wood         a tube of wood or plastic, which the model leaves out, with the folded
//                         dipole below it as on a metal one
//     --boom-diameter MM  the boom's tube (default 20)
//     --mast MM           a vertical metal mast (25 mm tube) beside the antenna, in the plane of
//                         its back element, MM from its outermost point to the mast's axis, from
//                         its top to the ground, or in free space to two wavelengths below it
//
// FACTOR multiplies the number of segments as --segments does (2: the check that the results
// have converged).
// DESIGN is quad3, quad2, yagi or z-antenna. Output is tab-separated. Every number has its range
// (the Range constants below say which and why). Bad input, a number outside its range among it,
// gets one line on standard error and exit status 2; a file or folder that cannot be written, one
// line and exit status 1. Every deck passes the thin-wire kernel's rules (nec::checkDeck) before it
// is written: one that breaks them gets one line naming the wire and the rule, exit status 2 where
// what was asked beyond the program's own model makes it break them (the line says what to
// change), else exit status 1.

#include "calc/antenna.h"
#include "calc/channels.h"
#include "calc/recalculation.h"
#include "choice/marks.h"
#include "choice/stepping.h"
#include "designs/model.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// Enough for gains and impedances that doubling it changes by at most 0.1 dB and 4 % (see
// docs/designs.md).
constexpr double SegmentsPerWave = 40;

// Bad input: what is wrong with it, the one line for exit status 2.
// The same exit status as a size or mounting the model refuses (std::invalid_argument).
struct BadInput : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// A file or folder that cannot be written: the one line for exit status 1.
struct CannotWrite : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The arguments after the subcommand's name.
using Args = std::vector<std::string_view>;

// The range of a number given: more than `least` (or least itself too, where leastToo) and at
// most `most`, in `unit`. No infinity nor NaN lies in one.
struct Range {
    double least;
    bool leastToo;
    double most;
    std::string_view unit;
};

// Sizes in wavelengths, as a letter's factor (LETTER=FACTOR) and the textbook antennas' sizes:
// the designs' factors are all under one, ten wavelengths is beyond any element of theirs, and
// the sizes in whole millimetres (at most ten times the lowest channel's 6 m) stay far within an
// int.
constexpr Range Wavelengths{0, false, 10, "wavelengths"};
// A textbook antenna's wire, in wavelengths: however thin, the thin-wire kernel holds; half a
// wavelength across is no wire.
constexpr Range ThinWire{0, false, 0.5, "wavelengths"};
// Times the segments (FACTOR, --segments): a quarter leaves 10 a wavelength, the fewest that
// follow the current; ten is beyond any check of convergence (twice, four times), and nec2c's
// matrix grows as the square of the segments.
constexpr Range SegmentFactor{0.25, true, 10, ""};
// Multiples of the channel's frequency (--at RATIO): the deck is cut for the highest of them
// (nec::segment), so ten times its frequency takes nearly nine times the segments and a matrix
// eighty times larger, beyond what a run on a neighbouring band needs; at a tenth each element is
// a few hundredths of a wavelength, its feed all reactance.
constexpr Range Ratio{0.1, true, 10, "times the channel's frequency"};
// The boom's height over the ground (--height): no mast or tower a receiving antenna is put on
// is a kilometre tall.
constexpr Range Height{0, false, 1000, "m"};
// A conductor's diameter (--wire, --boom-diameter, a quad's DIAMETER): however thin, the
// thin-wire kernel holds; a tube 100 mm across, a quarter of the highest television channel's
// wavelength, is part of no receiving antenna.
constexpr Range Tube{0, false, 100, "mm"};
// Other lengths (--spacing, --gap, --mast, a quad's sides): a hundred metres, over sixteen
// wavelengths of the lowest channel, is beyond any part of these antennas or a mast beside one.
constexpr Range Length{0, false, 100000, "mm"};
// The same for variant's sizes A–E, 0 for a letter the design does not use.
constexpr Range Size{0, true, 100000, "mm"};
// A quad's frequency (quad MHZ): from 1 MHz, where its loops are 75 m a side, to 100 GHz.
constexpr Range Frequency{1, true, 100000, "MHz"};

std::string shortest(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The number the argument `name` gives as text, within its range; anything else is bad input,
// named with its range.
double number(std::string_view text, std::string_view name, const Range &range)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && std::isfinite(value)
        && (range.leastToo ? value >= range.least : value > range.least) && value <= range.most)
        return value;
    throw BadInput(std::string(name) + " must be " + (range.leastToo ? "at least " : "more than ")
                   + shortest(range.least) + " and at most " + shortest(range.most)
                   + (range.unit.empty() ? "" : " " + std::string(range.unit)) + ", not \""
                   + std::string(text) + "\"");
}

bool integer(std::string_view text, int &value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// What a deck was asked with beyond the program's own model: the arguments as given, and the
// program's own model of the same design and channel (none where every size is the caller's).
struct Asked {
    std::string given;
    std::optional<nec::Model> own;
};

bool passes(nec::Model model)
{
    nec::segment(model, SegmentsPerWave);
    return !nec::checkDeck(model);
}

// Cuts the model into SegmentsPerWave a wavelength, times factor, and writes its deck to standard
// output; lean: the half sphere on one side of the boom alone, and no sweep. A deck that the
// thin-wire kernel's rules refuse is the caller's to change (bad input) where the program's own
// model passes them and the caller asked for more; else it is the program's fault
// (nec::DeckRefused).
void printDeck(nec::Model model, double factor, bool lean, const Asked &asked)
{
    if (lean) {
        model.halfSphere = true;
        model.sweepCount = 0;
    }
    nec::segment(model, SegmentsPerWave, factor);
    try {
        nec::writeDeck(model, std::cout);
    } catch (const nec::DeckRefused &refused) {
        if (asked.given.empty() || (asked.own && !passes(*asked.own)))
            throw;
        throw BadInput(std::string(refused.what())
                       + ", beyond the thin-wire kernel's limits: " + "change " + asked.given);
    }
}

int totalSegments(const nec::Model &model)
{
    int n = 0;
    for (const nec::Wire &w : model.wires)
        n += w.segments;
    return n;
}

void writeDesigns(const Args &args)
{
    const double factor = args.size() > 1 ? number(args[1], "FACTOR", SegmentFactor) : 1;
    const double segmentsPerWave = factor * SegmentsPerWave;
    const std::filesystem::path dir(args[0]);
    if (std::error_code error; !std::filesystem::create_directories(dir, error) && error)
        throw CannotWrite("cannot make the folder " + dir.string() + ": " + error.message());
    const std::filesystem::path indexPath = dir / "index.tsv";
    std::ofstream index(indexPath);
    if (!index)
        throw CannotWrite("cannot write " + indexPath.string());
    index << "deck\tdesign\tcaption\tposition\tchannel\tfrequency\tA\tB\tC\tD\tE\tdiameter"
             "\tsegments\tsegments_per_wave\tsweep\n";
    for (const nec::Design &design : nec::designs()) {
        for (int position = 1; position <= calc::ChannelCount; ++position) {
            nec::Model model = nec::designModel(design, position);
            nec::segment(model, SegmentsPerWave, factor);
            const std::string deck =
                std::string(design.key) + "-" + std::to_string(position) + ".nec";
            if (const std::optional<nec::DeckFault> fault = nec::checkDeck(model))
                throw nec::DeckRefused(deck + ": " + fault->text());
            std::ofstream out(dir / deck);
            nec::writeDeck(model, out);
            out.close();
            if (!out)
                throw CannotWrite("cannot write " + (dir / deck).string());
            const auto mm = calc::elementSizes(calc::waveLength(model.frequency), design.row);
            index << deck << '\t' << design.key << '\t' << design.caption << '\t' << position
                  << '\t' << calc::channelName(position) << '\t' << model.frequency;
            for (int size : mm)
                index << '\t' << size;
            index << '\t' << model.diameter * 1000 << '\t' << totalSegments(model) << '\t'
                  << segmentsPerWave << '\t' << model.sweepCount << '\n';
        }
    }
    index.close();
    if (!index)
        throw CannotWrite("cannot write " + indexPath.string());
}

const nec::Design &findDesign(std::string_view key)
{
    for (const nec::Design &d : nec::designs())
        if (d.key == key)
            return d;
    throw BadInput("unknown design \"" + std::string(key) + "\" (quad3, quad2, yagi, z-antenna)");
}

// A channel by the name the window shows or by its position 1–58.
int channelPosition(std::string_view text)
{
    for (int p = 1; p <= calc::ChannelCount; ++p)
        if (calc::channelName(p) == text)
            return p;
    int position = 0;
    if (integer(text, position) && position >= 1 && position <= calc::ChannelCount)
        return position;
    throw BadInput("unknown channel \"" + std::string(text)
                   + "\": a name as the window shows it (\"TV-ch 40\") or a position 1–58");
}

// The mounting options that take a number: the field of nec::Mounting each sets, its range, and
// how many of the range's unit make the field's metre.
struct MountingNumber {
    std::string_view option;
    double nec::Mounting::*field;
    const Range *range;
    double perMetre;
};
constexpr MountingNumber MountingNumbers[] = {
    {"--height", &nec::Mounting::height, &Height, 1},
    {"--wire", &nec::Mounting::wire, &Tube, 1000},
    {"--spacing", &nec::Mounting::spacing, &Length, 1000},
    {"--gap", &nec::Mounting::gap, &Length, 1000},
    {"--boom-diameter", &nec::Mounting::boomDiameter, &Tube, 1000},
    {"--mast", &nec::Mounting::mast, &Length, 1000},
};

// Reads the mounting option at args[i] and its value into mounting, moving i past them; false
// where args[i] is none.
bool readMounting(const Args &args, std::size_t &i, nec::Mounting &mounting)
{
    const std::string_view option = args[i];
    const auto numeric = std::find_if(std::begin(MountingNumbers), std::end(MountingNumbers),
                                      [&](const MountingNumber &m) { return m.option == option; });
    if (numeric == std::end(MountingNumbers) && option != "--boom")
        return false;
    if (i + 1 >= args.size())
        throw BadInput(std::string(option) + " needs a value");
    const std::string_view value = args[++i];
    if (numeric != std::end(MountingNumbers))
        mounting.*numeric->field = number(value, option, *numeric->range) / numeric->perMetre;
    else if (value == "metal")
        mounting.boom = nec::Mounting::Boom::Metal;
    else if (value == "insulated")
        mounting.boom = nec::Mounting::Boom::Insulated;
    else if (value == "wood")
        mounting.boom = nec::Mounting::Boom::Wood;
    else
        throw BadInput("--boom is metal, insulated or wood, not \"" + std::string(value) + "\"");
    return true;
}

// A design built for a channel: DESIGN CHANNEL [LETTER=FACTOR ...] [--lean] [--at RATIO ...]
// [--segments FACTOR] [MOUNTING].
struct Built {
    const nec::Design *design = nullptr;
    int position = 0;
    calc::Factors factors{};
    std::vector<double> at;
    bool lean = false;
    double segments = 1;
    nec::Mounting mounting;
    std::string given; // the arguments after DESIGN CHANNEL that change the model or its run

    calc::Sizes sizes() const
    {
        return calc::elementSizes(calc::waveLength(calc::channelFrequency(position)), factors);
    }
};

// Reads args into a Built: with options, those of deck, else LETTER=FACTOR alone.
Built readBuilt(const Args &args, bool options)
{
    Built built;
    built.design = &findDesign(args[0]);
    built.position = channelPosition(args[1]);
    built.factors = calc::rowFactors(built.design->row);
    // Ratios follow an --at up to the next option, at least one.
    bool atRatios = false, ratioGiven = false;
    auto endRatios = [&] {
        if (atRatios && !ratioGiven)
            throw BadInput("--at needs at least one ratio");
        atRatios = false;
    };
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (options && arg.starts_with("--"))
            endRatios();
        if (options && arg == "--at") {
            atRatios = true;
            ratioGiven = false;
            continue;
        }
        if (options && arg == "--lean") {
            built.lean = true;
            continue;
        }
        if (options && arg == "--segments") {
            if (i + 1 >= args.size())
                throw BadInput("--segments needs a factor");
            built.segments = number(args[++i], "--segments", SegmentFactor);
            continue;
        }
        if (options && readMounting(args, i, built.mounting))
            continue;
        if (atRatios) {
            built.at.push_back(number(arg, "--at RATIO", Ratio));
            ratioGiven = true;
            continue;
        }
        const std::size_t letter =
            arg.size() >= 2 && arg[1] == '=' ? std::string_view("ABCDE").find(arg[0]) : arg.npos;
        if (letter == arg.npos) {
            if (options && arg.starts_with("--"))
                throw BadInput("unknown option \"" + std::string(arg) + "\"");
            if (options && args[i - 1] == "--lean")
                throw BadInput("--lean takes no value: \"" + std::string(arg)
                               + "\" after it is no LETTER=FACTOR, and ratios go after --at");
            throw BadInput("\"" + std::string(arg)
                           + "\" is no LETTER=FACTOR (a letter A–E, a factor in wavelengths)"
                           + (options ? " nor an option" : ""));
        }
        const double factor =
            number(arg.substr(2), std::string(arg.substr(0, 2)) + "FACTOR", Wavelengths);
        if (built.factors[letter] == 0)
            throw BadInput(std::string(built.design->key) + " does not use the letter "
                           + std::string(arg.substr(0, 1)));
        built.factors[letter] = factor;
    }
    endRatios();
    for (std::size_t i = 2; i < args.size(); ++i)
        if (args[i] != "--lean")
            built.given += (built.given.empty() ? "" : " ") + std::string(args[i]);
    return built;
}

void writeBuiltDeck(const Args &args)
{
    const Built built = readBuilt(args, true);
    const calc::Sizes mm = built.sizes();
    std::array<double, calc::SizeCount> sizes{};
    std::copy(mm.begin(), mm.end(), sizes.begin());
    nec::Model model = nec::designModel(*built.design, built.position, sizes, built.mounting);
    if (!built.at.empty())
        model.at = built.at;
    printDeck(model, built.segments, built.lean,
              {built.given, nec::designModel(*built.design, built.position)});
}

void writeVariant(const Args &args)
{
    const nec::Design &design = findDesign(args[0]);
    int position = 0;
    if (!integer(args[1], position) || position < 1 || position > calc::ChannelCount)
        throw BadInput("unknown position \"" + std::string(args[1]) + "\": a channel's, 1–58");
    // To fractions of a millimetre: 2 % of a size of a few millimetres, as a builder's tolerance
    // changes it.
    std::array<double, calc::SizeCount> sizes{};
    for (int i = 0; i < calc::SizeCount; ++i)
        sizes[i] = number(args[2 + i], std::string(1, "ABCDE"[i]), Size);
    nec::Mounting mounting;
    bool lean = false;
    std::string given = "the sizes";
    for (std::size_t i = 2 + calc::SizeCount; i < args.size(); ++i) {
        if (args[i] == "--lean")
            lean = true;
        else if (!readMounting(args, i, mounting))
            throw BadInput("\"" + std::string(args[i]) + "\" is no mounting option");
        else
            given += " or " + std::string(args[i - 1]) + " " + std::string(args[i]);
    }
    printDeck(nec::designModel(design, position, sizes, mounting), 1, lean,
              {given, nec::designModel(design, position)});
}

void writeQuad(const Args &args)
{
    const double mhz = number(args[0], "MHZ", Frequency);
    const double diameter = number(args[1], "DIAMETER", Tube);
    const double driven = number(args[2], "DRIVEN", Length);
    const double reflector = number(args[3], "REFLECTOR", Length);
    const double spacing = number(args[4], "SPACING", Length);
    printDeck(nec::centredQuadModel(mhz, diameter / 1000, driven / 1000, reflector / 1000,
                                    spacing / 1000),
              1, false, {"the sizes", std::nullopt});
}

void writeReflector(const Args &args)
{
    const double driven = number(args[0], "DRIVEN", Wavelengths);
    const double reflector = number(args[1], "REFLECTOR", Wavelengths);
    const double spacing = number(args[2], "SPACING", Wavelengths);
    const double diameter = number(args[3], "DIAMETER", ThinWire);
    printDeck(nec::reflectorModel(driven, reflector, spacing, diameter), 1, false,
              {"the sizes", std::nullopt});
}

// dipole LENGTH DIAMETER [FACTOR], loop PERIMETER DIAMETER [FACTOR].
template <nec::Model (*build)(double, double)>
void writeTextbook(const Args &args, std::string_view sizeName)
{
    const double size = number(args[0], sizeName, Wavelengths);
    const double diameter = number(args[1], "DIAMETER", ThinWire);
    const double factor = args.size() > 2 ? number(args[2], "FACTOR", SegmentFactor) : 1;
    printDeck(build(size, diameter), factor, false, {"the sizes or FACTOR", std::nullopt});
}

void writeDipole(const Args &args) { writeTextbook<nec::dipoleModel>(args, "LENGTH"); }

void writeLoop(const Args &args) { writeTextbook<nec::loopModel>(args, "PERIMETER"); }

void printSizes(const Args &args)
{
    const calc::Sizes sizes = readBuilt(args, false).sizes();
    for (int i = 0; i < calc::SizeCount; ++i)
        std::cout << (i ? "\t" : "") << sizes[i];
    std::cout << '\n';
}

void printFactors(const Args &args)
{
    const calc::Factors factors = calc::rowFactors(findDesign(args[0]).row);
    for (int i = 0; i < calc::SizeCount; ++i)
        std::cout << (i ? "\t" : "") << factors[i];
    std::cout << '\n';
}

void printPages(const Args &)
{
    for (const nec::Design &d : nec::designs())
        std::cout << d.key << '\t' << d.caption << '\n';
}

void printFacts(const Args &)
{
    for (int p = 1; p <= calc::ChannelCount; ++p) {
        const nec::ChannelFacts f = nec::channelFacts(p);
        std::cout << p << '\t' << calc::channelName(p) << '\t' << calc::channelFrequency(p);
        for (double value : {f.wavelength, f.programWavelength, f.wire, f.gap, f.spacing})
            std::cout << '\t' << std::setprecision(9) << value;
        std::cout << '\n';
    }
}

void printChannels(const Args &)
{
    for (int p = 1; p <= calc::ChannelCount; ++p)
        std::cout << p << '\t' << calc::channelName(p) << '\t' << calc::channelFrequency(p) << '\n';
}

// The window's two grids of channel marks, as it lays them out: the metre band in columns 1–12 of
// the upper grid's one row, the decimetre band in columns 1–10 of the lower grid's rows 1–5; a
// cell's channel is the one choice/ gives it. Each starts with every cell unmarked.
struct Grids {
    static constexpr int VhfColumns = 12, UhfColumns = 10, UhfRows = 5;
    std::string vhf[VhfColumns + 1];
    std::string uhf[UhfColumns + 1][UhfRows + 1];
    choice::BandMarks VhfMarks, UhfMarks;

    Grids()
    {
        for (std::string &cell : vhf)
            cell = choice::Unmarked;
        for (auto &column : uhf)
            for (std::string &cell : column)
                cell = choice::Unmarked;
    }

    // Marks the channel's cell as a click on it does, unless it is marked already; false where
    // neither grid has a cell for the channel.
    bool mark(int channel)
    {
        for (int c = 1; c <= VhfColumns; ++c)
            if (choice::vhfChannelOfCell(c) == channel) {
                vhf[c] = VhfMarks.mark(vhf[c], channel);
                return true;
            }
        for (int c = 1; c <= UhfColumns; ++c)
            for (int r = 1; r <= UhfRows; ++r)
                if (choice::uhfChannelOfCell(c, r) == channel) {
                    uhf[c][r] = UhfMarks.mark(uhf[c][r], channel);
                    return true;
                }
        return false;
    }

    static std::string range()
    {
        return "the metre grid holds " + std::to_string(choice::vhfChannelOfCell(1)) + "–"
               + std::to_string(choice::vhfChannelOfCell(VhfColumns)) + ", the decimetre grid "
               + std::to_string(choice::uhfChannelOfCell(1, 1)) + "–"
               + std::to_string(choice::uhfChannelOfCell(UhfColumns, UhfRows));
    }
};

// The channel a double-click on a mean label makes current: the window's handler hands the
// position to the channel box as text, and the recalculation names what it shows.
std::string currentAfterDoubleClick(int position)
{
    return calc::recalculate(choice::positionText(position), calc::ChannelsPageCaption, 0)
        .ChannelName;
}

void printMeans(const Args &args)
{
    Grids grids;
    constexpr std::string_view Prefix = "TV-ch ";
    for (const std::string_view arg : args) {
        std::string_view digits = arg.starts_with(Prefix) ? arg.substr(Prefix.size()) : arg;
        int channel = -1;
        if (digits.empty() || digits.size() > 3 || !integer(digits, channel) || channel < 0) {
            for (int p = 1; p <= calc::ChannelCount; ++p)
                if (calc::channelName(p) == arg)
                    throw BadInput(std::string(arg)
                                   + " cannot be marked: the grids hold television channels "
                                     "alone");
            throw BadInput("unknown channel \"" + std::string(arg)
                           + "\": a television channel as \"TV-ch 21\" or \"21\"");
        }
        if (!grids.mark(channel))
            throw BadInput(std::string(arg) + " cannot be marked: " + Grids::range());
    }
    if (grids.VhfMarks.count() > 0)
        std::cout << "metre\t" << currentAfterDoubleClick(grids.VhfMarks.mean()) << '\n';
    if (grids.UhfMarks.count() > 0)
        std::cout << "decimetre\t"
                  << currentAfterDoubleClick(choice::uhfMeanPosition(grids.UhfMarks.mean()))
                  << '\n';
}

// A subcommand: its name, the arguments it takes as its usage shows them and how many (most: -1
// for no limit), and what it does.
struct Subcommand {
    std::string_view name, usage;
    int least, most;
    void (*run)(const Args &);
};

constexpr int Any = -1;
constexpr Subcommand Subcommands[] = {
    {"designs", "DIR [FACTOR]", 1, 2, writeDesigns},
    {"deck",
     "DESIGN CHANNEL [LETTER=FACTOR ...] [--lean] [--at RATIO ...] [--segments FACTOR] "
     "[MOUNTING]",
     2, Any, writeBuiltDeck},
    {"sizes", "DESIGN CHANNEL [LETTER=FACTOR ...]", 2, Any, printSizes},
    {"factors", "DESIGN", 1, 1, printFactors},
    {"channels", "", 0, 0, printChannels},
    {"facts", "", 0, 0, printFacts},
    {"pages", "", 0, 0, printPages},
    {"mean", "CHANNEL ...", 1, Any, printMeans},
    {"variant", "DESIGN POSITION A B C D E [--lean] [MOUNTING]", 7, Any, writeVariant},
    {"dipole", "LENGTH DIAMETER [FACTOR]", 2, 3, writeDipole},
    {"loop", "PERIMETER DIAMETER [FACTOR]", 2, 3, writeLoop},
    {"reflector", "DRIVEN REFLECTOR SPACING DIAMETER", 4, 4, writeReflector},
    {"quad", "MHZ DIAMETER DRIVEN REFLECTOR SPACING", 5, 5, writeQuad},
};

std::string usageLine(const Subcommand &command)
{
    return "nec_decks " + std::string(command.name)
           + (command.usage.empty() ? "" : " " + std::string(command.usage));
}

// Every subcommand's usage, for a subcommand that is none of them.
int usage()
{
    const char *lead = "usage: ";
    for (const Subcommand &command : Subcommands) {
        std::cerr << lead << usageLine(command) << '\n';
        lead = "       ";
    }
    std::cerr << "MOUNTING: --height M --wire MM --spacing MM --gap MM\n"
                 "          --boom metal|insulated|wood --boom-diameter MM --mast MM\n";
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string_view name = argc > 1 ? argv[1] : "";
    const auto command = std::find_if(std::begin(Subcommands), std::end(Subcommands),
                                      [&](const Subcommand &c) { return c.name == name; });
    if (command == std::end(Subcommands))
        return usage();
    const Args args(argv + 2, argv + argc);
    const int count = argc - 2;
    if (count < command->least || (command->most != Any && count > command->most)) {
        std::cerr << "usage: " << usageLine(*command) << '\n';
        return 2;
    }
    try {
        command->run(args);
        // What standard output holds is written before the exit status says it is.
        if (!std::cout.flush())
            throw CannotWrite("cannot write standard output");
        return 0;
    } catch (const std::invalid_argument &e) {
        // Bad input, or a mounting or size the design cannot take, as its model says.
        std::cerr << "nec_decks: " << e.what() << '\n';
        return 2;
    } catch (const nec::DeckRefused &e) {
        // A deck of the program's own that breaks the thin-wire kernel's rules: its fault.
        std::cerr << "nec_decks: the deck breaks the thin-wire kernel's rules: " << e.what()
                  << '\n';
        return 1;
    } catch (const CannotWrite &e) {
        std::cerr << "nec_decks: " << e.what() << '\n';
        return 1;
    }
}
