/*
 * Looks up a key in the keyboard map of the running X11 or Wayland session and returns its xkb
 * name with the keysym it gives in each layout. DescribeKey makes the xkb context, chooses
 * X11Keymap or WaylandKeymap by Qt's platform name and reads the key out of the map. Both return
 * an owning pointer that is null on failure, which DescribeKey turns into an empty optional.
 * Nothing is cached: each call fetches the map again.
 */
#include "keyboard_map.h"

#include <QGuiApplication>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include <wayland-client.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace huewright {
namespace {

struct ContextDeleter {
    void operator()(xkb_context *context) const { xkb_context_unref(context); }
};
struct KeymapDeleter {
    void operator()(xkb_keymap *keymap) const { xkb_keymap_unref(keymap); }
};
using Keymap = std::unique_ptr<xkb_keymap, KeymapDeleter>;

// The X server's map, over Qt's own connection.
Keymap X11Keymap(xkb_context *context)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection ||
        !xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return {};
    // The XKB extension has to be set up on the connection before this call; a negative id means
    // that there is no core keyboard to read.
    const std::int32_t keyboard = xkb_x11_get_core_keyboard_device_id(connection);
    if (keyboard < 0)
        return {};
    return Keymap(xkb_x11_keymap_new_from_device(context, connection, keyboard, XKB_KEYMAP_COMPILE_NO_FLAGS));
}

// The map the compositor gives a keyboard of the seat, asked on a connection of its own
// (Qt's keyboard has its listener already).
Keymap WaylandKeymap(xkb_context *context)
{
    // Handed to both listeners as their user data. It lives on the stack, so the display must be
    // disconnected before this function returns.
    struct Asked {
        xkb_context *context;
        wl_seat *seat = nullptr;
        Keymap keymap;
    } asked{context, nullptr, {}};
    static const wl_registry_listener registryListener = {
        [](void *data, wl_registry *registry, std::uint32_t name, const char *interface, std::uint32_t) {
            // The first seat announced is kept and later ones are ignored. Binding version 1
            // limits the keyboard to the oldest events.
            auto &asked = *static_cast<Asked *>(data);
            if (!asked.seat && std::strcmp(interface, wl_seat_interface.name) == 0)
                asked.seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        },
        [](void *, wl_registry *, std::uint32_t) {},
    };
    static const wl_keyboard_listener keyboardListener = {
        [](void *data, wl_keyboard *, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
            auto &asked = *static_cast<Asked *>(data);
            void *text = format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0)
                                                                    : MAP_FAILED;
            // The descriptor belongs to the receiver and is closed for every format; a mapping
            // already made stays valid without it.
            close(fd);
            if (text == MAP_FAILED)
                return;
            // The announced size may count a closing NUL, which is not part of the text: with 5
            // characters and a NUL, size is 6 and strnlen gives 5.
            asked.keymap.reset(xkb_keymap_new_from_buffer(asked.context, static_cast<const char *>(text),
                                                          strnlen(static_cast<const char *>(text), size),
                                                          XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
            munmap(text, size);
        },
        [](void *, wl_keyboard *, std::uint32_t, wl_surface *, wl_array *) {},
        [](void *, wl_keyboard *, std::uint32_t, wl_surface *) {},
        [](void *, wl_keyboard *, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {},
        [](void *, wl_keyboard *, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {},
        [](void *, wl_keyboard *, std::int32_t, std::int32_t) {},
    };
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return {};
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &asked);
    // This round trip runs the registry callback for every global, so that asked.seat is settled
    // before it is tested.
    wl_display_roundtrip(display);
    if (asked.seat) {
        wl_keyboard *keyboard = wl_seat_get_keyboard(asked.seat);
        wl_keyboard_add_listener(keyboard, &keyboardListener, &asked);
        // The keymap event answers the request for the keyboard, so a second round trip is needed
        // before the keymap can be read.
        wl_display_roundtrip(display);
        wl_keyboard_destroy(keyboard);
        wl_seat_destroy(asked.seat);
    }
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    // A member of a local is not moved implicitly, and a unique_ptr cannot be copied.
    return std::move(asked.keymap);
}

}  // namespace

std::optional<KeyInLayouts> DescribeKey(std::uint32_t nativeScanCode)
{
    if (!qGuiApp)
        return {};
    // The session supplies the whole map, so the context needs neither include directories nor
    // default names from the environment.
    const std::unique_ptr<xkb_context, ContextDeleter> context(
        xkb_context_new(xkb_context_flags(XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES)));
    if (!context)
        return {};
    const QString platform = QGuiApplication::platformName();
    const Keymap keymap = platform == QLatin1String("xcb")                ? X11Keymap(context.get())
                          : platform.startsWith(QLatin1String("wayland")) ? WaylandKeymap(context.get())
                                                                          : Keymap();
    // Used as an xkb keycode with no offset added, so the caller has to pass it in that numbering.
    const xkb_keycode_t key = nativeScanCode;
    const char *name = keymap ? xkb_keymap_key_get_name(keymap.get(), key) : nullptr;
    if (!name)
        return {};
    KeyInLayouts described{name, {}};
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap.get(), key);
    for (xkb_layout_index_t layout = 0; layout < layouts; ++layout) {
        const xkb_keysym_t *keysyms = nullptr;
        // Level 0 is the key without Shift. A layout giving no keysym or several is skipped, so an
        // index in keysyms is not a layout number: counts of 1, 0 and 1 leave two entries, the
        // second from layout 2.
        if (xkb_keymap_key_get_syms_by_level(keymap.get(), key, layout, 0, &keysyms) == 1)
            described.keysyms.push_back(keysyms[0]);
    }
    return described;
}

}  // namespace huewright
