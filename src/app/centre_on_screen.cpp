#include "centre_on_screen.h"

#include "twips.h"
#include "window_system.h"

#include <QWidget>

#include <memory>

namespace huewright {
namespace {

// Where the client area goes for the window of the given client size (in the window's
// own pixels) to be centred by its outer size, with the frame given: in the window
// system's device pixels, as its frame, place and screen are.
QPoint CentredClientTopLeft(QWidget *window, QSize size, QMargins frame)
{
    const qreal ratio = window->devicePixelRatioF();
    const QSize device(qRound(size.width() * ratio), qRound(size.height() * ratio));
    const QSize outer = device.grownBy(frame);
    const QRect whole = ScreenGeometry(window);

    const auto top = float(PixelsToTwips(whole.height()) / 2 - PixelsToTwips(outer.height()) / 2);
    const auto left = float(PixelsToTwips(whole.width()) / 2 - PixelsToTwips(outer.width()) / 2);
    const QPoint outerTopLeft(whole.x() + TwipsToPixels(double(left)), whole.y() + TwipsToPixels(double(top)));
    return outerTopLeft + QPoint(frame.left(), frame.top());
}

// How often the program moves a window again that the window manager put elsewhere
// than asked, before it leaves it where it is.
constexpr int kMostCorrections = 3;

// The program's placement of one window, followed as the window system reports on it.
class Placement {
public:
    Placement(QWidget *window, QSize size) : window_(window), size_(size) { Centre(); }

    void Follow(WindowReport report)
    {
        // Maximised all the same, the window is the window manager's for a while, and the
        // window system puts it back at its home: where the window manager has it now is
        // no misplacement to correct.
        if (report == WindowReport::Maximised) {
            settled_ = true;
            return;
        }
        // Moved since the latest report read (a busy program behind its events): judged
        // by where it is now, the window could be moved back from where the user put it
        // meanwhile. It is judged once the reports of those moves are read.
        if (MovesUnread(window_))
            return;
        // On the screen first: a window manager has framed and placed a window before it
        // shows it, so what is read after is its place.
        const bool onScreen = IsOnScreen(window_);
        const QMargins frame = KnownFrame(window_);
        const QPoint client = ClientTopLeft(window_);
        if (report == WindowReport::Answer)
            awaitingAnswer_ = false;
        const bool shownBefore = shown_;
        shown_ = shown_ || onScreen;
        if (frame != seenFrame_) {
            seenFrame_ = frame;
            // The first frame reported after a placement without one always counts (the
            // window manager may also have placed the window its own way meanwhile), and
            // so does any before the window was first on the screen. After that, a window
            // found anywhere but where the program once put it was moved by the user, and
            // stays.
            if (placedWith_.isNull() || !shownBefore || putAt_.contains(client)) {
                // Unless the window manager has already put it in the centre by this
                // frame, where it is as this report is judged (read again, it may have
                // been moved by the user meanwhile), or where it was reported before
                // another hand moved it.
                const QPoint centre = CentredClientTopLeft(window_, size_, frame);
                if (onScreen && (client == centre || ReportedAt(window_, centre))) {
                    placedWith_ = frame;
                    putAt_.append(centre);
                    settled_ = true;
                    return;
                }
                Centre();
                return;
            }
            settled_ = true;
        }
        if (settled_ || !onScreen)
            return;
        // On the screen: where the window manager put the window is known now. Some
        // place a new window's frame where the client was asked for (i3, evilwm) and
        // move it as asked once it is on the screen: those are asked once more for the
        // same place. One that misses it again is asked by the difference. Each move
        // waits for the answer to the one before (some window managers answer none:
        // there the window is judged whenever it is seen in its place). Needed for as
        // long as a supported window manager places a new frame that way.
        const QPoint wanted = CentredClientTopLeft(window_, size_, frame);
        // Found where an earlier move put it, the window has not yet taken the latest
        // one: the report was no answer to it, but an older one that the X server passed
        // on after the latest request (KWin answers each _NET_REQUEST_FRAME_EXTENTS, and
        // sets _NET_FRAME_EXTENTS as it takes a new window on). Judged by it, the move
        // still under way would be corrected as a miss, past its place. The window
        // manager is asked for the same place again (a window manager moves a window
        // once for a move asked twice), with an answer, a few times at most.
        if (!awaitingAnswer_ && client != wanted && client != asked_ && putAt_.contains(client) &&
            reasks_ < kMostCorrections) {
            ++reasks_;
            awaitingAnswer_ = true;
            PlaceClientArea(window_, asked_, size_, wanted);
            return;
        }
        if (client == wanted || (!awaitingAnswer_ && corrections_ == kMostCorrections)) {
            putAt_.append(client);
            settled_ = true;
            return;
        }
        // Reported at its place after the latest move, but found elsewhere now: the
        // window got there, and another hand (the user) moved it since, which the
        // program has not yet read of (a busy machine, a program behind its events) or
        // which came before the window manager's answer. That move stays.
        if (ReportedAt(window_, wanted)) {
            putAt_.append(wanted);
            settled_ = true;
            return;
        }
        if (!awaitingAnswer_)
            Ask(corrections_++ == 0 ? wanted : asked_ + (wanted - client), wanted);
    }

private:
    // Centres the window by the frame known now. Placed by its client area, which every
    // platform positions the same way.
    void Centre()
    {
        placedWith_ = seenFrame_ = KnownFrame(window_);
        corrections_ = 0;
        const QPoint wanted = CentredClientTopLeft(window_, size_, placedWith_);
        // Already there on the screen (a frame reported late that a window manager
        // placed by): nothing to ask, and perhaps no answer would come.
        settled_ = IsOnScreen(window_) && ClientTopLeft(window_) == wanted;
        if (settled_)
            putAt_.append(wanted);
        else
            Ask(wanted, wanted);
    }

    // Asks for the client area at the place, on the way to where the window belongs.
    void Ask(QPoint clientTopLeft, QPoint home)
    {
        asked_ = clientTopLeft;
        putAt_.append(clientTopLeft);
        reasks_ = 0;
        // A window not yet on the screen is judged once it is there.
        awaitingAnswer_ = IsOnScreen(window_);
        PlaceClientArea(window_, clientTopLeft, size_, home);
    }

    QWidget *window_;
    QSize size_;           // in the window's own pixels; the rest in device pixels
    QMargins placedWith_;  // the frame of the latest centring
    QMargins seenFrame_;   // the frame last reported
    QPoint asked_;         // where the client area was asked for last
    // Where the program ever put the window (a window manager busy taking the window on
    // may miss the latest move) or found it where it wanted it.
    QList<QPoint> putAt_;
    bool settled_ = false;         // at its place, or left where it is
    bool shown_ = false;           // on the screen at some report so far
    bool awaitingAnswer_ = false;  // the window system has not yet answered the latest move
    int corrections_ = 0;
    int reasks_ = 0;  // answers asked for again since the latest move
};

}  // namespace

void CentreOnScreen(QWidget *window)
{
    window->ensurePolished();
    window->adjustSize();
    // The size the window has now is the one it keeps. Later, while a window manager
    // takes the window on, Qt's record of its size and place may for a moment be an
    // older one, so neither is read back from Qt: the size is this one, and the place
    // is the window system's.
    auto placement = std::make_shared<Placement>(window, window->size());
    OnWindowReport(window, [placement](WindowReport report) { placement->Follow(report); });
}

}  // namespace huewright
