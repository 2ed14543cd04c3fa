#pragma once

#include "foundation/CaptureLogSink.h"

#include <memory>

// Log capture for tests: begin() installs a fresh capture sink beside the
// others and answers it; end() removes it. A capture starts from the default
// settings (private data hidden), so that one test's setting does not leak
// into the next.
class LogCapture {
public:
    // Ends a capture in progress first.
    static std::shared_ptr<CaptureLogSink> begin();
    // The sink of the capture in progress, or nullptr.
    static std::shared_ptr<CaptureLogSink> current();
    static void end();
};
