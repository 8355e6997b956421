#include "nearest_colour.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

namespace huewright {
namespace {

using Triple = std::array<double, 3>;

// Ottosson's two matrices: linear sRGB to the cone responses (every entry positive, so
// each response grows with each channel), and the cube roots of those to Oklab.
// clang-format off
constexpr std::array<Triple, 3> kToCones{{
    {0.4122214708, 0.5363325363, 0.0514459929},
    {0.2119034982, 0.6806995451, 0.1073969566},
    {0.0883024619, 0.2817188376, 0.6299787005},
}};
constexpr std::array<Triple, 3> kToOklab{{
    {0.2104542553, 0.7936177850, -0.0040720468},
    {1.9779984951, -2.4285922050, 0.4505937099},
    {0.0259040371, 0.7827717662, -0.8086757660},
}};
// clang-format on

// Room for rounding in the bounds on a box: the bounds' own arithmetic and that of
// OklabOf differ by a few units in the last place, some 1e-16; this is ten million
// times more, and still far below the smallest distance between two colours.
constexpr double kSlack = 1e-9;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Cube roots of the cone responses from 0 to 1 in steps of 1/kRootSteps, for bounds on
// the roots of a box's corners: the root of a response lies between those of the steps
// below and above it. Looser than the roots themselves (most near black), and far
// quicker.
constexpr int kRootSteps = 4096;

const std::array<double, kRootSteps + 1> &RootSteps()
{
    static const std::array<double, kRootSteps + 1> steps = [] {
        std::array<double, kRootSteps + 1> roots{};
        for (std::size_t i = 0; i < roots.size(); ++i)
            roots[i] = std::cbrt(static_cast<double>(i) / kRootSteps);
        return roots;
    }();
    return steps;
}

// The step at or below a response, or above it; a response times kRootSteps, a power
// of two, is exact.
std::size_t StepBelow(double response)
{
    return static_cast<std::size_t>(std::clamp(std::floor(response * kRootSteps), 0.0, double{kRootSteps}));
}
std::size_t StepAbove(double response)
{
    return static_cast<std::size_t>(std::clamp(std::ceil(response * kRootSteps), 0.0, double{kRootSteps}));
}

// The cone responses to a colour given as linear light.
Triple ConeResponses(const Triple &linear)
{
    Triple responses{};
    for (std::size_t row = 0; row < responses.size(); ++row)
        responses[row] = kToCones[row][0] * linear[0] + kToCones[row][1] * linear[1] + kToCones[row][2] * linear[2];
    return responses;
}

// Their cube roots.
Triple ConeRoots(const Triple &linear)
{
    Triple roots = ConeResponses(linear);
    for (double &root : roots)
        root = std::cbrt(root);
    return roots;
}

Triple LinearOf(Rgb colour) { return {LinearLight(colour.red), LinearLight(colour.green), LinearLight(colour.blue)}; }

double Wrapped(double angle)
{
    while (angle > std::numbers::pi)
        angle -= 2 * std::numbers::pi;
    while (angle <= -std::numbers::pi)
        angle += 2 * std::numbers::pi;
    return angle;
}

bool IsGrey(Rgb colour) { return colour.red == colour.green && colour.green == colour.blue; }

// The colours red lo..hi, green lo..hi, blue lo..hi, and the least squared distance
// any of them may have from the chosen colour.
struct Box {
    std::array<std::uint8_t, 3> lo;
    std::array<std::uint8_t, 3> hi;
    double bound = 0;
};

int Span(const Box &box) { return box.hi[0] - box.lo[0] + box.hi[1] - box.lo[1] + box.hi[2] - box.lo[2]; }

// The order of the walk: nearer first, and of two as near, the smaller box, so that the
// walk reaches single colours soon where many boxes may hold the chosen one.
bool FartherThan(const Box &first, const Box &second)
{
    return first.bound > second.bound || (first.bound == second.bound && Span(first) > Span(second));
}

Rgb ColourAt(const std::array<std::uint8_t, 3> &channels) { return {channels[0], channels[1], channels[2]}; }

// RelativeLuminance, the same sum of the same decoded values, for channels known to lie
// in range: the walk asks for it most often.
const std::array<double, 256> &LinearValues()
{
    static const std::array<double, 256> values = [] {
        std::array<double, 256> table{};
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = LinearLight(static_cast<int>(i));
        return table;
    }();
    return values;
}

double QuickLuminance(const std::array<std::uint8_t, 3> &channels)
{
    const auto &linear = LinearValues();
    return 0.2126 * linear[channels[0]] + 0.7152 * linear[channels[1]] + 0.0722 * linear[channels[2]];
}

// The box of cube roots lo..hi and what the Oklab matrix makes of it: a slanted box
// (a parallelepiped) with its centre and three edges, one for each root.
struct SlantedBox {
    SlantedBox(const Triple &lo, const Triple &hi)
    {
        for (std::size_t row = 0; row < 3; ++row) {
            centre_[row] = 0;
            for (std::size_t column = 0; column < 3; ++column) {
                const double half = (hi[column] - lo[column]) / 2;
                centre_[row] += kToOklab[row][column] * (lo[column] + half);
                edges_[column][row] = kToOklab[row][column] * half;
            }
        }
    }

