#pragma once

// The live part of the context help: what the colours chosen right now mean. An
// attribute's facts give its code as it goes into the tag, the colour names it matches
// and how well it reads on the background; the preview's facts give every contrast the
// preview shows. Which control's help shows which facts is the window's business.
//
// The facts follow the committed state: a value still being typed into a field counts
// only once the field has been left, as everywhere else in the program.

#include "colour/body_colours.h"

#include <string>
#include <string_view>
#include <vector>

namespace huewright {

// The colour an attribute shows now, read from its preview colour.
Rgb AttributeColour(const BodyColours &colours, BodyAttribute attribute);

struct CatalogueName {
    std::string_view name;  // as the list shows it, without the " *" mark: "Aqua"
    bool htmlName;          // one of the sixteen HTML colour names
};

// Every catalogue row with exactly this colour, in row order: none, one, or two for the
// colours that have two names (Aqua and Cyan, Fuchsia and Magenta).
std::vector<CatalogueName> CatalogueNames(Rgb colour);

// The facts as short lines joined by "\n", with no "\n" at the end.
std::string AttributeFacts(const BodyColours &colours, BodyAttribute attribute);
std::string PreviewFacts(const BodyColours &colours);

}  // namespace huewright
