#pragma once

// Start-up failures as one line. Qt ends a failed start of its platform (no display, a
// display that refuses the program, a stale Wayland socket, an unknown or missing
// platform plugin, a bad -display or -platform argument) with a fatal message and an
// abort, after several lines of its own and of the libraries below it. While the
// application object is created, a StartUpReport collects all of that; a fatal end
// becomes one line on stderr that says why, and exit status 1. Once the platform has
// started, everything collected goes on to stderr as it would have without it.

#include <string>

namespace huewright {

class StartUpReport {
public:
    StartUpReport();   // begins collecting
    ~StartUpReport();  // Finish(), where it was not called
    StartUpReport(const StartUpReport &) = delete;
    StartUpReport &operator=(const StartUpReport &) = delete;

    // The platform has started: passes on what was collected and collects no more.
    void Finish();

    // Says "huewright: cannot start: <reason>" on stderr and ends with status 1.
    [[noreturn]] static void Fail(const std::string &reason);
};

// The one-line reason for a failed platform start, from the messages Qt gave on the
// way (each "category: text"), what the libraries below it wrote to stderr themselves
// (such as the X library's line with the X server's reason for refusing) and Qt's
// final fatal message.
std::string StartUpFailureReason(const std::string &messages, const std::string &libraries, const std::string &fatal);

}  // namespace huewright
