/*
 * Installs the application's style and font. The constructor settles once, in overFusion_, whether
 * the base style is Fusion; both overrides test that flag and otherwise pass the call to
 * QProxyStyle unchanged.
 */
#include "start_up_style.h"

#include "dialog_text.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace huewright {

void UseProgramStyle()
{
    QApplication::setStyle(new StartUpStyle);
    QApplication::setFont(DialogFont());
}

StartUpStyle::StartUpStyle() : overFusion_(baseStyle()->name().compare("fusion", Qt::CaseInsensitive) == 0) {}

QIcon StartUpStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    if (overFusion_ && icon == SP_ToolBarHorizontalExtensionButton)
        return {};
    return QProxyStyle::standardIcon(icon, option, widget);
}

void StartUpStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    if (!overFusion_ || element != PE_FrameGroupBox) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Where Fusion puts its border: below the caption, a little apart from it.
    constexpr int kBelowCaption = 4;
    // The taller of indicator and caption text counts: heights of 14 and 17 put the border at 17 +
    // 4 = 21.
    const int top =
        std::max(proxy()->pixelMetric(PM_ExclusiveIndicatorHeight, option, widget), option->fontMetrics.height()) +
        kBelowCaption;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(option->palette.color(QPalette::Window).darker(125));
    painter->setBrush(Qt::NoBrush);
    // Half a pixel in, the one-pixel line covers whole pixels: across a width of 100 it runs from
    // 0.5 to 99.5 and stays sharp.
    painter->drawRoundedRect(QRectF(option->rect.adjusted(0, top, 0, 0)).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter->restore();
}

}  // namespace huewright