    // A lower bound of the squared distance of its points from the target: the larger of
    // the distance of the smallest upright box around it, and how far the slanted box
    // stays from the target along the line from the target to its centre.
    double LeastDistanceSquared(const Triple &target) const
    {
        double upright = 0;
        Triple towards{};
        double length = 0;
        for (std::size_t row = 0; row < 3; ++row) {
            const double reach = std::abs(edges_[0][row]) + std::abs(edges_[1][row]) + std::abs(edges_[2][row]);
            const double gap = std::max(0.0, std::abs(target[row] - centre_[row]) - reach - kSlack);
            upright += gap * gap;
            towards[row] = centre_[row] - target[row];
            length += towards[row] * towards[row];
        }
        length = std::sqrt(length);
        if (!(length > 0))
            return upright;
        double reach = 0;
        for (const Triple &edge : edges_)
            reach += std::abs(edge[0] * towards[0] + edge[1] * towards[1] + edge[2] * towards[2]);
        const double along = std::max(0.0, length - reach / length - kSlack);
        return std::max(upright, along * along);
    }

    // Whether the slanted box, seen along the lightness axis, meets the wedge of hues
    // between the two sides (unit vectors in the a-b plane, the wedge less than half a
    // turn wide). Both are convex, so they miss each other exactly when a
    // line along an edge of one keeps them apart.
    bool MayHoldHue(const std::array<std::array<double, 2>, 2> &sides) const
    {
        const std::array<double, 2> centre{centre_[1], centre_[2]};
        std::array<std::array<double, 2>, 5> axes{{
            {-edges_[0][2], edges_[0][1]},
            {-edges_[1][2], edges_[1][1]},
            {-edges_[2][2], edges_[2][1]},
            {-sides[0][1], sides[0][0]},
            {-sides[1][1], sides[1][0]},
        }};
        for (const auto &axis : axes) {
            double reach = 0;
            for (const Triple &edge : edges_)
                reach += std::abs(axis[0] * edge[1] + axis[1] * edge[2]);
            const double middle = axis[0] * centre[0] + axis[1] * centre[1];
            const double first = axis[0] * sides[0][0] + axis[1] * sides[0][1];
            const double second = axis[0] * sides[1][0] + axis[1] * sides[1][1];
            // The wedge along the axis: from its tip at 0 out along both sides.
            const bool upward = first > 0 || second > 0;
            const bool downward = first < 0 || second < 0;
            const double slack = kSlack * (std::abs(axis[0]) + std::abs(axis[1]));
            if (!upward && middle - reach > slack)
                return false;
            if (!downward && middle + reach < -slack)
                return false;
        }
        return true;
    }

private:
    Triple centre_{};
    std::array<Triple, 3> edges_{};  // in Oklab, half an edge each
};

// The luminances that meet one need: those up to darkest and those from lightest on.
// The ratio against the need's colour never falls as a luminance moves away from that
// colour's, so the passing luminances below it run from 0 up, those above it down
// from the top, and the two ends are found by halving the range of doubles between;
// Passes then answers as Meets does, for every luminance.
class PassingBand {
public:
    explicit PassingBand(const ContrastNeed &need)
    {
        const auto meets = [&need](double luminance) {
            return Meets(ContrastOfLuminances(luminance, need.luminance), need.criterion);
        };
        // Non-negative doubles are ordered as their bit patterns are.
        const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
        const auto value = [](std::uint64_t pattern) { return std::bit_cast<double>(pattern); };
        const auto lastTrue = [&](std::uint64_t good, std::uint64_t bad) {  // good passes, bad fails
            while (good + 1 != bad && good != bad + 1) {
                const std::uint64_t middle = good < bad ? good + (bad - good) / 2 : bad + (good - bad) / 2;
                (meets(value(middle)) ? good : bad) = middle;
            }
            return value(good);
        };
        const double own = std::max(0.0, need.luminance);
        if (meets(0.0))
            darkest_ = meets(own) ? kInfinity : lastTrue(bits(0.0), bits(own));
        constexpr double kTop = 2.0;  // above any luminance
        if (meets(kTop))
            lightest_ = meets(own) ? -kInfinity : lastTrue(bits(kTop), bits(own));
    }

