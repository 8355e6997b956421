#include "centre_on_screen.h"

#include "twips.h"
#include "x11_window.h"

#include <QScreen>
#include <QWidget>

namespace huewright {

void CentreOnScreen(QWidget *window)
{
    window->ensurePolished();
    window->adjustSize();
    const QMargins frame = WindowManagerFrame(window);
    const QSize outer = window->size().grownBy(frame);
    const QScreen *screen = window->screen();
    const QRect whole = screen->geometry();

    const auto top = float(PixelsToTwips(whole.height()) / 2 - PixelsToTwips(outer.height()) / 2);
    const auto left = float(PixelsToTwips(whole.width()) / 2 - PixelsToTwips(outer.width()) / 2);
    // Placed by its client area, which every platform positions the same way.
    const QPoint outerTopLeft(whole.x() + TwipsToPixels(double(left)), whole.y() + TwipsToPixels(double(top)));
    window->setGeometry(QRect(outerTopLeft + QPoint(frame.left(), frame.top()), window->size()));
}

}  // namespace huewright
