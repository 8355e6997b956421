#pragma once

// What a screen reader is told about a control where Qt's own account says too little or
// the wrong thing: a plain top-level widget reads as a "filler" rather than a frame, a
// painted picture as another filler, and on Linux an editable list is announced by the
// row it shows rather than by its own name. A widget given a role here is described by
// the role, its accessible name and description; an editable list also by its current
// row as its value, an action that opens its drop-down list, and by no label (its
// frame's caption, the same for every list); its drop-down list and its rows are its
// children as in Qt's own account; while the drop-down is closed none of its rows
// reports the focus, and as it opens its current row is told as focused.

#include <QAccessible>

class QWidget;

namespace huewright {

// Call before the widget is first shown (before its first accessibility event).
void SetAccessibleRole(QWidget *widget, QAccessible::Role role);

// Qt's bridge to the accessibility bus becomes active only once a D-Bus call of its own
// has been answered, while the window is being shown. Where the window manager has made
// the window active and given its control the focus before that, neither was told to the
// bus, and a screen reader would say nothing of the program until the focus next moved.
// Once accessibility becomes active, the window, where it is active by then, tells its
// activation and its focused control again. Call before the window is first shown.
void TellActivationOnceAccessible(QWidget *window);

// While a screen reader listens, a field of the window that the keyboard moves to (Tab,
// Shift+Tab, an access key) selects its text only once its focus has been told, so that
// the reader reads its value once, as selected, and not first the selection and then the
// field. Without a screen reader it selects as Qt's fields do.
void SelectAfterTellingFocus(QWidget *window);

}  // namespace huewright