    bool Passes(double luminance) const { return luminance <= darkest_ || luminance >= lightest_; }

private:
    double darkest_ = -kInfinity;
    double lightest_ = kInfinity;
};

// Best first through the boxes: the box that may hold the nearest colour is split
// next, and the walk ends when no box left may hold a colour nearer than the best
// passing one found.
class NearestWalk {
public:
    NearestWalk(Rgb chosen, std::span<const ContrastNeed> needs, const HueFamily *family)
        : target_(OklabOf(chosen)), family_(family)
    {
        if (family != nullptr && !family->neutral()) {
            const double halfWidth = kHueTolerance + kSlack;
            wedge_ = {{{std::cos(family->hue() - halfWidth), std::sin(family->hue() - halfWidth)},
                       {std::cos(family->hue() + halfWidth), std::sin(family->hue() + halfWidth)}}};
        }
        bands_.reserve(needs.size());
        for (const ContrastNeed &need : needs)
            bands_.emplace_back(need);
    }

    std::optional<Rgb> Run(Rgb chosen)
    {
        if ((family_ == nullptr || family_->Contains(chosen, target_)) && PassesEveryBand(chosen))
            return chosen;
        Consider({{{0, 0, 0}}, {{255, 255, 255}}, 0});
        while (!boxes_.empty() && boxes_.front().bound < bestDistance_) {
            std::pop_heap(boxes_.begin(), boxes_.end(), FartherThan);
            const Box box = boxes_.back();
            boxes_.pop_back();
            Split(box);
        }
        return best_;
    }

private:
    // Splits the box in two across each channel that spans more than one value.
    void Split(const Box &box)
    {
        std::array<std::array<std::array<std::uint8_t, 2>, 2>, 3> halves{};  // [channel][half] = {lo, hi}
        std::array<int, 3> counts{};
        for (std::size_t channel = 0; channel < 3; ++channel) {
            const std::uint8_t lo = box.lo[channel];
            const std::uint8_t hi = box.hi[channel];
            const auto middle = static_cast<std::uint8_t>((lo + hi) / 2);
            halves[channel] = {{{lo, lo == hi ? hi : middle}, {static_cast<std::uint8_t>(middle + 1), hi}}};
            counts[channel] = lo == hi ? 1 : 2;
        }
        for (std::size_t r = 0; r < static_cast<std::size_t>(counts[0]); ++r)
            for (std::size_t g = 0; g < static_cast<std::size_t>(counts[1]); ++g)
                for (std::size_t b = 0; b < static_cast<std::size_t>(counts[2]); ++b)
                    Consider({{halves[0][r][0], halves[1][g][0], halves[2][b][0]},
                              {halves[0][r][1], halves[1][g][1], halves[2][b][1]},
                              0});
    }

