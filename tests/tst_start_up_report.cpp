// The one line of a failed start, from what Qt 6.4 and the libraries below it say on
// the way: the messages as the report collects them ("category: text" lines), what the
// libraries wrote to stderr themselves, and Qt's final fatal message. The texts are
// those that Debian 12's Qt 6.4.2, X library and fontconfig give under the condition
// each row names (the end-to-end test, e2e/e2e.sh, starts the program under most of
// them); the refusals of an older X server and of a full one are those servers' words.

#include "font_warm_up.h"
#include "start_up_report.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QTemporaryFile>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#ifdef Q_OS_UNIX
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// Qt's last word on every failed platform start, with the plugins Debian 12 installs.
const QByteArray kNoPlugin =
    "This application failed to start because no Qt platform plugin could be initialized. Reinstalling the "
    "application may fix this problem.\n\nAvailable platform plugins are: wayland-egl, minimal, linuxfb, "
    "offscreen, xcb, eglfs, vnc, vkkhrdisplay, minimalegl, wayland.\n";

// The X platform that could not connect to the display named (DISPLAY or -display).
QByteArray XcbFailed(const QByteArray &display)
{
    return "qt.qpa.xcb: could not connect to display " + display +
           "\nqt.qpa.plugin: Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found.\n";
}

// The Wayland platform that could not connect, with the system's reason; its message
// comes without a category.
QByteArray WaylandFailed(const QByteArray &why)
{
    return "Failed to create wl_display (" + why +
           ")\nqt.qpa.plugin: Could not load the Qt platform plugin \"wayland\" in \"\" even though it was found.\n";
}

const QByteArray kNoRuntimeFolder = "error: XDG_RUNTIME_DIR is invalid or not set in the environment.\n";

const QByteArray kNoFontConfiguration = "Fontconfig error: Cannot load default config file: No such file: (null)\n";

#ifdef Q_OS_UNIX
// Runs a start-up in a child process (it ends the process) and returns what the child
// wrote to stderr.
QByteArray StderrOfChild(const std::function<void()> &startUp)
{
    int output[2];
    if (::pipe(output) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(output[0]);
        ::dup2(output[1], STDERR_FILENO);
        ::close(output[1]);
        startUp();
        std::_Exit(0);
    }
    ::close(output[1]);
    QByteArray text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(output[0], buffer, sizeof buffer)) != 0;) {
        if (got > 0)
            text.append(buffer, got);
        else if (errno != EINTR)
            break;
    }
    ::close(output[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return text;
}

// Qt's X platform refused by the X server, as the libraries and Qt say it: the reason
// (written by the X library in two writes), Qt's message and its fatal end.
[[noreturn]] void RefusedByTheXServer()
{
    const std::string_view refusal = "Invalid MIT-MAGIC-COOKIE-1 key";
    [[maybe_unused]] auto wrote = ::write(STDERR_FILENO, refusal.data(), refusal.size());
    wrote = ::write(STDERR_FILENO, "\n", 1);
    static const QLoggingCategory xcb("qt.qpa.xcb");
    qCWarning(xcb, "could not connect to display :97");
    qFatal("%s", kNoPlugin.constData());
}

#endif

}  // namespace

class TestStartUpReport : public QObject {
    Q_OBJECT
private slots:
    void reason_data();
    void reason();
    void reasonWhileFontconfigWrites();
    void fontconfigIsHeardAfterAStart();
};

