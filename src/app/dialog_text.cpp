/*
 * Measures captions with the font each label really has and widens labels and buttons that are too
 * narrow. Widths are the text's advance plus what surrounds it; the painted extent comes from
 * drawing the text off screen and scanning the pixels. Widening changes the geometry at once and
 * never shrinks a box.
 */
#include "dialog_text.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace huewright {

namespace {

// Qt's own rule: a framed label without an indent of its own indents its text by half
// an "x" on the side it is aligned to.
int TextIndent(const QLabel *label)
{
    if (label->indent() >= 0)
        return label->indent();
    if (label->frameWidth() <= 0)
        return 0;
    // The margin counts towards the indent: an "x" 7 wide and a margin of 1 give 3 - 1 = 2.
    return std::max(0, label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - label->margin());
}

int Surround(const QLabel *label)
{
    const Qt::Alignment alignment = label->alignment() & Qt::AlignHorizontal_Mask;
    // Centred text gets no indent.
    const int indent = alignment & (Qt::AlignLeft | Qt::AlignRight) ? TextIndent(label) : 0;
    return 2 * label->frameWidth() + 2 * label->margin() + indent;
}

}  // namespace

int CaptionWidth(const QLabel *label)
{
    return label->fontMetrics().horizontalAdvance(label->text()) + Surround(label);
}

QRect CaptionInk(const QLabel *label)
{
    const QFontMetrics metrics = label->fontMetrics();
    const QString text = label->text();
    // Room around the text for letters that reach out of its advance and line height.
    const int pad = metrics.height();
    QImage image(metrics.horizontalAdvance(text) + 2 * pad, 3 * pad, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter ends with this block, before the pixels are read.
        QPainter painter(&image);
        painter.setFont(label->font());
        painter.setPen(Qt::black);
        painter.drawText(pad, pad + metrics.ascent(), text);
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0)
                ink |= QRect(x, y, 1, 1);
    }
    // The text was drawn with its top left at (pad, pad), so ink found at x = pad - 1 comes out
    // one pixel left of the text's start in the label.
    const QPoint textTopLeft =
        label->contentsRect().topLeft() + QPoint(label->margin() + TextIndent(label), label->margin());
    return ink.translated(textTopLeft - QPoint(pad, pad));
}

int WidestCaptionWidth(const QLabel *label, QStringView characters, int length)
{
    const QFontMetrics metrics = label->fontMetrics();
    int widest = 0;
    // Only runs of one repeated character are measured, as a mix is taken to be no wider than its
    // widest character repeated.
    for (QChar character : characters)
        widest = std::max(widest, metrics.horizontalAdvance(QString(length, character)));
    return widest + Surround(label);
}

void WidenToFit(QLabel *label)
{
    QRect box = label->geometry();
    const int missing = CaptionWidth(label) - box.width();
    if (missing <= 0)
        return;
    const Qt::Alignment alignment = label->alignment() & Qt::AlignHorizontal_Mask;
    // The right edge stays where it is. In the centred case below, an odd 5 missing pixels become
    // 2 on the left and 3 on the right.
    if (alignment & Qt::AlignRight)
        box.setLeft(box.left() - missing);
    else if (alignment & Qt::AlignHCenter)
        box.adjust(-missing / 2, 0, missing - missing / 2, 0);
    else
        box.setRight(box.right() + missing);
    label->setGeometry(box);
}

void WidenToFit(QPushButton *button)
{
    // The size hint already includes the style's margins.
    const int missing = button->sizeHint().width() - button->width();
    if (missing > 0)
        button->setGeometry(button->geometry().adjusted(-missing / 2, 0, missing - missing / 2, 0));
}

QRect InnerArea(const QWidget *container)
{
    // A group box's contents rectangle leaves out its frame and title.
    if (qobject_cast<const QGroupBox *>(container))
        return container->contentsRect();
    return container->rect();
}

}  // namespace huewright
