#pragma once

// The windows' fixed colours: a table's Rgb as a Qt colour, and one place that gives a
// control one of its colours.

#include "colour/body_attribute.h"

#include <QColor>
#include <QPalette>

class QWidget;

namespace huewright {

constexpr QColor ToQColor(Rgb colour) { return QColor(colour.red, colour.green, colour.blue); }

// Gives the control the colour for the role; does nothing where it has it already.
void SetColour(QWidget *control, QPalette::ColorRole role, const QColor &colour);

}  // namespace huewright
