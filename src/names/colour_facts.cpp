#include "colour_facts.h"

#include "colour/colour_vision.h"
#include "colour/contrast.h"
#include "colour/nearest_colour.h"
#include "colour_catalogue.h"
#include "facts_searches.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <utility>

namespace huewright {
namespace {

constexpr std::string_view kHtmlMark = " *";

void AppendLine(std::string &text, std::string_view line)
{
    if (!text.empty())
        text += '\n';
    text += line;
}

// One contrast the preview shows: a colour painted on, or read beside, another.
struct ContrastPair {
    std::string_view label;
    BodyAttribute foreground;
    BodyAttribute against;
};

constexpr std::array<ContrastPair, 5> kPreviewPairs{{
    {"Text on background", BodyAttribute::TEXT, BodyAttribute::BGCOLOR},
    {"Link on background", BodyAttribute::LINK, BodyAttribute::BGCOLOR},
    {"Visited link on background", BodyAttribute::VLINK, BodyAttribute::BGCOLOR},
    {"Active link on background", BodyAttribute::ALINK, BodyAttribute::BGCOLOR},
    {"Link against text", BodyAttribute::LINK, BodyAttribute::TEXT},
}};

// Verdicts on a colour against the background, strictest first: the first criterion
// met gives the words. The second line stands for AAA large text too, which asks for
// the same ratio as AA normal text.
static_assert(kAAALargeText.minimumHundredths == kAANormalText.minimumHundredths);
constexpr std::array<std::pair<ContrastCriterion, std::string_view>, 3> kBackgroundVerdicts{{
    {kAAANormalText, "passes AA and AAA"},
    {kAANormalText, "passes AA; AAA for large text only"},
    {kAALargeText, "passes AA for large text only"},
}};
constexpr std::string_view kBackgroundFailure = "fails AA, even for large text";

std::string_view Verdict(const ContrastPair &pair, double ratio)
{
    if (pair.against != BodyAttribute::BGCOLOR)
        return Meets(ratio, kLinkAgainstText) ? "passes 3:1" : "fails 3:1, keep links underlined";
    for (const auto &[criterion, words] : kBackgroundVerdicts)
        if (Meets(ratio, criterion))
            return words;
    return kBackgroundFailure;
}

// "#767676 (118, 118, 118)", with the colour's names where it has any: "#000080 (0, 0,
// 128), Navy".
std::string ColourWords(Rgb colour)
{
    static constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string words = "#";
    for (const int channel : {colour.red, colour.green, colour.blue}) {
        words += kDigits[static_cast<std::size_t>(channel / 16)];
        words += kDigits[static_cast<std::size_t>(channel % 16)];
    }
    words += " (" + std::to_string(colour.red) + ", " + std::to_string(colour.green) + ", " +
             std::to_string(colour.blue) + ")";
    const std::vector<CatalogueName> names = CatalogueNames(colour);
    for (std::size_t i = 0; i < names.size(); ++i) {
        words += i == 0 ? ", " : " or ";
        words += names[i].name;
    }
    return words;
}

// What a search found, for the end of a line: "nearest grey that passes AA: #767676
// (118, 118, 118)"; what stands for the colour sought ("", "link colour ",
// "background "), aim for what it must reach ("passes AA").
std::string NearestWords(Rgb chosen, const std::optional<NearestColour> &nearest, std::string_view what,
                         std::string_view aim)
{
    const bool grey = HueFamily(chosen).neutral();
    std::string words;
    if (!nearest) {
        words = "no ";
        words += what.empty() ? "colour " : what;
        words += aim;
        return words;
    }
    if (!nearest->sameHue) {
        words = grey ? "no grey " : "no colour of its hue ";
        words += aim;
        words += "; nearest ";
        words += what;
        words += "of any hue: ";
    } else {
        words = "nearest ";
        words += what;
        words += grey ? "grey " : "of its hue ";
        words += "that ";
        words += aim;
        words += ": ";
    }
    return words + ColourWords(nearest->colour);
}

// What the contrast lines read: the five colours, copied so that the searches' thread
// may work on them, and where the searches' answers are kept, if anywhere.
struct FactsScene {
    std::array<Rgb, kBodyAttributes.size()> colours;
    const FactsSearches *searches = nullptr;

