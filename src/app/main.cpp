// Huewright: choose the five colours of an HTML body tag and copy the tag.

#include "dialog_text.h"
#include "frm_main.h"
#include "program_identity.h"
#include "start_up_style.h"
#include "x11_window.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#ifdef HUEWRIGHT_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

// Qt aborts with a core dump when it finds no display; say so plainly instead.
bool DisplayMissing()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::strncmp(platform, "xcb", 3) != 0)
        return false;
    if (!platform && std::getenv("WAYLAND_DISPLAY") && !std::getenv("DISPLAY"))
        return false;  // Qt picks its Wayland platform where it has one
    const char *why = nullptr;
    if (huewright::CannotOpenX11Display(&why)) {
        std::fprintf(stderr, "huewright: cannot start: %s; it needs a graphical desktop.\n", why);
        return true;
    }
#endif
    return false;
}

#ifdef Q_OS_UNIX
// The end of a desktop session arrives as SIGTERM or SIGHUP: end as Quit does.
int signalPipe[2] = {-1, -1};

void OnEndSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(signalPipe[1], &byte, 1);
}

void QuitOnEndSignals(QApplication &app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}
#endif

}  // namespace

int main(int argc, char *argv[])
{
    if (DisplayMissing())
        return 1;

#ifdef HUEWRIGHT_HAVE_FONTCONFIG
    // Reading the font configuration is the largest single cost of a first window that
    // shows text, and Qt does it the first time it needs a font. Begun here on a thread
    // of its own, it runs while Qt connects to the display instead of after it.
    std::thread fontConfiguration([] { FcInit(); });
#endif
    // The menu bar belongs to the window's fixed layout, never to a desktop-wide one.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
#ifdef HUEWRIGHT_HAVE_FONTCONFIG
    fontConfiguration.join();
#endif
    huewright::IdentifyApplication();
    QApplication::setStyle(new huewright::StartUpStyle);
    QApplication::setFont(huewright::DialogFont());
#ifdef Q_OS_UNIX
    QuitOnEndSignals(app);
#endif

    frmMain window;
    window.show();
    window.activateWindow();
    return app.exec();
}
