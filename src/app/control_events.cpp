#include "control_events.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QWhatsThis>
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

bool IsEnter(const QEvent *event)
{
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Takes, before any control or filter of the window sees it, the shortcut override of a
// lone Alt press that was posted again rather than come from the keyboard: Qt's AT-SPI
// bridge posts its copies, which are therefore not spontaneous, and holds back only
// spontaneous events. Application-wide, since the override goes to whichever control
// has the focus and on to the window, where the menu bar watches.
class AltSentAgainFilter : public QObject {
public:
    AltSentAgainFilter(QWidget *window, QObject *parent) : QObject(parent), window_(window)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the focused control has the override as it came: the copies that go on to
        // its parents are never spontaneous.
        if (event->type() != QEvent::ShortcutOverride || event->spontaneous() ||
            watched != QApplication::focusWidget() || QApplication::focusWidget()->window() != window_)
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->key() != Qt::Key_Alt || key->modifiers() != Qt::AltModifier)
            return false;
        event->accept();
        return true;
    }

private:
    QWidget *window_;
};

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

void ControlEvents::PressOnEnter(QWidget *control, QAbstractButton *button)
{
    On(control, QEvent::KeyPress, [button](QEvent *event) {
        if (!IsEnter(event))
            return false;
        button->click();
        return true;
    });
}

void ControlEvents::IgnoreEnter(QWidget *control)
{
    On(control, QEvent::KeyPress, [](QEvent *event) { return IsEnter(event); });
}

void ControlEvents::IgnoreEscape(QWidget *window)
{
    On(window, QEvent::KeyPress,
       [](QEvent *event) { return static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape; });
}

void ControlEvents::HearAltOnce(QWidget *window)
{
    new AltSentAgainFilter(window, this);
}

void ControlEvents::HelpKeys(QWidget *window, std::function<bool(const QWidget *)> hasHelp,
                             std::function<void(QWidget *, QPoint)> show)
{
    hasHelp_ = std::move(hasHelp);
    showHelp_ = std::move(show);
    auto *focusedHelp = new QAction(window);
    focusedHelp->setShortcut(Qt::Key_F1);
    connect(focusedHelp, &QAction::triggered, this, [this] {
        QWidget *focused = QApplication::focusWidget();
        if (!shut_ && focused && hasHelp_(focused))
            showHelp_(focused, {});
    });
    window->addAction(focusedHelp);
    window->addAction(QWhatsThis::createAction(window));
}

void ControlEvents::OfferHelp(QWidget *control)
{
    On(control, QEvent::QueryWhatsThis, [this, control](QEvent *event) {
        event->setAccepted(hasHelp_(control));
        return true;
    });
    On(control, QEvent::WhatsThis, [this, control](QEvent *event) {
        showHelp_(control, static_cast<QHelpEvent *>(event)->globalPos());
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
