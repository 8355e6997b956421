#include "dialog_text.h"

#include <QFontMetrics>

namespace huewright {

int CaptionWidth(const QLabel *label)
{
    return label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->frameWidth();
}

void WidenToFit(QLabel *label)
{
    QRect box = label->geometry();
    const int missing = CaptionWidth(label) - box.width();
    if (missing <= 0)
        return;
    const Qt::Alignment alignment = label->alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignRight)
        box.setLeft(box.left() - missing);
    else if (alignment & Qt::AlignHCenter)
        box.adjust(-missing / 2, 0, missing - missing / 2, 0);
    else
        box.setRight(box.right() + missing);
    label->setGeometry(box);
}

}  // namespace huewright