void TestStartUpReport::reason_data()
{
    QTest::addColumn<QByteArray>("messages");
    QTest::addColumn<QByteArray>("libraries");
    QTest::addColumn<QByteArray>("fatal");
    QTest::addColumn<QByteArray>("waylandDisplay");  // empty: WAYLAND_DISPLAY not set
    QTest::addColumn<QString>("reason");

    // X11. The X library writes the X server's reason for refusing a connection itself.
    QTest::newRow("DISPLAY empty or not set") << XcbFailed("") << QByteArray() << kNoPlugin << QByteArray()
                                              << "no X display to show its window on (DISPLAY is not set)";
    QTest::newRow("no X server at the display")
        << XcbFailed(":999") << QByteArray() << kNoPlugin << QByteArray() << "cannot connect to the X display :999";
    QTest::newRow("a display on another host, with its screen")
        << XcbFailed("localhost:10.0") << QByteArray() << kNoPlugin << QByteArray()
        << "cannot connect to the X display localhost:10.0";
    QTest::newRow("refused: no cookie (XAUTHORITY=/dev/null)")
        << XcbFailed(":97") << QByteArray("Authorization required, but no authorization protocol specified\n\n")
        << kNoPlugin << QByteArray()
        << "cannot connect to the X display :97: Authorization required, but no authorization protocol specified";
    QTest::newRow("refused: wrong cookie")
        << XcbFailed(":97") << QByteArray("Invalid MIT-MAGIC-COOKIE-1 key\n") << kNoPlugin << QByteArray()
        << "cannot connect to the X display :97: Invalid MIT-MAGIC-COOKIE-1 key";
    QTest::newRow("refused: no cookie, in older X servers' words")
        << XcbFailed(":0") << QByteArray("No protocol specified\n") << kNoPlugin << QByteArray()
        << "cannot connect to the X display :0: No protocol specified";
    QTest::newRow("refused: the server is full")
        << XcbFailed(":0") << QByteArray("Maximum number of clients reached\n") << kNoPlugin << QByteArray()
        << "cannot connect to the X display :0: Maximum number of clients reached";
    // Fontconfig, reading the configuration on a thread of its own meanwhile, writes to
    // stderr too, before the X library or after it; it is never the reason.
    QTest::newRow("refused, fontconfig's complaint first")
        << XcbFailed(":97") << kNoFontConfiguration + "Invalid MIT-MAGIC-COOKIE-1 key\n"
        << kNoPlugin << QByteArray() << "cannot connect to the X display :97: Invalid MIT-MAGIC-COOKIE-1 key";
    QTest::newRow("refused, fontconfig's complaint after")
        << XcbFailed(":97") << "Invalid MIT-MAGIC-COOKIE-1 key\n" + kNoFontConfiguration << kNoPlugin << QByteArray()
        << "cannot connect to the X display :97: Invalid MIT-MAGIC-COOKIE-1 key";
    QTest::newRow("no X server, fontconfig's complaint alone")
        << XcbFailed(":999") << kNoFontConfiguration << kNoPlugin << QByteArray()
        << "cannot connect to the X display :999";

    // Wayland (QT_QPA_PLATFORM=wayland). The line names the socket the user's
    // environment named.
    QTest::newRow("Wayland: no socket of that name")
        << WaylandFailed("No such file or directory") << QByteArray() << kNoPlugin << QByteArray("wayland-9")
        << "cannot connect to the Wayland display wayland-9 (Failed to create wl_display (No such file or directory))";
    QTest::newRow("Wayland: the socket of a compositor that ended")
        << WaylandFailed("Connection refused") << QByteArray() << kNoPlugin << QByteArray("wayland-1")
        << "cannot connect to the Wayland display wayland-1 (Failed to create wl_display (Connection refused))";
    QTest::newRow("Wayland: WAYLAND_DISPLAY not set")
        << WaylandFailed("No such file or directory") << QByteArray() << kNoPlugin << QByteArray()
        << "cannot connect to the Wayland display wayland-0 (Failed to create wl_display (No such file or directory))";
    // Without QT_QPA_PLATFORM Qt tries Wayland first where WAYLAND_DISPLAY is set, then X.
    // The Wayland library says itself where the runtime folder, which holds the
    // compositor's socket, is missing.
    QTest::newRow("Wayland: no runtime folder")
        << WaylandFailed("No such file or directory") << kNoRuntimeFolder << kNoPlugin << QByteArray()
        << "cannot connect to the Wayland display wayland-0 (XDG_RUNTIME_DIR is invalid or not set in the environment)";
    // Without QT_QPA_PLATFORM Qt tries Wayland first where WAYLAND_DISPLAY is set, then
    // X: without a DISPLAY the Wayland display is the cause, with one both are.
    QTest::newRow("a stale Wayland socket, then no DISPLAY")
        << WaylandFailed("No such file or directory") + XcbFailed("") << QByteArray() << kNoPlugin
        << QByteArray("wayland-9")
        << "cannot connect to the Wayland display wayland-9 (Failed to create wl_display (No such file or directory))";
    QTest::newRow("a stale Wayland socket without a runtime folder, then no DISPLAY")
        << WaylandFailed("No such file or directory") + XcbFailed("") << kNoRuntimeFolder << kNoPlugin
        << QByteArray("wayland-9")
        << "cannot connect to the Wayland display wayland-9 (XDG_RUNTIME_DIR is invalid or not set in the environment)";
    QTest::newRow("a stale Wayland socket, then an X display with no server")
        << WaylandFailed("Connection refused") + XcbFailed(":999") << QByteArray() << kNoPlugin
        << QByteArray("wayland-1")
        << "cannot connect to the Wayland display wayland-1 (Failed to create wl_display (Connection refused)); cannot "
           "connect to the X display :999";
    QTest::newRow("no runtime folder for Wayland, then an X display that refuses")
        << WaylandFailed("No such file or directory") + XcbFailed(":97")
        << kNoRuntimeFolder + "Invalid MIT-MAGIC-COOKIE-1 key\n"
        << kNoPlugin << QByteArray("wayland-1")
        << "cannot connect to the Wayland display wayland-1 (XDG_RUNTIME_DIR is invalid or not set in the "
           "environment); "
           "cannot connect to the X display :97: Invalid MIT-MAGIC-COOKIE-1 key";

    // The platform asked for (QT_QPA_PLATFORM or -platform) is not installed.
    QTest::newRow("unknown platform")
        << QByteArray("qt.qpa.plugin: Could not find the Qt platform plugin \"bogus\" in \"\"\n") << QByteArray()
        << kNoPlugin << QByteArray()
        << "Qt has no platform plugin \"bogus\" (it has: wayland-egl, minimal, linuxfb, offscreen, xcb, eglfs, vnc, "
           "vkkhrdisplay, minimalegl, wayland)";
    QTest::newRow("unknown platform, plugins from a folder of their own (QT_QPA_PLATFORM_PLUGIN_PATH)")
        << QByteArray("qt.qpa.plugin: Could not find the Qt platform plugin \"bogus\" in \"/opt/qt/plugins\"\n")
        << QByteArray() << kNoPlugin << QByteArray()
        << "Qt has no platform plugin \"bogus\" (it has: wayland-egl, minimal, linuxfb, offscreen, xcb, eglfs, vnc, "
           "vkkhrdisplay, minimalegl, wayland)";

    // Anything else: the first thing said.
    QTest::newRow("a plugin's own fatal message (eglfs without a graphics card)")
        << QByteArray() << QByteArray() << QByteArray("Could not find DRM device!") << QByteArray()
        << "Could not find DRM device!";
    QTest::newRow("eglfs without a graphics card, without a runtime folder")
        << QByteArray("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'\n") << QByteArray()
        << QByteArray("Could not find DRM device!") << QByteArray() << "Could not find DRM device!";
    QTest::newRow("nothing said before Qt's last word")
        << QByteArray() << QByteArray() << kNoPlugin << QByteArray()
        << "This application failed to start because no Qt platform plugin could be initialized. Reinstalling the "
           "application may fix this problem.";
}

