/*
 * Keeps the current capture sink in a single mutex-guarded slot, and adds it to or removes it from
 * the log's sinks as captures begin and end.
 */
#include "foundation/LogCapture.h"

#include "foundation/Log.h"

#include <mutex>

namespace {

std::mutex& captureMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<CaptureLogSink>& currentCapture() {
    static std::shared_ptr<CaptureLogSink> capture;
    return capture;
}

} // namespace

std::shared_ptr<CaptureLogSink> LogCapture::begin() {
    end();
    auto capture = std::make_shared<CaptureLogSink>();
    Log::setPrivateDataEnabled(false);
    Log::addSink(capture);
    std::lock_guard lock(captureMutex());
    currentCapture() = capture;
    return capture;
}

std::shared_ptr<CaptureLogSink> LogCapture::current() {
    std::lock_guard lock(captureMutex());
    return currentCapture();
}

void LogCapture::end() {
    std::shared_ptr<CaptureLogSink> capture;
    {
        std::lock_guard lock(captureMutex());
        // The swap empties the slot under the lock, so a second end() finds null and removes
        // nothing.
        capture.swap(currentCapture());
    }
    if (capture) {
        Log::removeSink(capture);
    }
}
