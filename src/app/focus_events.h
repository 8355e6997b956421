#pragma once

// Two focus rules the windows share.
//
// A field or list takes its value when the focus moves from it to another control of
// the same window: Tab, Shift+Tab, a click, an access key. It does not when its window
// is merely deactivated (another program, a modal window) or when its own drop-down
// list opens.
//
// An access key (Alt+C) moves the focus to its button before pressing it, so that an
// edited field is taken first. Qt's own answer to the key is a delayed click that
// leaves the focus where it was.

#include <functional>

class QAbstractButton;
class QWidget;

namespace huewright {

void OnLeavingControl(QWidget *control, std::function<void()> leave);

// Runs once, the first time the control takes the focus: for what a control needs only
// once the user works in it.
void OnFirstFocus(QWidget *control, std::function<void()> first);
void MoveFocusOnAccessKey(QAbstractButton *button);

}  // namespace huewright