void TestStartUpReport::reason()
{
    QFETCH(QByteArray, messages);
    QFETCH(QByteArray, libraries);
    QFETCH(QByteArray, fatal);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QString, reason);

    if (waylandDisplay.isEmpty())
        qunsetenv("WAYLAND_DISPLAY");
    else
        qputenv("WAYLAND_DISPLAY", waylandDisplay);
    QCOMPARE(QString::fromStdString(
                 huewright::StartUpFailureReason(messages.toStdString(), libraries.toStdString(), fatal.toStdString())),
             reason);
}

// Fontconfig writes to stderr from the font reading's thread (a warning in three writes
// for each fault of a configuration with a great many) all the while the X library
// writes the X server's reason and Qt ends the start: the reason is the line's end
// every time, neither split by fontconfig's words nor overwritten by them.
void TestStartUpReport::reasonWhileFontconfigWrites()
{
#ifndef Q_OS_UNIX
    QSKIP("stderr is captured where the platform has file descriptors");
#else
    QTemporaryFile configuration;
    QVERIFY(configuration.open());
    configuration.write("<?xml version=\"1.0\"?>\n<fontconfig>\n");
    for (int fault = 0; fault < 200'000; ++fault)
        configuration.write("<no-such-element/>\n");
    configuration.write("</fontconfig>\n");
    configuration.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(configuration.fileName()));

    const QByteArray expected =
        "huewright: cannot start: cannot connect to the X display :97: Invalid MIT-MAGIC-COOKIE-1 key\n";
    QByteArrayList wrong;
    for (int attempt = 0; attempt < 50; ++attempt) {
        const QByteArray said = StderrOfChild([] {
            huewright::StartUpReport startUp;
            huewright::FontWarmUp fonts;
            // Under way: fontconfig has begun writing its warnings.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            RefusedByTheXServer();
        });
        if (said != expected)
            wrong.append(said.left(200));
    }
    qunsetenv("FONTCONFIG_FILE");
    QVERIFY2(wrong.isEmpty(), QByteArray::number(wrong.size()) + " of 50 starts said: " + wrong.join(" | "));
#endif
}

// What fontconfig says as it reads, kept apart while the platform starts, is said once
// the platform has started, and only once.
void TestStartUpReport::fontconfigIsHeardAfterAStart()
{
#ifndef Q_OS_UNIX
    QSKIP("stderr is captured where the platform has file descriptors");
#else
    qputenv("FONTCONFIG_FILE", "/nonexistent");
    const QByteArray said = StderrOfChild([] {
        huewright::StartUpReport startUp;
        huewright::FontWarmUp fonts;
        fonts.Wait();
        startUp.Finish();
        std::fputs(fonts.Said().c_str(), stderr);
    });
    qunsetenv("FONTCONFIG_FILE");
    QCOMPARE(said, kNoFontConfiguration);
#endif
}

QTEST_APPLESS_MAIN(TestStartUpReport)
#include "tst_start_up_report.moc"
