#include "colour_facts.h"

#include "colour/contrast.h"
#include "colour_catalogue.h"

#include <array>
#include <optional>
#include <utility>

namespace huewright {
namespace {

constexpr std::string_view kHtmlMark = " *";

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

std::string ContrastLine(const BodyColours &colours, const ContrastPair &pair)
{
    const double ratio =
        ContrastRatio(AttributeColour(colours, pair.foreground), AttributeColour(colours, pair.against));
    std::string line{pair.label};
    line += ": ";
    line += FormatRatio(ratio);
    line += ", ";
    line += Verdict(pair, ratio);
    return line;
}

void AppendLine(std::string &text, std::string_view line)
{
    if (!text.empty())
        text += '\n';
    text += line;
}

}  // namespace

// The code as Copy Code writes it, the names the colour goes by, and the contrasts in
// which the attribute is the colour read.
std::string AttributeFacts(const BodyColours &colours, BodyAttribute attribute)
{
    std::string text = "In the tag: ";
    text += TagName(attribute);
    text += "=\"#" + colours.state(attribute).swatchCode + '"';

    const std::vector<CatalogueName> names = CatalogueNames(AttributeColour(colours, attribute));
    if (names.empty())
        AppendLine(text, "No colour name matches this colour.");
    for (const CatalogueName &name : names) {
        std::string line = "Colour name: ";
        line += name.name;
        if (name.htmlName)
            line += " (an HTML colour name)";
        AppendLine(text, line);
    }
    for (const ContrastPair &pair : kPreviewPairs)
        if (pair.foreground == attribute)
            AppendLine(text, ContrastLine(colours, pair));
    return text;
}

std::string PreviewFacts(const BodyColours &colours)
{
    std::string text;
    for (const ContrastPair &pair : kPreviewPairs)
        AppendLine(text, ContrastLine(colours, pair));
    return text;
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
