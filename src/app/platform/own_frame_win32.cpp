#include "own_frame.h"

namespace huewright {

// Windows frames every window itself, as the window asks.
bool ProgramDrawsFrames() { return false; }

}  // namespace huewright
