#include "font_warm_up.h"

namespace huewright {

// Qt asks Windows for each font as it needs it: there is no configuration to read early.
FontWarmUp::FontWarmUp() = default;

}  // namespace huewright
