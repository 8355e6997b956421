#include "own_frame.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstring>

#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>

namespace huewright {
namespace {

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
        compositor->surfaces =
            static_cast<wl_compositor *>(wl_registry_bind(registry, name, &wl_compositor_interface, 1));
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
        [](void *data, zxdg_toplevel_decoration_v1 *, std::uint32_t mode) {
            static_cast<Compositor *>(data)->mode = mode;
        },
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

// Whether the compositor draws the windows' frames. Where it offers no frames at all
// (no xdg-decoration), it leaves them to the program; where it offers them, it may still
// answer a window that asks for one that the window draws its own (cage does): so a
// window that is never shown asks it. Asked on a connection of its own, once.
bool CompositorDrawsFrames()
{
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
}

}  // namespace

bool ProgramDrawsFrames()
{
    static const bool draws = QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
                              !qEnvironmentVariableIntValue("QT_WAYLAND_DISABLE_WINDOWDECORATION") &&
                              !CompositorDrawsFrames();
    return draws;
}

}  // namespace huewright
