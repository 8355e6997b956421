#pragma once

// What is written to stderr (descriptor 2), kept instead of shown, from the moment a
// StderrCapture is made until it ends; the libraries below Qt write there themselves
// (the X library's line with the X server's reason for refusing a connection,
// fontconfig's complaints about its configuration). The writes are appended whatever
// the offset, and reading them back moves nothing that a writer uses, so that another
// thread can write meanwhile without losing or overwriting a word.
//
// A capture of this thread alone keeps the writes of one thread (the font reading's)
// apart from the rest of the program's: the thread gets a descriptor table of its own,
// in which descriptor 2 is its own capture. Where the system cannot give a thread its
// own table, the thread writes where the others do. On Windows nothing is captured
// (one file per platform: stderr_capture_unix.cpp, stderr_capture_win32.cpp).

#include <string>

namespace huewright {

class StderrCapture {
public:
    enum class Writers {
        Process,     // every thread's writes
        ThisThread,  // the writes of the thread that makes the capture
    };

    explicit StderrCapture(Writers writers = Writers::Process);  // begins capturing
    ~StderrCapture();                                            // End(), where it was not called
    StderrCapture(const StderrCapture &) = delete;
    StderrCapture &operator=(const StderrCapture &) = delete;

    // Everything written since the capture began; writers may go on meanwhile.
    [[nodiscard]] std::string Text() const;

    // Hands stderr back and returns everything written since the capture began.
    std::string End();

    // The descriptor that was stderr before the capture began, while it lasts (-1 where
    // nothing is captured): a last line written there comes after nothing captured.
    [[nodiscard]] int Original() const { return original_; }

private:
    int captured_ = -1;  // the anonymous file that descriptor 2 writes to meanwhile
    int original_ = -1;
};

}  // namespace huewright
