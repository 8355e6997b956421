#pragma once

// Where a start's milliseconds go. With HUEWRIGHT_START_UP_MARKS set in its environment,
// the program notes the moment each phase of its start ends and, as its event loop
// begins, writes them on one line to stderr:
//
//   huewright: start-up marks (ms, steady clock): main 1234.56, fonts begun 1234.59, ...
//
// The clock is the system's monotonic one, which bench/startup.sh also reads just before
// it starts the program, so that exec, these marks, the window's mapping and its first
// frame line up. Without the variable a mark does nothing.

#include <array>
#include <cstddef>
#include <utility>

namespace huewright {

class StartUpMarks {
public:
    StartUpMarks();  // the first mark, "main"

    void Mark(const char *phase);
    // Writes the line, where the variable asks for it.
    void Report() const;

private:
    static constexpr std::size_t kMost = 12;
    bool on_ = false;
    std::size_t count_ = 0;
    std::array<std::pair<const char *, double>, kMost> marks_{};
};

}  // namespace huewright
