/*
 * Reads the user's setting afresh on each call; a failed query counts as no shadow.
 */
#include "popup_shadow.h"

#include <windows.h>

namespace huewright {

bool SystemCastsPopupShadows()
{
    BOOL on = FALSE;
    return SystemParametersInfoW(SPI_GETDROPSHADOW, 0, &on, 0) && on;
}

}  // namespace huewright
