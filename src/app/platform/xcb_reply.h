#pragma once

// An xcb reply, which the caller owns and frees with free().

#include <cstdlib>
#include <memory>

namespace huewright {

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

}  // namespace huewright
