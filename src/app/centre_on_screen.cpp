#include "centre_on_screen.h"

#include "twips.h"
#include "window_system.h"

#include <QScreen>
#include <QWidget>

#include <memory>

namespace huewright {
namespace {

// Where the program put a window, and whether it knew the window's frame then.
struct Placement {
    QPoint clientTopLeft;
    bool frameKnown = false;
};

// Centres a window of the given client size by the frame known now.
Placement Place(QWidget *window, QSize size)
{
    const QMargins frame = KnownFrame(window);
    const QSize outer = size.grownBy(frame);
    const QRect whole = window->screen()->geometry();

    const auto top = float(PixelsToTwips(whole.height()) / 2 - PixelsToTwips(outer.height()) / 2);
    const auto left = float(PixelsToTwips(whole.width()) / 2 - PixelsToTwips(outer.width()) / 2);
    // Placed by its client area, which every platform positions the same way.
    const QPoint outerTopLeft(whole.x() + TwipsToPixels(double(left)), whole.y() + TwipsToPixels(double(top)));
    const QPoint clientTopLeft = outerTopLeft + QPoint(frame.left(), frame.top());
    PlaceClientArea(window, QRect(clientTopLeft, size));
    return {clientTopLeft, !frame.isNull()};
}

}  // namespace

void CentreOnScreen(QWidget *window)
{
    window->ensurePolished();
    window->adjustSize();
    // The size the window has now is the one it keeps. Later, while a window manager
    // takes the window on, Qt's record of its size and place may for a moment be an
    // older one, so neither is read back from Qt: the size is this one, and the place
    // is the window system's.
    const QSize size = window->size();
    // The first frame reported after a placement without one always counts (the window
    // manager may also have placed the window its own way meanwhile). After that, a
    // window found anywhere but where the program once put it (a window manager busy
    // taking the window on may miss the latest move) was moved by the user, and stays.
    auto placed = std::make_shared<Placement>(Place(window, size));
    auto putAt = std::make_shared<QList<QPoint>>(QList<QPoint>{placed->clientTopLeft});
    OnFrameChanged(window, [window, size, placed, putAt] {
        if (placed->frameKnown && !putAt->contains(ClientTopLeft(window)))
            return;
        *placed = Place(window, size);
        putAt->append(placed->clientTopLeft);
    });
}

}  // namespace huewright
