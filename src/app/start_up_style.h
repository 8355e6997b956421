#pragma once

#include <QProxyStyle>

namespace huewright {

// The style and font the program draws with; main() and the widget tests both use it.
void UseProgramStyle();

// Fusion, the style Qt picks where no desktop names another, without the two pictures
// it would read from files for the first window: the menu bar's overflow button, which
// a one-item menu bar never shows, and the frames' border, drawn here as Fusion draws
// it (a rounded line a shade darker than the window, below the caption) instead of
// from Fusion's picture of it. Reading either picture would have Qt probe, and load,
// every image format plugin and its libraries before the window appears, which costs
// peak memory and start-up time. Over any other style, it changes nothing.
class StartUpStyle : public QProxyStyle {
public:
    StartUpStyle();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;

private:
    bool overFusion_;
};

}  // namespace huewright
