#include "stderr_capture.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#ifdef __linux__
#include <sched.h>
#include <sys/mman.h>
#endif

namespace huewright {
namespace {

// A file that is nowhere in the file system and is gone once its descriptors are.
int AnonymousFile()
{
#ifdef __linux__
    return ::memfd_create("huewright-stderr", MFD_CLOEXEC);
#else
    std::FILE *file = std::tmpfile();
    if (!file)
        return -1;
    const int descriptor = ::fcntl(::fileno(file), F_DUPFD_CLOEXEC, 0);
    std::fclose(file);
    return descriptor;
#endif
}

// Gives the calling thread a descriptor table of its own, a copy of the process's.
bool OwnDescriptorTable()
{
#ifdef __linux__
    return ::unshare(CLONE_FILES) == 0;
#else
    return false;
#endif
}

}  // namespace

StderrCapture::StderrCapture(Writers writers)
{
    if (writers == Writers::ThisThread && !OwnDescriptorTable()) {
        // The thread writes where the rest of the program does, as if not captured.
        return;
    }
    std::fflush(stderr);
    captured_ = AnonymousFile();
    if (captured_ < 0)
        return;
    // Every write lands at the end, wherever the offset of the open file stands.
    const int flags = ::fcntl(captured_, F_GETFL);
    original_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (flags < 0 || ::fcntl(captured_, F_SETFL, flags | O_APPEND) < 0 || original_ < 0 ||
        ::dup2(captured_, STDERR_FILENO) < 0) {
        if (original_ >= 0)
            ::close(original_);
        ::close(captured_);
        original_ = captured_ = -1;
    }
}

StderrCapture::~StderrCapture() { End(); }

std::string StderrCapture::Text() const
{
    std::string text;
    if (captured_ < 0)
        return text;
    std::fflush(stderr);
    // pread leaves the offset of the open file, which descriptor 2 shares, alone.
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::pread(captured_, buffer, sizeof buffer, off_t(text.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(buffer, std::size_t(got));
    }
    return text;
}

std::string StderrCapture::End()
{
    std::string text = Text();
    if (captured_ < 0)
        return text;
    ::dup2(original_, STDERR_FILENO);
    ::close(original_);
    ::close(captured_);
    original_ = captured_ = -1;
    return text;
}

}  // namespace huewright
