/*
 * Sets one palette colour on a control and keeps its other roles.
 */
#include "appearance.h"

#include <QWidget>

namespace huewright {

void SetColour(QWidget *control, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = control->palette();
    // A matching colour that is merely inherited does not count, as it could change with the
    // parent's.
    if (palette.color(role) == colour && control->testAttribute(Qt::WA_SetPalette))
        return;
    palette.setColor(role, colour);
    control->setPalette(palette);
}

}  // namespace huewright
