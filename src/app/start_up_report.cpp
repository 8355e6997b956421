#include "start_up_report.h"
#include "stderr_capture.h"

#include <QRegularExpression>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace huewright {
namespace {

// What the current report collected: Qt's messages and, where the platform captures
// stderr, whatever the libraries wrote there themselves.
struct Collected {
    std::mutex lock;
    bool collecting = false;
    std::string messages;
    QtMessageHandler previous = nullptr;
    std::unique_ptr<StderrCapture> libraryOutput;
};

Collected &Current()
{
    static Collected collected;
    return collected;
}

void Collect(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    Collected &c = Current();
    std::unique_lock guard(c.lock);
    if (!c.collecting) {
        guard.unlock();
        if (c.previous)
            c.previous(type, context, text);
        return;
    }
    if (type != QtFatalMsg) {
        if (context.category && std::strcmp(context.category, "default") != 0)
            c.messages.append(context.category).append(": ");
        c.messages.append(text.toStdString()).append("\n");
        return;
    }
    const std::string libraries = c.libraryOutput ? c.libraryOutput->Text() : std::string();
    const std::string messages = c.messages;
    guard.unlock();
    StartUpReport::Fail(StartUpFailureReason(messages, libraries, text.toStdString()));
}

std::string Captured(const QRegularExpressionMatch &match, int group) { return match.captured(group).toStdString(); }

// What the Wayland library writes of its own where the runtime folder, in which the
// compositor's socket lies, is missing.
const QLatin1String kNoRuntimeFolder("XDG_RUNTIME_DIR is invalid or not set in the environment");

// What the X library wrote of its own when the X server refused the connection: the
// server's reason, a line of its own ("Invalid MIT-MAGIC-COOKIE-1 key", "Authorization
// required, but no authorization protocol specified", "Maximum number of clients
// reached"). Fontconfig, which reads the font configuration meanwhile on a thread of
// its own, writes to a capture of that thread; a line of its that still comes here (a
// system that cannot keep one thread's writes apart) is not the reason, nor is the
// Wayland library's line where Qt tried Wayland first.
std::string XLibraryReason(const QString &libraries)
{
    for (const QString &line : libraries.split(QLatin1Char('\n'))) {
        if (const QString text = line.trimmed();
            !text.isEmpty() && !text.startsWith(QLatin1String("Fontconfig")) && !text.contains(kNoRuntimeFolder))
            return text.toStdString();
    }
    return {};
}

// Qt's notices about the runtime folder ("QStandardPaths: XDG_RUNTIME_DIR not set,
// defaulting to ..."), which Qt works around: never the reason a platform failed.
bool IsSideNote(const QString &line) { return line.startsWith(QLatin1String("QStandardPaths: ")); }

}  // namespace

std::string StartUpFailureReason(const std::string &messages, const std::string &libraries, const std::string &fatal)
{
    const QString all = QString::fromStdString(messages + libraries);
    const QString last = QString::fromStdString(fatal);
    static const QRegularExpression x11(QStringLiteral("could not connect to display ?(\\S*)"));
    static const QRegularExpression plugin(QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""));
    static const QRegularExpression available(QStringLiteral("Available platform plugins are: ([^.\\n]*)"));
    static const QRegularExpression wayland(QStringLiteral("(Failed to create wl_display[^\\n]*)"));

    // Qt tries Wayland first where WAYLAND_DISPLAY names a socket, and X after it.
    std::string waylandReason;
    if (const auto match = wayland.match(all); match.hasMatch()) {
        waylandReason = "cannot connect to the Wayland display " +
                        qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0")).toStdString();
        waylandReason += QString::fromStdString(libraries).contains(kNoRuntimeFolder)
                             ? " (" + QString(kNoRuntimeFolder).toStdString() + ")"
                             : " (" + Captured(match, 1) + ")";
    }
    if (const auto match = x11.match(all); match.hasMatch()) {
        const std::string display = Captured(match, 1);
        // X without a display was only Qt's second try: the Wayland display is the one
        // the session names.
        if (display.empty())
            return waylandReason.empty() ? "no X display to show its window on (DISPLAY is not set)" : waylandReason;
        std::string reason = "cannot connect to the X display " + display;
        if (const std::string why = XLibraryReason(QString::fromStdString(libraries)); !why.empty())
            reason += ": " + why;
        return waylandReason.empty() ? reason : waylandReason + "; " + reason;
    }
    if (!waylandReason.empty())
        return waylandReason;
    if (const auto match = plugin.match(all + last); match.hasMatch()) {
        std::string reason = "Qt has no platform plugin \"" + Captured(match, 1) + "\"";
        if (const auto list = available.match(last); list.hasMatch())
            reason += " (it has: " + Captured(list, 1) + ")";
        return reason;
    }
    // Anything else: the first thing said, which is usually the cause, but for Qt's
    // notices on the way; else Qt's (or the plugin's) own last word.
    for (const QString &line : all.split(QLatin1Char('\n'))) {
        if (const QString text = line.trimmed(); !text.isEmpty() && !IsSideNote(text))
            return text.toStdString();
    }
    return last.section('\n', 0, 0).toStdString();
}

StartUpReport::StartUpReport()
{
    Collected &c = Current();
    std::lock_guard guard(c.lock);
    c.collecting = true;
    c.libraryOutput = std::make_unique<StderrCapture>();
    c.previous = qInstallMessageHandler(Collect);
}

StartUpReport::~StartUpReport() { Finish(); }

void StartUpReport::Finish()
{
    Collected &c = Current();
    std::unique_lock guard(c.lock);
    if (!c.collecting)
        return;
    c.collecting = false;
    const std::string libraries = c.libraryOutput->End();
    c.libraryOutput.reset();
    qInstallMessageHandler(c.previous);
    std::fputs(c.messages.c_str(), stderr);
    std::fputs(libraries.c_str(), stderr);
    c.messages.clear();
}

void StartUpReport::Fail(const std::string &reason)
{
    // What was collected on the way is left unsaid: the one line says it all. It goes
    // past the collection to the real stderr, which the collection keeps until the end,
    // so that nothing another thread writes meanwhile (fontconfig's, reading the font
    // configuration) can come after it.
    const std::string line = "huewright: cannot start: " + reason + "\n";
    Collected &c = Current();
    int out = -1;
    if (c.lock.try_lock()) {
        out = c.libraryOutput ? c.libraryOutput->Original() : -1;
        c.lock.unlock();
    }
#ifdef Q_OS_UNIX
    if (out >= 0) {
        for (std::size_t done = 0; done < line.size();) {
            const ssize_t wrote = ::write(out, line.data() + done, line.size() - done);
            if (wrote <= 0)
                break;
            done += std::size_t(wrote);
        }
        std::_Exit(1);
    }
#else
    (void)out;
#endif
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace huewright
