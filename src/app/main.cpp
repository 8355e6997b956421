// Huewright: choose the five colours of an HTML body tag and copy the tag.

#include "accessibility_bus.h"
#include "font_warm_up.h"
#include "frm_main.h"
#include "information_options.h"
#include "program_identity.h"
#include "repeated_messages.h"
#include "session_bus.h"
#include "start_up_marks.h"
#include "start_up_report.h"
#include "start_up_style.h"

#include <QApplication>
#include <QScreen>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <time.h>  // NOLINT(modernize-deprecated-headers): POSIX timers, which <ctime> need not declare
#include <unistd.h>
#endif

namespace {

// The fewest bits per pixel the windows can be drawn with: Qt's painting of line edits
// fails on a screen with a colour palette (8 bits per pixel).
constexpr int kLeastScreenDepth = 15;

#ifdef Q_OS_UNIX
// The end of a desktop session arrives as SIGTERM or SIGHUP, Ctrl+C in a terminal as
// SIGINT: each ends the program as Quit does, handing the copied tag to a clipboard
// manager on the way. The event loop takes the signal from a pipe; should the loop be
// stuck (a call that never returns), a timer armed by the signal ends the program as
// the signal alone would have, within half a second. The loop disarms it as it takes
// the signal, and once the loop has ended (the hand-off may take longer) no signal
// arms it.
int signalPipe[2] = {-1, -1};
timer_t endTimer;
constexpr std::sig_atomic_t kLoopEnded = -1;
volatile std::sig_atomic_t endSignal = 0;  // the first end signal, or kLoopEnded
constexpr long kStuckLoopNanoseconds = 500'000'000;

void OnEndSignal(int signal)
{
    if (endSignal == 0) {
        endSignal = signal;
        itimerspec once{};
        once.it_value.tv_nsec = kStuckLoopNanoseconds;
        timer_settime(endTimer, 0, &once, nullptr);
    }
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(signalPipe[1], &byte, 1);
}

void OnStuckLoop(int)
{
    const int signal = endSignal;
    if (signal <= 0)
        return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    ::_exit(128 + signal);  // should the signal be blocked on this thread
}

void DisarmEndTimer()
{
    const itimerspec disarmed{};
    timer_settime(endTimer, 0, &disarmed, nullptr);
}

void QuitOnEndSignals(QApplication &app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    // Without the timer the signals keep their own action: the program ends at once.
    sigevent expiry{};
    expiry.sigev_notify = SIGEV_SIGNAL;
    expiry.sigev_signo = SIGALRM;
    if (timer_create(CLOCK_MONOTONIC, &expiry, &endTimer) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        DisarmEndTimer();
        QCoreApplication::quit();
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] {
        endSignal = kLoopEnded;
        DisarmEndTimer();
    });
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    action.sa_handler = OnStuckLoop;
    sigaction(SIGALRM, &action, nullptr);
    action.sa_handler = OnEndSignal;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        sigaction(signal, &action, nullptr);
}
#endif

}  // namespace

int main(int argc, char *argv[])
{
    huewright::StartUpMarks marks;
    // --help and --version are answered before anything else starts.
    huewright::AnswerInformationOptions(argc, argv);
    // Collecting begins before the font configuration is read; what fontconfig writes
    // as it reads is kept by the reading itself.
    huewright::StartUpReport startUp;
    // The font configuration is read while Qt connects to the display.
    huewright::FontWarmUp fonts;
    marks.Mark("fonts begun");
    // The menu bar belongs to the window's fixed layout, never to a desktop-wide one.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
    marks.Mark("application");
    fonts.Wait();
    marks.Mark("fonts read");
    if (const QScreen *screen = QGuiApplication::primaryScreen(); !screen)
        huewright::StartUpReport::Fail("the display has no screen to show the window on");
    else if (screen->depth() < kLeastScreenDepth)
        huewright::StartUpReport::Fail("the screen has " + std::to_string(screen->depth()) +
                                       " bits per pixel; the windows need at least " +
                                       std::to_string(kLeastScreenDepth));
    startUp.Finish();
    // What fontconfig said while it read, kept apart from the start-up's, follows it.
    std::fputs(fonts.Said().c_str(), stderr);
    // From here on, a message that comes again and again is said once, with a count.
    huewright::RepeatedMessages repeats;
    // Before the first window is shown, when Qt's accessibility first asks the session
    // bus: a bus that serves the display is used, and none is ever autolaunched.
    huewright::UseOnlyARunningSessionBus();
    // Before the bridge is on the accessibility bus: its calls' numbers are clamped.
    huewright::GuardAccessibilityBus();

    huewright::IdentifyApplication();
    huewright::UseProgramStyle();
#ifdef Q_OS_UNIX
    QuitOnEndSignals(app);
#endif

    // Closing the main window ends the program (frmMain::closeEvent), whatever else is
    // still open; no other window's closing does.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    marks.Mark("set up");
    frmMain window;
    marks.Mark("window built");
    window.show();
    window.activateWindow();
    marks.Mark("shown");
    marks.Report();
    const int status = app.exec();
    // Qt 6.4's Wayland platform may wait for good as it disconnects from the compositor
    // (its event thread stays blocked on a read that never comes). On Wayland nothing
    // is handed over at the end, so the program ends here, at once. Removable once the
    // oldest Qt the program supports returns from that disconnect: the Wayland
    // end-to-end test's endings (tests/e2e/wayland.sh) then pass without it.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        repeats.End();
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
