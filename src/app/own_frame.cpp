#include "own_frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <cstring>

#ifdef HUEWRIGHT_HAVE_WAYLAND
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>
#endif

namespace huewright {
namespace {

#ifdef HUEWRIGHT_HAVE_WAYLAND
// What the compositor offers, and what it answered for the probe window.
struct Compositor {
    wl_compositor *surfaces = nullptr;
    xdg_wm_base *shell = nullptr;
    zxdg_decoration_manager_v1 *decorations = nullptr;
    std::uint32_t mode = 0;   // the frame mode it configured; 0 while it has not
    bool configured = false;  // the probe window's first configure is complete
};

void Bind(void *data, wl_registry *registry, std::uint32_t name, const char *interface, std::uint32_t)
{
    auto *compositor = static_cast<Compositor *>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        compositor->surfaces = static_cast<wl_compositor *>(wl_registry_bind(registry, name, &wl_compositor_interface, 1));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
        compositor->shell = static_cast<xdg_wm_base *>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
    else if (std::strcmp(interface, zxdg_decoration_manager_v1_interface.name) == 0)
        compositor->decorations = static_cast<zxdg_decoration_manager_v1 *>(
            wl_registry_bind(registry, name, &zxdg_decoration_manager_v1_interface, 1));
}

// The mode the compositor gives a window that asks it for a server-side frame. A window
// is made for the question and never mapped: it gets no buffer, so nothing is shown.
std::uint32_t AnsweredMode(wl_display *display, Compositor &compositor)
{
    static const xdg_wm_base_listener shellListener = {
        [](void *, xdg_wm_base *shell, std::uint32_t serial) { xdg_wm_base_pong(shell, serial); },
    };
    static const xdg_surface_listener surfaceListener = {
        [](void *data, xdg_surface *, std::uint32_t) { static_cast<Compositor *>(data)->configured = true; },
    };
    static const xdg_toplevel_listener toplevelListener = {
        [](void *, xdg_toplevel *, std::int32_t, std::int32_t, wl_array *) {},
        [](void *, xdg_toplevel *) {},
        [](void *, xdg_toplevel *, std::int32_t, std::int32_t) {},
        [](void *, xdg_toplevel *, wl_array *) {},
    };
    static const zxdg_toplevel_decoration_v1_listener decorationListener = {
        [](void *data, zxdg_toplevel_decoration_v1 *, std::uint32_t mode) { static_cast<Compositor *>(data)->mode = mode; },
    };
    xdg_wm_base_add_listener(compositor.shell, &shellListener, nullptr);
    wl_surface *surface = wl_compositor_create_surface(compositor.surfaces);
    xdg_surface *shellSurface = xdg_wm_base_get_xdg_surface(compositor.shell, surface);
    xdg_surface_add_listener(shellSurface, &surfaceListener, &compositor);
    xdg_toplevel *toplevel = xdg_surface_get_toplevel(shellSurface);
    xdg_toplevel_add_listener(toplevel, &toplevelListener, nullptr);
    zxdg_toplevel_decoration_v1 *decoration =
        zxdg_decoration_manager_v1_get_toplevel_decoration(compositor.decorations, toplevel);
    zxdg_toplevel_decoration_v1_add_listener(decoration, &decorationListener, &compositor);
    zxdg_toplevel_decoration_v1_set_mode(decoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    wl_surface_commit(surface);
    // The answer to the first commit: the decoration's mode, then the surface's
    // configure, which a compositor may send after the round trip's own reply.
    for (int trip = 0; trip < 10 && !compositor.configured; ++trip)
        if (wl_display_roundtrip(display) < 0)
            break;
    zxdg_toplevel_decoration_v1_destroy(decoration);
    xdg_toplevel_destroy(toplevel);
    xdg_surface_destroy(shellSurface);
    wl_surface_destroy(surface);
    wl_display_roundtrip(display);
    return compositor.configured ? compositor.mode : std::uint32_t(ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
}
#endif

// Whether the compositor draws the windows' frames. Where it offers no frames at all
// (no xdg-decoration), it leaves them to the program; where it offers them, it may still
// answer a window that asks for one that the window draws its own (cage does): so a
// window that is never shown asks it. Asked on a connection of its own, once.
bool CompositorDrawsFrames()
{
#ifdef HUEWRIGHT_HAVE_WAYLAND
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return true;  // nothing to ask: leave the frame to Qt
    Compositor compositor;
    static const wl_registry_listener listener = {Bind, [](void *, wl_registry *, std::uint32_t) {}};
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &compositor);
    wl_display_roundtrip(display);
    bool draws = compositor.decorations != nullptr;
    if (draws && compositor.surfaces && compositor.shell)
        draws = AnsweredMode(display, compositor) == ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE;
    if (compositor.decorations)
        zxdg_decoration_manager_v1_destroy(compositor.decorations);
    if (compositor.shell)
        xdg_wm_base_destroy(compositor.shell);
    if (compositor.surfaces)
        wl_compositor_destroy(compositor.surfaces);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return draws;
#else
    return true;
#endif
}

// The title bar: the icon, the title and a close button over the window's full width,
// in the colours of a selection while the window is active, in grey while it is not.
class TitleBar : public QWidget {
public:
    explicit TitleBar(QWidget *window) : QWidget(window), window_(window)
    {
        setObjectName("ownTitleBar");
        setAutoFillBackground(true);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(4, 2, 2, 2);
        row->setSpacing(4);

        auto *icon = new QLabel(this);
        icon->setPixmap(window->windowIcon().pixmap(16, 16));
        row->addWidget(icon);

        title_ = new QLabel(window->windowTitle(), this);
        title_->setObjectName("ownTitle");
        QFont bold = title_->font();
        bold.setBold(true);
        title_->setFont(bold);
        row->addWidget(title_, 1);

        auto *close = new QToolButton(this);
        close->setObjectName("ownClose");
        close->setAccessibleName("Close");
        close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, window));
        close->setAutoRaise(true);
        close->setFocusPolicy(Qt::NoFocus);
        connect(close, &QToolButton::clicked, window, &QWidget::close);
        row->addWidget(close);

        setFixedHeight(qMax(22, sizeHint().height()));
        window->installEventFilter(this);
        Paint();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
            setGeometry(0, 0, window_->width(), height());
            break;
        case QEvent::ActivationChange:
            Paint();
            break;
        case QEvent::WindowTitleChange:
            title_->setText(window_->windowTitle());
            break;
        default:
            break;
        }
        return false;
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && window_->windowHandle())
            window_->windowHandle()->startSystemMove();
    }

