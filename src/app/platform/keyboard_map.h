#pragma once

// What the window system's keyboard map says of one key, read when asked so that it is
// the map in force: the user may switch layouts at any time. The access keys need it
// for as long as Qt's shortcut map on X11 and Wayland leaves Alt and a key untaken
// where the active layout gives no Latin letter (Qt 6.4 does). One file per platform:
// keyboard_map_unix.cpp (X11's and the Wayland compositor's map, through xkbcommon),
// keyboard_map_win32.cpp.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace huewright {

struct KeyInLayouts {
    std::string name;                    // the key's place, as the map names it ("AB03")
    std::vector<std::uint32_t> keysyms;  // what it gives unshifted in each layout, in order
};

// The key with a key event's native scan code (an X key code, as X11 and Wayland both
// number keys). Empty where the platform has no such map or the key is not in it.
std::optional<KeyInLayouts> DescribeKey(std::uint32_t nativeScanCode);

}  // namespace huewright
