#include "information_output.h"

#include <cstdio>

namespace huewright {

bool ShowInformation(std::string_view text)
{
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0 &&
           !std::ferror(stdout);
}

}  // namespace huewright
