#pragma once

// The windows' text: the dialog font their fixed layout is drawn for (dialog_font.h),
// and labels widened where a caption does not fit. The layout's boxes are written for
// the dialog font's metrics; every measure here is taken with the face the system
// actually gives, which may be wider where the dialog font is not installed.

#include "dialog_font.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QStringView>

namespace huewright {

// The width a label needs to show its whole caption: the text, the frame and margins
// around it and, on a framed label, the indent Qt puts before the text.
int CaptionWidth(const QLabel *label);

// The pixels the caption of a top- and left-aligned label paints, from the label's
// top-left corner, found by drawing it: a letter may reach past the text's advance, or
// higher above the text's top than the font's metrics tell.
QRect CaptionInk(const QLabel *label);

// The widest caption of the given length made of the given characters would need in
// the label: the room a label needs whose caption changes among such texts.
int WidestCaptionWidth(const QLabel *label, QStringView characters, int length);

// Widens a label just enough for its caption: to the left for right-aligned text, to
// the right for left-aligned text, on both sides for centred text.
void WidenToFit(QLabel *label);

// Widens a button centred, just enough for its caption with the style's margins.
void WidenToFit(QPushButton *button);

// Where a control inside the container shows whole, in the container's coordinates:
// inside a frame's border and caption, or the whole widget.
QRect InnerArea(const QWidget *container);

}  // namespace huewright
