#include "dialog_font.h"

namespace huewright {

// Debian's fonts-liberation2 provides the face.
QFont DialogFont()
{
    QFont font("Liberation Sans", 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace huewright
