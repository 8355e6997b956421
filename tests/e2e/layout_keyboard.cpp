// A keyboard of a given layout on a Wayland compositor, for the end-to-end test: it
// joins the seat as a virtual keyboard whose keymap is the layout's own (as a
// desktop's keyboard settings give it), so the program receives the key codes of a
// real keyboard with that layout, then presses each key named with Alt held.
//
//   layout_keyboard LAYOUT LETTER...
//
// LAYOUT as setxkbmap takes it ("ru"); each LETTER names a key by the letter a US
// keyboard has on it. Needs the compositor's virtual-keyboard protocol
// (zwp_virtual_keyboard_manager_v1, which sway offers). Exits 1 when it cannot.
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

// The protocol's two interfaces, as wayland-scanner would write them from
// virtual-keyboard-unstable-v1.xml (not installed with Debian's Wayland packages).
namespace {

// NOLINTBEGIN(readability-identifier-naming): named as wayland-scanner names them
extern const wl_interface keyboard_interface;
const wl_interface *manager_types[] = {&wl_seat_interface, &keyboard_interface};
const wl_message manager_requests[] = {{"create_virtual_keyboard", "on", manager_types}};
const wl_interface manager_interface = {"zwp_virtual_keyboard_manager_v1", 1, 1, manager_requests, 0, nullptr};
const wl_interface *no_types[] = {nullptr, nullptr, nullptr, nullptr};
const wl_message keyboard_requests[] = {
    {"keymap", "uhu", no_types}, {"key", "uuu", no_types}, {"modifiers", "uuuu", no_types}, {"destroy", "", no_types}};
const wl_interface keyboard_interface = {"zwp_virtual_keyboard_v1", 1, 4, keyboard_requests, 0, nullptr};
enum Request : uint32_t { Keymap, Key, Modifiers, Destroy };
// NOLINTEND(readability-identifier-naming)

// The kernel's key codes of the US letter rows, and of the left Alt key.
const char *const kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
const unsigned kRowStarts[] = {16, 30, 44};
constexpr uint32_t kLeftAlt = 56;

wl_seat *seat;
wl_proxy *manager;

void Global(void *, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    if (!seat && std::strcmp(interface, wl_seat_interface.name) == 0)
        seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    if (!manager && std::strcmp(interface, manager_interface.name) == 0)
        manager = static_cast<wl_proxy *>(wl_registry_bind(registry, name, &manager_interface, 1));
}
void GlobalRemove(void *, wl_registry *, uint32_t) {}
const wl_registry_listener kRegistryListener = {Global, GlobalRemove};

uint32_t NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint32_t(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

unsigned CodeOf(char letter)
{
    for (unsigned row = 0; row < 3; ++row) {
        const char *at = std::strchr(kRows[row], letter);
        if (letter && at)
            return kRowStarts[row] + unsigned(at - kRows[row]);
    }
    return 0;
}

// Sends a key and waits until the compositor has taken it, then a little more so that
// the program has read it too.
void SendKey(wl_display *display, wl_proxy *keyboard, uint32_t code, uint32_t pressed)
{
    wl_proxy_marshal(keyboard, Key, NowMs(), code, pressed);
    wl_display_roundtrip(display);
    usleep(20000);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s LAYOUT LETTER...\n", argv[0]);
        return 2;
    }
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "layout_keyboard: no Wayland display\n");
        return 1;
    }
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, nullptr);
    wl_display_roundtrip(display);
    xkb_context *context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names = {"evdev", "pc105", argv[1], "", ""};
    xkb_keymap *keymap = context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
    if (!seat || !manager || !keymap) {
        std::fprintf(stderr, "layout_keyboard: %s\n", !keymap ? "no such layout" : "no seat or no virtual keyboards");
        return 1;
    }
    wl_proxy *keyboard = wl_proxy_marshal_constructor(manager, 0, &keyboard_interface, seat, nullptr);

    char *text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    const std::size_t size = std::strlen(text) + 1;
    const int fd = memfd_create("layout_keyboard", MFD_CLOEXEC);
    if (fd < 0 || write(fd, text, size) != ssize_t(size)) {
        std::fprintf(stderr, "layout_keyboard: cannot hand over the keymap\n");
        return 1;
    }
    wl_proxy_marshal(keyboard, Keymap, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, uint32_t(size));
    wl_display_roundtrip(display);
    usleep(300000);  // the program takes up the new keyboard before its first key

    const uint32_t alt = 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_ALT);
    for (int i = 2; i < argc; ++i) {
        const unsigned code = CodeOf(argv[i][0]);
        if (!code || argv[i][1]) {
            std::fprintf(stderr, "layout_keyboard: '%s' is no letter key\n", argv[i]);
            return 2;
        }
        SendKey(display, keyboard, kLeftAlt, 1);
        wl_proxy_marshal(keyboard, Modifiers, alt, 0, 0, 0);
        SendKey(display, keyboard, code, 1);
        SendKey(display, keyboard, code, 0);
        SendKey(display, keyboard, kLeftAlt, 0);
        wl_proxy_marshal(keyboard, Modifiers, 0, 0, 0, 0);
        wl_display_roundtrip(display);
    }
    wl_proxy_marshal(keyboard, Destroy);
    wl_display_roundtrip(display);
    wl_proxy_destroy(keyboard);
    wl_proxy_destroy(manager);
    wl_seat_destroy(seat);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    close(fd);
    std::free(text);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return 0;
}
