#include "focus_events.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

namespace huewright {
namespace {

class LeaveWatcher : public QObject {
public:
    LeaveWatcher(QWidget *control, std::function<void()> leave) : QObject(control), leave_(std::move(leave)) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut) {
            switch (static_cast<QFocusEvent *>(event)->reason()) {
            case Qt::ActiveWindowFocusReason:  // the window was deactivated
            case Qt::PopupFocusReason:         // a drop-down list opened
            case Qt::MenuBarFocusReason:
                break;
            default:
                leave_();
            }
        }
        return false;
    }

private:
    std::function<void()> leave_;
};

class FirstFocusWatcher : public QObject {
public:
    FirstFocusWatcher(QWidget *control, std::function<void()> first) : QObject(control), first_(std::move(first)) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            first_();
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> first_;
};

class AccessKeyPress : public QObject {
public:
    explicit AccessKeyPress(QAbstractButton *button) : QObject(button), button_(button) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        button_->setFocus(Qt::ShortcutFocusReason);
        button_->click();
        return true;
    }

private:
    QAbstractButton *button_;
};

}  // namespace

void OnLeavingControl(QWidget *control, std::function<void()> leave)
{
    control->installEventFilter(new LeaveWatcher(control, std::move(leave)));
}

void OnFirstFocus(QWidget *control, std::function<void()> first)
{
    control->installEventFilter(new FirstFocusWatcher(control, std::move(first)));
}

void MoveFocusOnAccessKey(QAbstractButton *button)
{
    button->installEventFilter(new AccessKeyPress(button));
}

}  // namespace huewright
