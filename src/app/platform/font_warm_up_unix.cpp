#include "font_warm_up.h"
#include "stderr_capture.h"

#include <fontconfig/fontconfig.h>

namespace huewright {

// Qt reads fonts through fontconfig here; FcInit() loads its configuration and cache,
// which Qt's first font then finds loaded.
FontWarmUp::FontWarmUp()
    : reading_([this] {
          StderrCapture own(StderrCapture::Writers::ThisThread);
          FcInit();
          said_ = own.End();
      })
{}

}  // namespace huewright
