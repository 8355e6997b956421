#pragma once

// The help pop-up that F1 or a What's This click opened, for the widget tests: the
// program's own topic pop-up while it is on the screen, else none. Header-only.

#include "topic_popup.h"

#include <QApplication>
#include <QWidget>

namespace huewright::test {

inline TopicPopup *HelpPopup()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *popup = qobject_cast<TopicPopup *>(widget); popup && popup->isVisible())
            return popup;
    return nullptr;
}

// Closes a pop-up a test left open, so that the next test starts without one.
inline void CloseHelpPopup()
{
    if (TopicPopup *popup = HelpPopup())
        popup->close();
}

}  // namespace huewright::test
