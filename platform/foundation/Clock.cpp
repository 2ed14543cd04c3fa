/*
 * Holds the process-wide clock behind a mutex and implements the real and the virtual clock.
 * Date::now() reads whichever clock is installed, so replacing it changes the time for later
 * callers. Until setCurrent runs, the shared real clock is in force.
 */
#include "foundation/Clock.h"

#include "foundation/InternalInconsistencyException.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>

namespace {

std::mutex& clockMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<Clock>& installedClock() {
    static std::shared_ptr<Clock> clock = Clock::real();
    return clock;
}

} // namespace

Clock::~Clock() = default;

std::shared_ptr<Clock> Clock::real() {
    static std::shared_ptr<Clock> real = std::make_shared<RealClock>();
    return real;
}

Clock& Clock::current() {
    return *currentShared();
}

// The returned pointer keeps the clock alive after setCurrent replaces it; the plain reference
// from current() does not.
std::shared_ptr<Clock> Clock::currentShared() {
    std::lock_guard lock(clockMutex());
    return installedClock();
}

void Clock::setCurrent(std::shared_ptr<Clock> clock) {
    KS_PARAMETER_ASSERT(clock != nullptr);
    std::lock_guard lock(clockMutex());
    installedClock() = std::move(clock);
}

TimeInterval RealClock::mediaTime() const {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

Date RealClock::now() const {
    auto since1970 = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch());
    return Date::withTimeIntervalSince1970(since1970.count());
}

VirtualClock::VirtualClock(Date start) : _wall(start) {}

void VirtualClock::advanceMediaTimeTo(TimeInterval media) {
    if (media <= _media) {
        return;
    }
    // Moves the wall clock by the difference, not to a set time, so earlier jumps survive: from
    // media 10 to 12, both gain 2 seconds.
    _wall = _wall.dateByAddingTimeInterval(media - _media);
    _media = media;
}

void VirtualClock::jumpWallClock(TimeInterval seconds) {
    _wall = _wall.dateByAddingTimeInterval(seconds);
}

void VirtualClock::setWallClock(Date date) {
    _wall = date;
}

void VirtualClock::sleep(TimeInterval seconds) {
    _wall = _wall.dateByAddingTimeInterval(seconds);
}