    Rgb Colour(BodyAttribute attribute) const { return colours[Index(attribute)]; }
    std::optional<NearestColour> Nearest(Rgb chosen, std::span<const ContrastNeed> needs) const
    {
        return searches != nullptr ? searches->Nearest(chosen, needs) : NearestPassingColour(chosen, needs);
    }
};

FactsScene SceneOf(const BodyColours &colours, const FactsSearches *searches)
{
    FactsScene scene{{}, searches};
    for (const BodyAttribute attribute : kBodyAttributes)
        scene.colours[Index(attribute)] = AttributeColour(colours, attribute);
    return scene;
}

constexpr std::array<BodyAttribute, 4> kForegrounds{BodyAttribute::TEXT, BodyAttribute::LINK, BodyAttribute::VLINK,
                                                    BodyAttribute::ALINK};

ContrastNeed NeedAgainst(const FactsScene &scene, BodyAttribute attribute, ContrastCriterion criterion)
{
    return {RelativeLuminance(scene.Colour(attribute)), criterion};
}

// The nearest passing link on the background, where its line worked it out. The links
// that also stand out from the text are among those that pass on the background, so
// where that link stands out too, it is the nearest of those as well, and the line of
// link against text needs no search of its own.
struct LinkOnBackground {
    bool searched = false;
    std::optional<NearestColour> nearest;
};

// Where the pair fails, the nearest colour for its foreground that would pass: against
// the background, AA for normal text; against the text, a link that also passes AA on
// the background and stands out from the text.
std::string WayOut(const FactsScene &scene, const ContrastPair &pair, double ratio, LinkOnBackground &link)
{
    const Rgb chosen = scene.Colour(pair.foreground);
    if (pair.against == BodyAttribute::BGCOLOR) {
        if (Meets(ratio, kAANormalText))
            return {};
        const std::array<ContrastNeed, 1> needs{NeedAgainst(scene, BodyAttribute::BGCOLOR, kAANormalText)};
        const std::optional<NearestColour> nearest = scene.Nearest(chosen, needs);
        if (pair.foreground == BodyAttribute::LINK)
            link = {true, nearest};
        return "; " + NearestWords(chosen, nearest, "", "passes AA");
    }
    if (Meets(ratio, kLinkAgainstText))
        return {};
    const std::array<ContrastNeed, 2> needs{NeedAgainst(scene, BodyAttribute::BGCOLOR, kAANormalText),
                                            NeedAgainst(scene, pair.against, kLinkAgainstText)};
    const bool known = link.searched && link.nearest && MeetsAll(link.nearest->colour, needs);
    const std::optional<NearestColour> nearest = known ? link.nearest : scene.Nearest(chosen, needs);
    return "; " + NearestWords(chosen, nearest, "link colour ", "passes AA and 3:1 against the text");
}

std::string ContrastLine(const FactsScene &scene, const ContrastPair &pair, LinkOnBackground &link)
{
    const double ratio = ContrastRatio(scene.Colour(pair.foreground), scene.Colour(pair.against));
    std::string line{pair.label};
    line += ": ";
    line += FormatRatio(ratio);
    line += ", ";
    line += Verdict(pair, ratio);
    line += WayOut(scene, pair, ratio, link);
    return line;
}

// Link against text once for each kind of colour-vision deficiency, as such a reader
// sees the two colours.
void AppendColourVisionLines(std::string &text, const FactsScene &scene)
{
    const Rgb link = scene.Colour(BodyAttribute::LINK);
    const Rgb body = scene.Colour(BodyAttribute::TEXT);
    for (const ColourVision deficiency : kColourVisionDeficiencies) {
        const double ratio =
            ContrastOfLuminances(SimulatedLuminance(link, deficiency), SimulatedLuminance(body, deficiency));
        std::string line = "Link against text, ";
        line += ReaderName(deficiency);
        line += ": " + FormatRatio(ratio) + ", ";
        line += Meets(ratio, kLinkAgainstText) ? "passes 3:1" : "fails 3:1";
        AppendLine(text, line);
    }
}

// Where text or a link fails AA on the background, the nearest background on which all
// four pass.
void AppendBackgroundLine(std::string &text, const FactsScene &scene)
{
    const Rgb background = scene.Colour(BodyAttribute::BGCOLOR);
    std::array<ContrastNeed, kForegrounds.size()> needs{};
    std::transform(kForegrounds.begin(), kForegrounds.end(), needs.begin(),
                   [&](BodyAttribute foreground) { return NeedAgainst(scene, foreground, kAANormalText); });
    if (MeetsAll(background, needs))
        return;
    std::string line =
        NearestWords(background, scene.Nearest(background, needs), "background ", "lets text and all links pass AA");
    line[0] = static_cast<char>(line[0] - 'a' + 'A');
    AppendLine(text, line);
}

// Every contrast the preview shows, then the link as readers with a colour-vision
// deficiency see it and the background for all four: every search that any topic's
// facts ask for.
std::string PreviewLines(const FactsScene &scene)
{
    std::string text;
    LinkOnBackground link;
    for (const ContrastPair &pair : kPreviewPairs)
        AppendLine(text, ContrastLine(scene, pair, link));
    AppendColourVisionLines(text, scene);
    AppendBackgroundLine(text, scene);
    return text;
}

}  // namespace

// The code as Copy Code writes it, the names the colour goes by, and the contrasts in
// which the attribute is the colour read.
std::string AttributeFacts(const BodyColours &colours, BodyAttribute attribute, const FactsSearches *searches)
{
    std::string text = "In the tag: ";
    text += TagName(attribute);
    text += "=\"#" + colours.state(attribute).swatchCode + '"';

    const FactsScene scene = SceneOf(colours, searches);
    const std::vector<CatalogueName> names = CatalogueNames(scene.Colour(attribute));
    if (names.empty())
        AppendLine(text, "No colour name matches this colour.");
    for (const CatalogueName &name : names) {
        std::string line = "Colour name: ";
        line += name.name;
        if (name.htmlName)
            line += " (an HTML colour name)";
        AppendLine(text, line);
    }
    LinkOnBackground link;
    for (const ContrastPair &pair : kPreviewPairs)
        if (pair.foreground == attribute)
            AppendLine(text, ContrastLine(scene, pair, link));
    if (attribute == BodyAttribute::LINK)
        AppendColourVisionLines(text, scene);
    if (attribute == BodyAttribute::BGCOLOR)
        AppendBackgroundLine(text, scene);
    return text;
}

std::string PreviewFacts(const BodyColours &colours, const FactsSearches *searches)
{
    return PreviewLines(SceneOf(colours, searches));
}

void PrepareFacts(const BodyColours &colours, FactsSearches &searches)
{
    searches.Ahead([scene = SceneOf(colours, &searches)] { PreviewLines(scene); });
}

Rgb AttributeColour(const BodyColours &colours, BodyAttribute attribute)
{
    return ColourOfPreview(colours.state(attribute).previewColour);
}

std::vector<CatalogueName> CatalogueNames(Rgb colour)
{
    std::vector<CatalogueName> names;
    for (const NamedColour &row : kNamedColours) {
        if (row.colour() != colour)
            continue;
        const bool html = row.text.ends_with(kHtmlMark);
        names.push_back({html ? row.text.substr(0, row.text.size() - kHtmlMark.size()) : row.text, html});
    }
    return names;
}

}  // namespace huewright
