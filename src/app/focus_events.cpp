#include "focus_events.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

namespace huewright {
namespace {

// Shows a control's events to a handler before the control sees them; the handler
// says whether it took the event. The hook lives as long as the control.
class EventHook : public QObject {
public:
    using Handler = std::function<bool(QEvent *)>;
    EventHook(QWidget *control, Handler handler) : QObject(control), handler_(std::move(handler))
    {
        control->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override { return handler_(event); }

private:
    Handler handler_;
};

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

void OnLeavingControl(QWidget *control, std::function<void()> leave)
{
    new EventHook(control, [leave = std::move(leave)](QEvent *event) {
        if (event->type() == QEvent::FocusOut && MovedToAnotherControl(*static_cast<QFocusEvent *>(event)))
            leave();
        return false;
    });
}

void OnFirstFocus(QWidget *control, std::function<void()> first)
{
    new EventHook(control, [first = std::move(first), done = false](QEvent *event) mutable {
        if (event->type() == QEvent::FocusIn && !done) {
            done = true;
            first();
        }
        return false;
    });
}

void MoveFocusOnAccessKey(QAbstractButton *button)
{
    new EventHook(button, [button](QEvent *event) {
        if (event->type() != QEvent::Shortcut)
            return false;
        button->setFocus(Qt::ShortcutFocusReason);
        button->click();
        return true;
    });
}

}  // namespace huewright