private:
    void Paint()
    {
        const bool active = window_->isActiveWindow();
        QPalette colours = palette();
        colours.setColor(QPalette::Window, colours.color(active ? QPalette::Highlight : QPalette::Mid));
        colours.setColor(QPalette::WindowText, colours.color(active ? QPalette::HighlightedText : QPalette::WindowText));
        setPalette(colours);
    }

    QWidget *window_;
    QLabel *title_;
};

}  // namespace

bool ProgramDrawsFrames()
{
    static const bool draws = QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
                              !qEnvironmentVariableIntValue("QT_WAYLAND_DISABLE_WINDOWDECORATION") &&
                              !CompositorDrawsFrames();
    return draws;
}

void DrawOwnFrameWhereNeeded(QWidget *window)
{
    if (ProgramDrawsFrames())
        DrawOwnFrame(window);
}

void DrawOwnFrame(QWidget *window)
{
    // The frame's hints go: with them Qt keeps no frameless window.
    window->setWindowFlags((window->windowFlags() & Qt::WindowType_Mask) | Qt::FramelessWindowHint);
    auto *bar = new TitleBar(window);
    const int height = bar->height();
    if (window->layout()) {
        // The widget's own margin, which a layout's menu bar keeps below too.
        QMargins margins = window->contentsMargins();
        margins.setTop(margins.top() + height);
        window->setContentsMargins(margins);
    } else {
        for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child != bar && !child->isWindow())
                child->move(child->pos() + QPoint(0, height));
        window->setFixedSize(window->width(), window->height() + height);
    }
    bar->setGeometry(0, 0, window->width(), height);
    bar->raise();
}

}  // namespace huewright
