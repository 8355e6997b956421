#include "control_events.h"

#include "keyboard_map.h"
#include "topic_popup.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QWhatsThis>
#include <QWidget>

#include <algorithm>
#include <array>
#include <utility>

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

char LatinLetter(std::uint32_t keysym)
{
    if (keysym >= 'a' && keysym <= 'z')
        return char(keysym);
    if (keysym >= 'A' && keysym <= 'Z')
        return char(keysym - 'A' + 'a');
    return 0;
}

// The letter rows of a US keyboard, by the keyboard map's names of their keys' places:
// AD01 to AD10 the top row, AC01 to AC09 the middle one, AB01 to AB07 the bottom one.
constexpr std::array<std::pair<char, std::string_view>, 3> kUsLetterRows{
    {{'D', "qwertyuiop"}, {'C', "asdfghjkl"}, {'B', "zxcvbnm"}}};

char UsLetterAt(std::string_view keyName)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (keyName.size() != 4 || keyName[0] != 'A' || !digit(keyName[2]) || !digit(keyName[3]))
        return 0;
    const std::size_t place = std::size_t(keyName[2] - '0') * 10 + std::size_t(keyName[3] - '0');
    for (const auto &[row, letters] : kUsLetterRows)
        if (keyName[1] == row && place >= 1 && place <= letters.size())
            return letters[place - 1];
    return 0;
}

// The open pop-up that closes at the first key, when the receiver is in it: a help
// topic or a context menu, not a drop-down list.
QWidget *ClosingPopupOf(const QObject *receiver)
{
    QWidget *popup = QApplication::activePopupWidget();
    if (!popup || !receiver->isWidgetType() || static_cast<const QWidget *>(receiver)->window() != popup)
        return nullptr;
    return qobject_cast<TopicPopup *>(popup) || qobject_cast<QMenu *>(popup) ? popup : nullptr;
}

Qt::KeyboardModifiers AccessKeyModifiers(const QKeyEvent &event)
{
    return event.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
}

// Hands each key press and release of the application to take before its receiver
// sees it.
class KeyPressWatch : public QObject {
public:
    KeyPressWatch(QObject *parent, std::function<bool(QObject *, const QKeyEvent &)> take)
        : QObject(parent), take_(std::move(take))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
               take_(watched, *static_cast<QKeyEvent *>(event));
    }

private:
    std::function<bool(QObject *, const QKeyEvent &)> take_;
};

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

char AccessKeyLetter(std::uint32_t keysym, std::string_view keyName, std::span<const std::uint32_t> layoutKeysyms)
{
    if (const char own = LatinLetter(keysym))
        return own;
    for (std::uint32_t each : layoutKeysyms)
        if (const char letter = LatinLetter(each))
            return letter;
    return UsLetterAt(keyName);
}

ControlEvents::~ControlEvents() { Shut(); }

