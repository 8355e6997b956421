/*
 * Marks are kept as bare numbers in a fixed array and become text only in Report(), so taking one
 * builds no string.
 */
#include "start_up_marks.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace huewright {
namespace {

double NowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// The variable counts as set even when its value is empty.
StartUpMarks::StartUpMarks() : on_(std::getenv("HUEWRIGHT_START_UP_MARKS") != nullptr) { Mark("main"); }

void StartUpMarks::Mark(const char *phase)
{
    // A thirteenth mark is dropped silently; the phase's pointer is kept, not its text, which must
    // live until Report().
    if (on_ && count_ < marks_.size())
        marks_[count_++] = {phase, NowMs()};
}

void StartUpMarks::Report() const
{
    if (!on_)
        return;
    std::string line = "huewright: start-up marks (ms, steady clock):";
    for (std::size_t i = 0; i < count_; ++i) {
        char time[32];
        std::snprintf(time, sizeof time, " %.3f", marks_[i].second);
        line += (i == 0 ? " " : ", ") + std::string(marks_[i].first) + time;
    }
    line += '\n';
    std::fputs(line.c_str(), stderr);
}

}  // namespace huewright
