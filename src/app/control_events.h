#pragma once

// ControlEvents: the one way the events of a window's controls reach the window's
// operations, and the one home of the windows' keyboard and focus rules. A window owns
// one; each event of a control that the window acts on passes through it to the
// handler the window gave for that control and event type.
//
// Once the window begins to close or be destroyed, Shut() stops every handler: while
// a window is destroyed its children lose the focus one by one, and a focus-out must
// not then run an operation of a window that is half gone. Ending the program never
// commits anything.
//
// The focus rule: a field or list takes its value when the focus moves from it to
// another control of the same window (Tab, Shift+Tab, a click, an access key); not when
// its window is merely deactivated (another program, a modal window), when its own
// drop-down list opens or when the menu bar takes the keyboard.
//
// The keys, in the main window:
//   Tab, Shift+Tab  the next or previous control, in the window's tab order
//   Enter           presses Copy Code, or Reset Defaults or Quit where they have the
//                   focus; the focus stays, so an edit still pending is not taken
//   Alt+C, D, Q     move the focus to Copy Code, Reset Defaults or Quit, which takes a
//                   pending edit, then press it (Qt's own answer to an access key is a
//                   delayed click that leaves the focus where it was)
//   Alt alone       gives the menu bar the keyboard; Alt with another key never does,
//                   also with a screen reader listening
//   Alt+A           opens the About window
//   F1              the focused control's help; Shift+F1, then a click: any control's
//   Escape          nothing
// and in the About window:
//   Enter, Space    press OK where it has the focus; Enter on the picture does nothing
//   Alt+O           moves the focus to OK and presses it
//   Tab             between OK and the picture
//   Escape          nothing
//
// An access key is Alt and a Latin letter whatever the keyboard layout. Qt's shortcuts
// match it where a layout of the keyboard map gives that letter; a key press with Alt
// that no shortcut took is read against the keyboard map (AccessKeyLetter), so that
// with only a Russian, Greek, Arabic or Hebrew layout the keys of C, D, A, Q and O act.
//
// A pop-up that closes at the first key (a help topic, a context menu) holds the
// keyboard while it is open, and no shortcut of the window under it answers then. An
// access key still acts, with the one press: Alt and the letter close the pop-up and
// act, both from the letter's key press. Alt alone is held back while the pop-up is
// open and closes it when let go. (Were the pop-up to close at Alt's press, its
// keyboard grab would end while the letter may already be on its way to it; the
// letter would then reach a window that is gone, and be lost.)

#include <QEvent>
#include <QHash>
#include <QObject>
#include <QPoint>

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace huewright {

// The Latin letter, in lower case, that Alt and a key stand for as an access key, or 0.
// keysym is what the key gives in the active layout; layoutKeysyms what it gives
// unshifted in each layout of the keyboard map, in the map's order; keyName is its
// place on the keyboard as the map names it ("AB03", the third key of the bottom letter
// row). The letter is the key's own where the active layout gives a Latin one, then the
// one of the first layout that gives one (a Russian group beside a US one), and else
// the letter at the key's place on a US keyboard: with only a Russian, Greek, Arabic or
// Hebrew layout, Alt and the key where a US keyboard has its C still mean Alt+C.
// Symbols and names are X's keyboard extension's, which X11 and Wayland share.
char AccessKeyLetter(std::uint32_t keysym, std::string_view keyName, std::span<const std::uint32_t> layoutKeysyms);

class ControlEvents : public QObject {
public:
    // Returns whether it took the event, which then goes no further.
    using Handler = std::function<bool(QEvent *)>;

    ControlEvents() = default;
    ~ControlEvents() override;

    // The handler for one type of the control's events; one per control and type.
    void On(QWidget *control, QEvent::Type type, Handler handler);

    // The focus rule: leave runs when the focus moves from the control to another one.
    void OnLeaving(QWidget *control, std::function<void()> leave);
    // Runs once, the first time the control takes the focus: for what a control needs
    // only once the user works in it.
    void OnFirstFocus(QWidget *control, std::function<void()> first);

    // The control's access key, Alt and the letter marked with "&" in caption, runs act:
    // Qt's shortcut event where the keyboard gives that letter, and a key press read
    // with AccessKeyLetter where the active layout's letters are not Latin.
    void OnAccessKey(QWidget *control, const QString &caption, std::function<void()> act);
    void MoveFocusOnAccessKey(QAbstractButton *button);
    // Enter (either key) on the control presses the button; the focus stays.
    void PressOnEnter(QWidget *control, QAbstractButton *button);
    // Enter on the control does nothing, not even reach its window's buttons.
    void IgnoreEnter(QWidget *control);
    // Escape reaching the window does nothing: it has no cancel button.
    void IgnoreEscape(QWidget *window);
    // The window's menu bar hears of each Alt press once. A screen reader that listens
    // to the keyboard (Orca, through Qt's AT-SPI bridge) has Qt hold every key event
    // back and post it again once the reader has seen it. The menu bar has already
    // seen the Alt press as it came from the keyboard, and the access key or other key
    // pressed with Alt since; sent again, the press would make the menu bar take the
    // keyboard at Alt's release, after Alt+C or Alt+Down.
    void HearAltOnce(QWidget *window);

    // F1 and Shift+F1 in the window. hasHelp tells whether a control has help to show;
    // show shows it, at a global position or, where that is null, beside the control.
    // Each control a Shift+F1 click may land on is named with OfferHelp.
    void HelpKeys(QWidget *window, std::function<bool(const QWidget *)> hasHelp,
                  std::function<void(QWidget *, QPoint)> show);
    void OfferHelp(QWidget *control);

    // From now on no handler runs.
    void Shut() { shut_ = true; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct AccessKey {
        QWidget *control;
        int key;  // Qt::Key_A to Qt::Key_Z
        std::function<void()> act;
    };
    bool TakeKey(QObject *receiver, const QKeyEvent &event);
    bool TakeKeyInPopup(QWidget *popup, const QKeyEvent &event);
    bool TakeAccessKey(QObject *receiver, const QKeyEvent &event) const;
    const AccessKey *FindAccessKey(const QWidget *window, const QKeyEvent &event, bool latinToo) const;

    using Key = std::pair<const QObject *, int>;
    QHash<Key, Handler> handlers_;
    std::vector<AccessKey> accessKeys_;
    QObject *keyPresses_ = nullptr;  // watches the application's key presses and releases for TakeKey
    bool altHeldBack_ = false;       // a lone Alt press kept from an open pop-up
    std::function<bool(const QWidget *)> hasHelp_;
    std::function<void(QWidget *, QPoint)> showHelp_;
    bool shut_ = false;
};

}  // namespace huewright
