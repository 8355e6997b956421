#pragma once

// The live part of the context help: what the colours chosen right now mean for a
// help topic. The attribute topics (1 to 5) give the attribute's code as it goes into
// the tag, the colour names it matches and how well it reads on the background; the
// preview topics (12 to 15) give every contrast the preview shows. Other topics have
// no live facts.
//
// The facts follow the committed state: a value still being typed into a field counts
// only once the field has been left, as everywhere else in the program.

#include "colour/body_colours.h"

#include <string>
#include <string_view>
#include <vector>

namespace huewright {

inline constexpr int kFirstHelpTopic = 1;
inline constexpr int kLastHelpTopic = 17;

// The colour an attribute shows now, read from its preview colour.
Rgb AttributeColour(const BodyColours &colours, BodyAttribute attribute);

struct CatalogueName {
    std::string_view name;  // as the list shows it, without the " *" mark: "Aqua"
    bool htmlName;          // one of the sixteen HTML colour names
};

// Every catalogue row with exactly this colour, in row order: none, one, or two for the
// colours that have two names (Aqua and Cyan, Fuchsia and Magenta).
std::vector<CatalogueName> CatalogueNames(Rgb colour);

// The facts for a help topic as short lines joined by "\n", with no "\n" at the end;
// empty for a topic without live facts, and for a number that is no topic.
std::string ColourFacts(const BodyColours &colours, int topic);

}  // namespace huewright