    // Sets the box aside, or keeps it for the walk with its bound; a single colour is
    // judged at once.
    void Consider(Box box)
    {
        if (!Tighten(box))
            return;
        if (box.lo == box.hi) {
            const Rgb colour = ColourAt(box.lo);
            const Oklab lab = OklabOf(colour);
            if ((family_ != nullptr && !family_->Contains(colour, lab)) || !PassesEveryBand(colour))
                return;
            const double distance = DistanceSquared(target_, lab);
            if (distance < bestDistance_) {
                bestDistance_ = distance;
                best_ = colour;
            }
            return;
        }
        const Rgb darkest = ColourAt(box.lo);
        const Rgb lightest = ColourAt(box.hi);
        if (family_ != nullptr && family_->neutral() &&
            *std::max_element(box.lo.begin(), box.lo.end()) > *std::min_element(box.hi.begin(), box.hi.end()))
            return;  // no grey in the box

        // Every cone response, and so its cube root, grows with every channel: the
        // box's roots lie between those of its darkest and its lightest corner, and
        // its Oklab colours in what the matrix makes of those.
        const Triple lowResponses = ConeResponses(LinearOf(darkest));
        const Triple highResponses = ConeResponses(LinearOf(lightest));
        const auto &steps = RootSteps();
        Triple lowRoots{};
        Triple highRoots{};
        for (std::size_t column = 0; column < 3; ++column) {
            lowRoots[column] = steps[StepBelow(lowResponses[column])] - kSlack;
            highRoots[column] = steps[StepAbove(highResponses[column])] + kSlack;
        }
        const SlantedBox slanted(lowRoots, highRoots);
        if (family_ != nullptr && !family_->neutral() && !slanted.MayHoldHue(wedge_))
            return;
        const Triple target{target_.lightness, target_.a, target_.b};
        box.bound = slanted.LeastDistanceSquared(target);
        if (box.bound >= bestDistance_)
            return;
        boxes_.push_back(box);
        std::push_heap(boxes_.begin(), boxes_.end(), FartherThan);
    }

    // Shrinks the box to the part that may hold colours meeting every need; false when
    // no colour in it can. The ratio against a fixed colour only grows as the luminance
    // moves away from that colour's, and the luminance grows with every channel: so a
    // colour of the box passes only if its darkest or its lightest corner does, and
    // where only the darkest passes, every passing colour has each channel no higher
    // than the darkest corner would bear raised on that channel alone (and the other
    // way round for the lightest).
    bool PassesEveryBand(Rgb colour) const
    {
        const double luminance = RelativeLuminance(colour);
        return std::all_of(bands_.begin(), bands_.end(),
                           [luminance](const PassingBand &band) { return band.Passes(luminance); });
    }

    bool Tighten(Box &box) const
    {
        for (const PassingBand &band : bands_) {
            const auto passes = [&band](const std::array<std::uint8_t, 3> &channels) {
                return band.Passes(QuickLuminance(channels));
            };
            const bool darkPasses = passes(box.lo);
            const bool lightPasses = passes(box.hi);
            if (!darkPasses && !lightPasses)
                return false;
            if (darkPasses && lightPasses)
                continue;
            for (std::size_t channel = 0; channel < 3; ++channel) {
                // The passing values of the channel, the others held at the corner
                // that passes, are lo..last (dark) or first..hi (light).
                std::array<std::uint8_t, 3> probe = darkPasses ? box.lo : box.hi;
                int passing = darkPasses ? box.lo[channel] : box.hi[channel];
                int failing = darkPasses ? box.hi[channel] : box.lo[channel];
                while (std::abs(failing - passing) > 1) {
                    const int middle = (passing + failing) / 2;
                    probe[channel] = static_cast<std::uint8_t>(middle);
                    (passes(probe) ? passing : failing) = middle;
                }
                probe[channel] = static_cast<std::uint8_t>(failing);
                if (passes(probe))
                    passing = failing;
                (darkPasses ? box.hi : box.lo)[channel] = static_cast<std::uint8_t>(passing);
            }
        }
        return true;
    }

