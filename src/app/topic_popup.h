#pragma once

// A help topic shown in a small pop-up beside a control, until the next key or click.
//
// The pop-up is a box in the tool-tip colours holding the topic as rich text, below the
// control (or above it where the screen ends) and never off the screen. It takes the
// keyboard while it is open: the first key pressed since it opened closes it and goes no
// further (a key held down since before repeats, and that is no new key; Alt and the
// access keys, which control_events.h answers while it is open, act as well), and so does
// the first click anywhere but on the pop-up itself; a click on the pop-up closes it
// when the button is let go, and the release of the click that opened it does not. One
// topic is shown at a time: a new one replaces the one shown. A screen reader hears of it
// as a tool tip whose name is the topic's text.
//
// It is the program's own because Qt's public help API (QWhatsThis) shows its text only
// in a window whose class is private to Qt, which no program can find, name or describe
// to a screen reader without naming that private class. It stays needed as long as Qt
// offers no public pop-up with this behaviour, or no public way to reach the one that
// QWhatsThis::showText() opens; with either, this can give way to it. What's This mode
// (Shift+F1 and a click) remains Qt's public QWhatsThis.

#include <QPoint>
#include <QString>
#include <QTextDocument>
#include <QWidget>

namespace huewright {

class TopicPopup : public QWidget {
    Q_OBJECT

public:
    // Shows the rich text for the control: centred below the control when wider than it
    // (else centred on `where`, a global position), above the control where there is no
    // room below.
    static void Show(const QString &richText, QWidget *control, QPoint where);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    explicit TopicPopup(const QString &richText);
    void Place(const QWidget *control, QPoint where);

    const int shadowRoom_;  // room for a shadow of its own, where the system casts none
    QTextDocument text_;
    bool pressed_ = false;  // a button went down since it opened
};

}  // namespace huewright
