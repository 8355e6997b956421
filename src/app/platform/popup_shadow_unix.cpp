/*
 * Answers without asking the window system, so no connection is needed.
 */
#include "popup_shadow.h"

namespace huewright {

bool SystemCastsPopupShadows() { return false; }

}  // namespace huewright
