#pragma once

// ControlEvents: the one way the events of a window's controls reach the window's
// operations. A window owns one; each event of a control that the window acts on
// passes through it to the handler the window gave for that control and event type.
//
// Once the window begins to close or be destroyed, Shut() stops every handler: while
// a window is destroyed its children lose the focus one by one, and a focus-out must
// not then run an operation of a window that is half gone. Ending the program never
// commits anything.
//
// The focus rules the windows share:
// - A field or list takes its value when the focus moves from it to another control of
//   the same window: Tab, Shift+Tab, a click, an access key. It does not when its window
//   is merely deactivated (another program, a modal window), when its own drop-down
//   list opens or when the menu bar takes the keyboard.
// - An access key (Alt+C) moves the focus to its button before pressing it, so that an
//   edited field is taken first. Qt's own answer to the key is a delayed click that
//   leaves the focus where it was.

#include <QEvent>
#include <QHash>
#include <QObject>

#include <functional>
#include <utility>

class QAbstractButton;
class QWidget;

namespace huewright {

class ControlEvents : public QObject {
public:
    // Returns whether it took the event, which then goes no further.
    using Handler = std::function<bool(QEvent *)>;

    ControlEvents() = default;
    ~ControlEvents() override;

    // The handler for one type of the control's events; one per control and type.
    void On(QWidget *control, QEvent::Type type, Handler handler);

    void OnLeaving(QWidget *control, std::function<void()> leave);
    // Runs once, the first time the control takes the focus: for what a control needs
    // only once the user works in it.
    void OnFirstFocus(QWidget *control, std::function<void()> first);
    void MoveFocusOnAccessKey(QAbstractButton *button);

    // From now on no handler runs.
    void Shut() { shut_ = true; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using Key = std::pair<const QObject *, int>;
    QHash<Key, Handler> handlers_;
    bool shut_ = false;
};

}  // namespace huewright