void ControlEvents::On(QWidget *control, QEvent::Type type, Handler handler)
{
    const Key key{control, type};
    Q_ASSERT(!handlers_.contains(key));
    const bool watched = std::any_of(handlers_.keyBegin(), handlers_.keyEnd(),
                                     [control](const Key &known) { return known.first == control; });
    handlers_.emplace(key, std::move(handler));
    if (watched)
        return;
    control->installEventFilter(this);
    connect(control, &QObject::destroyed, this, [this, control] {
        handlers_.removeIf([control](const auto &entry) { return entry.key().first == control; });
        std::erase_if(accessKeys_, [control](const AccessKey &each) { return each.control == control; });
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

void ControlEvents::OnAccessKey(QWidget *control, const QString &caption, std::function<void()> act)
{
    const QKeySequence key = QKeySequence::mnemonic(caption);
    Q_ASSERT(!key.isEmpty());
    On(control, QEvent::Shortcut, [act](QEvent *) {
        act();
        return true;
    });
    accessKeys_.push_back({control, key[0].key(), std::move(act)});
    if (!keyPresses_)
        keyPresses_ = new KeyPressWatch(
            this, [this](QObject *receiver, const QKeyEvent &event) { return TakeKey(receiver, event); });
}

void ControlEvents::MoveFocusOnAccessKey(QAbstractButton *button)
{
    OnAccessKey(button, button->text(), [button] {
        button->setFocus(Qt::ShortcutFocusReason);
        button->click();
    });
}

bool ControlEvents::TakeKey(QObject *receiver, const QKeyEvent &event)
{
    // Each key event reaches the window system's window first, then the widget.
    if (shut_ || !receiver->isWidgetType())
        return false;
    if (QWidget *popup = ClosingPopupOf(receiver))
        return TakeKeyInPopup(popup, event);
    altHeldBack_ = false;
    return event.type() == QEvent::KeyPress && TakeAccessKey(receiver, event);
}

// With a pop-up open over a window of these controls: a lone Alt press is held back and
// its release closes the pop-up; Alt and a letter that is an access key of the window
// close the pop-up and act. Any other key goes on to the pop-up, which closes on it.
bool ControlEvents::TakeKeyInPopup(QWidget *popup, const QKeyEvent &event)
{
    const QWidget *window = QApplication::activeWindow();
    const bool ours = window && std::any_of(accessKeys_.begin(), accessKeys_.end(), [window](const AccessKey &each) {
                          return each.control->window() == window;
                      });
    if (!ours)
        return false;
    const bool alt = event.key() == Qt::Key_Alt && (AccessKeyModifiers(event) & ~Qt::AltModifier) == 0;
    if (event.type() == QEvent::KeyRelease) {
        if (!alt || !altHeldBack_)
            return false;
        altHeldBack_ = false;
        popup->close();
        return true;
    }
    if (alt) {
        altHeldBack_ = true;
        return true;
    }
    altHeldBack_ = false;
    if (AccessKeyModifiers(event) != Qt::AltModifier)
        return false;
    const AccessKey *found = FindAccessKey(window, event, true);
    if (!found)
        return false;
    const std::function<void()> act = found->act;  // closing may reach handlers that change the list
    popup->close();
    act();
    return true;
}

// Alt and a key that Qt's shortcut map has not taken because the active layout gives no
// Latin letter there: the key's Latin letter read from the keyboard map.
bool ControlEvents::TakeAccessKey(QObject *receiver, const QKeyEvent &event) const
{
    if (AccessKeyModifiers(event) != Qt::AltModifier)
        return false;
    const AccessKey *found = FindAccessKey(static_cast<QWidget *>(receiver)->window(), event, false);
    if (!found)
        return false;
    found->act();
    return true;
}

// The access key of a visible, enabled control of the window that Alt and the event's
// key stand for: a key that gives a Latin letter where latinToo, else only one that
// gives a character other than a Latin letter (the Q key of a Greek or Hebrew layout
// gives ";" or "/"), read against the keyboard map.
const ControlEvents::AccessKey *ControlEvents::FindAccessKey(const QWidget *window, const QKeyEvent &event,
                                                             bool latinToo) const
{
    const auto answers = [window](const AccessKey &each) {
        return each.control->window() == window && each.control->isVisible() && each.control->isEnabled();
    };
    if (std::none_of(accessKeys_.begin(), accessKeys_.end(), answers))
        return nullptr;
    const int key = event.key();
    const bool latin = key >= Qt::Key_A && key <= Qt::Key_Z;
    char letter = 0;
    if (latin && latinToo) {
        letter = char('a' + (key - Qt::Key_A));
    } else if (!latin && key < Qt::Key_Escape) {
        const std::optional<KeyInLayouts> described = DescribeKey(event.nativeScanCode());
        if (described)
            letter = AccessKeyLetter(event.nativeVirtualKey(), described->name, described->keysyms);
    }
    if (!letter)
        return nullptr;
    const auto found = std::find_if(accessKeys_.begin(), accessKeys_.end(), [&](const AccessKey &each) {
        return each.key == Qt::Key_A + (letter - 'a') && answers(each);
    });
    return found == accessKeys_.end() ? nullptr : &*found;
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

void ControlEvents::HearAltOnce(QWidget *window) { new AltSentAgainFilter(window, this); }

void ControlEvents::HelpKeys(QWidget *window, std::function<bool(const QWidget *)> hasHelp,
                             std::function<void(QWidget *, QPoint)> show)
{
    hasHelp_ = std::move(hasHelp);
    showHelp_ = std::move(show);
    // F1 is a key press that the focused control lets through to the window, not a
    // shortcut: Qt's shortcut map takes a shortcut's key before any key event exists,
    // so a screen reader would never hear the F1 press, and Orca tells a tool tip that
    // opens only when the last key it heard was F1 (else the key before, Tab or Escape).
    // As a key press it reaches the screen reader first, and the pop-up opens after it.
    On(window, QEvent::KeyPress, [this](QEvent *event) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (QWidget *focused = QApplication::focusWidget(); focused && hasHelp_(focused))
            showHelp_(focused, {});
        return true;
    });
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
