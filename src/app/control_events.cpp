#include "control_events.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QWidget>

#include <algorithm>

namespace huewright {
namespace {

// Whether the focus went to another control of the window: not when the window was
// deactivated, a drop-down list opened or the menu bar took the keyboard.
bool MovedToAnotherControl(const QFocusEvent &event)
{
    switch (event.reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return false;
    default:
        return true;
    }
}

}  // namespace

ControlEvents::~ControlEvents() { Shut(); }

void ControlEvents::On(QWidget *control, QEvent::Type type, Handler handler)
{
    const Key key{control, type};
    Q_ASSERT(!handlers_.contains(key));
    const bool watched = std::any_of(handlers_.keyBegin(), handlers_.keyEnd(),
                                     [control](const Key &known) { return known.first == control; });
    handlers_.insert(key, std::move(handler));
    if (watched)
        return;
    control->installEventFilter(this);
    connect(control, &QObject::destroyed, this, [this, control] {
        handlers_.removeIf([control](const auto &entry) { return entry.key().first == control; });
    });
}

void ControlEvents::OnLeaving(QWidget *control, std::function<void()> leave)
{
    On(control, QEvent::FocusOut, [leave = std::move(leave)](QEvent *event) {
        if (MovedToAnotherControl(*static_cast<QFocusEvent *>(event)))
            leave();
        return false;
    });
}

void ControlEvents::OnFirstFocus(QWidget *control, std::function<void()> first)
{
    On(control, QEvent::FocusIn, [first = std::move(first), done = false](QEvent *) mutable {
        if (!done) {
            done = true;
            first();
        }
        return false;
    });
}

void ControlEvents::MoveFocusOnAccessKey(QAbstractButton *button)
{
    On(button, QEvent::Shortcut, [button](QEvent *) {
        button->setFocus(Qt::ShortcutFocusReason);
        button->click();
        return true;
    });
}

bool ControlEvents::eventFilter(QObject *watched, QEvent *event)
{
    if (shut_)
        return false;
    const auto found = handlers_.constFind(Key{watched, event->type()});
    return found != handlers_.constEnd() && (*found)(event);
}

}  // namespace huewright
