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

class FactsSearches;

// The facts as short lines joined by "\n", with no "\n" at the end. Their searches are
// asked of searches where it is given, which keeps the answers; otherwise each is
// worked out anew.
std::string AttributeFacts(const BodyColours &colours, BodyAttribute attribute,
                           const FactsSearches *searches = nullptr);
std::string PreviewFacts(const BodyColours &colours, const FactsSearches *searches = nullptr);

// Works out ahead, on the searches' own thread, every search that the facts of these
// colours ask for, whichever topic's.
void PrepareFacts(const BodyColours &colours, FactsSearches &searches);

}  // namespace huewright
