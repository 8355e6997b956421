#pragma once

#include <QProxyStyle>

namespace huewright {

// The platform's style without the two pictures it would read from files for the
// first window: the menu bar's overflow button, which a one-item menu bar never shows,
// and the frames' border, drawn here as a line instead. Reading either would have Qt
// probe, and load, every image format plugin and its libraries before the window
// appears.
class StartUpStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
};

}  // namespace huewright