    Oklab target_;
    std::vector<PassingBand> bands_;
    const HueFamily *family_;
    std::array<std::array<double, 2>, 2> wedge_{};  // the sides of the family's hues
    std::vector<Box> boxes_;
    double bestDistance_ = kInfinity;
    std::optional<Rgb> best_;
};

std::optional<Rgb> NearestGrey(Rgb chosen, std::span<const ContrastNeed> needs)
{
    const Oklab target = OklabOf(chosen);
    std::optional<Rgb> best;
    double bestDistance = kInfinity;
    for (int value = 0; value <= 255; ++value) {
        const Rgb grey{value, value, value};
        if (!MeetsAll(grey, needs))
            continue;
        const double distance = DistanceSquared(target, OklabOf(grey));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = grey;
        }
    }
    return best;
}

}  // namespace

Oklab OklabOf(Rgb colour)
{
    const Triple roots = ConeRoots(LinearOf(colour));
    std::array<double, 3> lab{};
    for (std::size_t row = 0; row < lab.size(); ++row)
        lab[row] = kToOklab[row][0] * roots[0] + kToOklab[row][1] * roots[1] + kToOklab[row][2] * roots[2];
    return {lab[0], lab[1], lab[2]};
}

double DistanceSquared(const Oklab &first, const Oklab &second)
{
    const double lightness = first.lightness - second.lightness;
    const double a = first.a - second.a;
    const double b = first.b - second.b;
    return lightness * lightness + a * a + b * b;
}

HueFamily::HueFamily(Rgb chosen)
{
    const Oklab lab = OklabOf(chosen);
    neutral_ = IsGrey(chosen) || std::hypot(lab.a, lab.b) < kNeutralChroma;
    if (!neutral_)
        hue_ = std::atan2(lab.b, lab.a);
}

bool HueFamily::Contains(Rgb colour, const Oklab &lab) const
{
    if (neutral_)
        return IsGrey(colour);
    return !IsGrey(colour) && std::abs(Wrapped(std::atan2(lab.b, lab.a) - hue_)) <= kHueTolerance;
}

bool MeetsAll(Rgb colour, std::span<const ContrastNeed> needs)
{
    const double luminance = RelativeLuminance(colour);
    return std::all_of(needs.begin(), needs.end(), [luminance](const ContrastNeed &need) {
        return Meets(ContrastOfLuminances(luminance, need.luminance), need.criterion);
    });
}

std::optional<Rgb> NearestPassing(Rgb chosen, std::span<const ContrastNeed> needs, HueRule rule)
{
    if (rule == HueRule::AnyHue)
        return NearestWalk(chosen, needs, nullptr).Run(chosen);
    const HueFamily family(chosen);
    if (family.neutral())
        return NearestGrey(chosen, needs);
    return NearestWalk(chosen, needs, &family).Run(chosen);
}

std::optional<NearestColour> NearestPassingColour(Rgb chosen, std::span<const ContrastNeed> needs)
{
    if (const std::optional<Rgb> same = NearestPassing(chosen, needs, HueRule::SameHue))
        return NearestColour{*same, true};
    if (const std::optional<Rgb> any = NearestPassing(chosen, needs, HueRule::AnyHue))
        return NearestColour{*any, false};
    return std::nullopt;
}

}  // namespace huewright
