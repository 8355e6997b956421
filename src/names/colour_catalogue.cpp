#include "colour_catalogue.h"

#include "colour/body_colours.h"

#include <string>

namespace huewright {
namespace {

// The row "Aqua *" writes its red as "00" into the field, in every list; every other
// row writes plain decimal.
constexpr int kAquaRow = 3;

}  // namespace

void ApplyNamedColour(BodyColours &colours, BodyAttribute attribute, int selectedRow)
{
    if (selectedRow < 0 || selectedRow >= static_cast<int>(ColourCatalogue::kRows))
        return;
    const Rgb colour = selectedRow == 0 ? AttributeDefaults(attribute)
                                        : ColourCatalogue::RowColour(static_cast<std::size_t>(selectedRow));
    std::array<std::string, 3> texts = DecimalTexts(colour);
    if (selectedRow == kAquaRow)
        texts[Index(ColourChannel::Red)] = "00";
    colours.WriteColour(attribute, texts);
}

}  // namespace huewright
