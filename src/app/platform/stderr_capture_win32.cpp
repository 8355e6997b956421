#include "stderr_capture.h"

namespace huewright {

// A Windows program's stderr is its console's or nothing; nothing is captured there.
StderrCapture::StderrCapture(Writers) {}

StderrCapture::~StderrCapture() = default;

std::string StderrCapture::Text() const { return {}; }

std::string StderrCapture::End() { return {}; }

}  // namespace huewright
