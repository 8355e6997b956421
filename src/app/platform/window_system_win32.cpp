// The window system's side of the windows on Windows.
//
// No task-bar button: Windows gives one to every visible top-level window that has no
// owner (unless it asks for WS_EX_APPWINDOW). A window without a Qt parent is given a
// hidden owner of the program's own, so both windows keep the normal dialog title bar
// (WS_EX_TOOLWINDOW would shrink it) and stay off the task bar; the About window is
// already owned by the main window. The owner is needed for as long as Qt keeps a
// window off the Windows task bar only by making it a tool window (Qt::Tool).
//
// The icon: the program file's own .ico, in the sizes Windows asks for, where the
// program file has one (the tests do not), in place of the compiled-in 32 x 32 image.
//
// The frame: Windows builds the native window with its final styles before it is
// shown, so its outer rectangle, and with it the frame, is known at once and never
// reported later.

#include "window_system.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <tuple>

#include <windows.h>

namespace huewright {
namespace {

// The hidden owner of the program's unparented top-level windows, made on first use
// and kept for the life of the program (an owner must outlive the windows it owns).
QWindow *HiddenOwner()
{
    static QWindow *owner = [] {
        auto *window = new QWindow;
        window->setObjectName("huewrightOwner");
        window->setFlags(Qt::Window | Qt::FramelessWindowHint);
        window->create();
        return window;
    }();
    return owner;
}

// The icon group that huewright.rc puts into the program file.
void UseTheProgramFilesIcon(HWND hwnd)
{
    const HINSTANCE program = GetModuleHandleW(nullptr);
    for (const auto &[which, width, height] :
         {std::tuple{ICON_BIG, SM_CXICON, SM_CYICON}, std::tuple{ICON_SMALL, SM_CXSMICON, SM_CYSMICON}}) {
        auto icon = static_cast<HICON>(LoadImageW(program, L"IDI_ICON1", IMAGE_ICON, GetSystemMetrics(width),
                                                  GetSystemMetrics(height), LR_DEFAULTCOLOR | LR_SHARED));
        if (icon)
            SendMessageW(hwnd, WM_SETICON, WPARAM(which), LPARAM(icon));
    }
}

}  // namespace

void PrepareTopLevel(QWidget *window)
{
    // A fixed dialog frame (WS_DLGFRAME) rather than a sizing border.
    window->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    UseTheProgramFilesIcon(reinterpret_cast<HWND>(window->winId()));
    QWindow *native = window->windowHandle();
    if (native && !native->transientParent())
        native->setTransientParent(HiddenOwner());
}

QRect ScreenGeometry(QWidget *window)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(reinterpret_cast<HWND>(window->winId()), MONITOR_DEFAULTTONEAREST),
                         &monitor))
        return window->screen()->geometry();
    const RECT &whole = monitor.rcMonitor;
    return {QPoint(whole.left, whole.top), QPoint(whole.right - 1, whole.bottom - 1)};
}

QMargins KnownFrame(QWidget *window)
{
    const auto hwnd = reinterpret_cast<HWND>(window->winId());
    RECT outer;
    RECT client;
    POINT clientOrigin{0, 0};
    if (!GetWindowRect(hwnd, &outer) || !GetClientRect(hwnd, &client) || !ClientToScreen(hwnd, &clientOrigin))
        return {};
    return {int(clientOrigin.x - outer.left), int(clientOrigin.y - outer.top),
            int(outer.right - (clientOrigin.x + client.right)), int(outer.bottom - (clientOrigin.y + client.bottom))};
}

QPoint ClientTopLeft(QWidget *window)
{
    POINT clientOrigin{0, 0};
    if (!ClientToScreen(reinterpret_cast<HWND>(window->winId()), &clientOrigin))
        return {};
    return {int(clientOrigin.x), int(clientOrigin.y)};
}

// Qt scales a place from the top left corner of the screen, which it leaves unscaled.
void PlaceClientArea(QWidget *window, QPoint clientTopLeft, QSize size, QPoint)
{
    const QPoint origin = window->screen()->geometry().topLeft();
    window->setGeometry(QRect(origin + (clientTopLeft - origin) / window->devicePixelRatioF(), size));
}

bool ReportedAt(QWidget *, QPoint) { return false; }

bool MovesUnread(QWidget *) { return false; }

bool IsOnScreen(QWidget *window) { return window->isVisible(); }

void OnWindowReport(QWidget *, std::function<void(WindowReport)>)
{
    // The frame is known before the window is shown and does not change afterwards,
    // and Windows puts a window where it is asked.
}

}  // namespace huewright
