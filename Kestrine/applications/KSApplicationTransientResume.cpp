/*
 * Keeps an application resumed for a short while, either to quit or to handle available content.
 * Each request adds its type to a shared mask, renews the process assertion if the application
 * runs, and sets or extends one suspend timer. When the timer fires, the assertion, the timer and
 * the mask are cleared together. Incoming traffic takes another path, through the wake schedule.
 */
#include "applications/KSApplication.h"
#include "base/KSShellServices.h"

#include "applications/KSApplicationWakeSchedule.h"
#include "applications/KSLaunchIntent.h"
#include "icons/KSModelsHost.h"

#include "rearward/RWSProcessAssertion.h"
#include "sillwork/SWTimer.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kTransientResumeQuit = 1;
constexpr std::uint32_t kTransientResumeContentAvailable = 2;
constexpr std::int64_t kTransientAssertionReason = 10002;
constexpr std::uint32_t kTransientAssertionFlags = 7;
constexpr std::string_view kSPDResumeReason = "SPD resume for incoming traffic";

TimeInterval resumeDurationForTransientType(std::uint32_t type) {
    switch (type) {
    case kTransientResumeQuit:
        return 10.0;
    case kTransientResumeContentAvailable:
        return 5.0;
    // An unknown type adds no time, so its suspend date is the present moment.
    default:
        return 0;
    }
}

} // namespace

void KSApplication::resumeForContentAvailable() {
    _transientResumeForType(kTransientResumeContentAvailable);
}

void KSApplication::resumeToQuit() {
    _transientResumeForType(kTransientResumeQuit);
}

// Names the pending types in a fixed order, whichever came first: both bits give "Quit,
// ContentAvailable".
std::string KSApplication::_transientIdentifier() const {
    std::string identifier;
    if ((_transientResumeTypes & kTransientResumeQuit) != 0) {
        identifier = "Quit";
    }
    if ((_transientResumeTypes & kTransientResumeContentAvailable) != 0) {
        identifier += identifier.empty() ? "ContentAvailable" : ", ContentAvailable";
    }
    return identifier;
}

// Made on first use, since sharedFromThis() needs an application that a shared pointer already
// owns.
const std::shared_ptr<KSApplicationWakeSchedule>& KSApplication::wakeSchedule() {
    if (!_wakeSchedule) {
        _wakeSchedule = KSApplicationWakeSchedule::withApplication(sharedFromThis<KSApplication>());
    }
    return _wakeSchedule;
}

void KSApplication::spdResumeForTrafficRequested() {
    if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().modelsHost()) {
        host->launchIfNotRunning(
            {.bundleIdentifier = _bundleIdentifier, .source = KSLaunchSource::Background, .background = true});
    }
    // Runs even without a models host. The schedule takes its assertion only if the application
    // counts as running by now.
    wakeSchedule()->resumeForPeriodicWakeWithReason(kSPDResumeReason);
}

void KSApplication::_transientResumeForType(std::uint32_t type) {
    KS_ASSERT_MAIN_THREAD();
    _transientResumeTypes |= type;
    const TimeInterval duration = resumeDurationForTransientType(type);
    if (isRunning()) {
        // An assertion's name is fixed: a renamed one replaces the old.
        auto previous = std::move(_transientProcessAssertion);
        // The new assertion is made before the old one is invalidated, so the process is not left
        // without one in between.
        _transientProcessAssertion = std::make_shared<RWSProcessAssertion>(
            bundleIdentifier(), kTransientAssertionFlags, kTransientAssertionReason, _transientIdentifier(), nullptr);
        if (previous) {
            previous->invalidate();
        }
    }
    const Date until = Date::withTimeIntervalSinceReferenceDate(Date::now().timeIntervalSinceReferenceDate() + duration);
    if (_transientSuspendTimer && _transientSuspendTimer->isScheduled()) {
        // A request can extend the wait but not shorten it. Quit at 0 s sets 10 s; content at 3 s
        // asks for 8 s, so 10 s stands and the timer is set again for the remaining 7 s.
        _transientSuspendDate = std::max(_transientSuspendDate, until);
    } else {
        _transientSuspendTimer = std::make_shared<SWTimer>("KSApplicationTransientSuspend");
        _transientSuspendDate = until;
    }
    // The application owns the timer, so a strong capture in its handler would keep both alive.
    const std::weak_ptr<KSApplication> weak = sharedFromThis<KSApplication>();
    _transientSuspendTimer->scheduleWithFireIntervalQueueHandler(
        _transientSuspendDate.timeIntervalSinceNow(), DispatchQueue::main(), [weak](SWTimer&) {
            if (const auto application = weak.lock()) {
                application->_transientSuspendForTimerFired();
            }
        });
}

void KSApplication::_transientSuspendForTimerFired() {
    if (_transientProcessAssertion) {
        _transientProcessAssertion->invalidate();
        _transientProcessAssertion = nullptr;
    }
    if (_transientSuspendTimer) {
        _transientSuspendTimer->cancel();
        _transientSuspendTimer = nullptr;
    }
    // Clearing the mask keeps finished types out of the next assertion's name.
    _transientResumeTypes = 0;
}
