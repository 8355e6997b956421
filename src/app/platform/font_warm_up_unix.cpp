#include "font_warm_up.h"

#include <fontconfig/fontconfig.h>

namespace huewright {

// Qt reads fonts through fontconfig here; FcInit() loads its configuration and cache,
// which Qt's first font then finds loaded.
FontWarmUp::FontWarmUp() : reading_([] { FcInit(); }) {}

}  // namespace huewright
