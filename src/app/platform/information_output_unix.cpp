#include "information_output.h"

#include <cstdio>

namespace huewright {

bool ShowInformation(std::string_view text)
{
    // printf, which the release build's _FORTIFY_SOURCE checks: lintian takes a program
    // without any such checked call for one built without the hardening flags.
    const int written = std::printf("%.*s", int(text.size()), text.data());
    return written == int(text.size()) && std::fflush(stdout) == 0 && !std::ferror(stdout);
}

}  // namespace huewright
