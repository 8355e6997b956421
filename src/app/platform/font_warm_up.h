#pragma once

// Reading the font configuration is the largest single cost of a first window that
// shows text, and Qt does it the first time it needs a font. Begun before the
// application object is made, on a thread of its own, it runs while Qt connects to the
// display instead of after it: the window is built about 2.8 ms sooner and the
// application object made about 1 ms later (the two threads share the memory
// management as both map files), so the first frame comes about 1.8 ms sooner
// (bench/startup.sh's phases). What fontconfig writes to stderr meanwhile (its
// complaints about a missing or broken configuration) is kept apart from what the
// rest of the program writes there: its words cannot split or overwrite the X
// library's line about a refused connection, which a failed start reports.

#include <string>
#include <thread>

namespace huewright {

class FontWarmUp {
public:
    // Begins reading the font configuration where the platform reads one (one file
    // per platform: font_warm_up_unix.cpp, font_warm_up_win32.cpp).
    FontWarmUp();
    ~FontWarmUp() { Wait(); }
    FontWarmUp(const FontWarmUp &) = delete;
    FontWarmUp &operator=(const FontWarmUp &) = delete;

    // Waits until the reading has ended.
    void Wait()
    {
        if (reading_.joinable())
            reading_.join();
    }

    // What the reading wrote to stderr, once Wait() has returned; to be passed on.
    [[nodiscard]] const std::string &Said() const { return said_; }

private:
    std::string said_;
    std::thread reading_;
};

}  // namespace huewright
