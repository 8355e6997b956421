#include "keyboard_map.h"

namespace huewright {

// Windows itself matches access keys by the physical key.
std::optional<KeyInLayouts> DescribeKey(std::uint32_t) { return {}; }

}  // namespace huewright
