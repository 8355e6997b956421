#pragma once

// Reading the font configuration is the largest single cost of a first window that
// shows text, and Qt does it the first time it needs a font. Begun before the
// application object is made, on a thread of its own, it runs while Qt connects to the
// display instead of after it.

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

private:
    std::thread reading_;
};

}  // namespace huewright
