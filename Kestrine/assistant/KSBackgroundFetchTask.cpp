#include "assistant/KSBackgroundFetchTask.h"

#include "kestrineservices/KSLoggingSubsystem.h"

#include "rearward/RWSProcessAssertion.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/LogFormat.h"

#include <array>
#include <utility>

namespace {

// Keeps the application running and marks it as fetching content.
constexpr std::uint32_t kFetchAssertionFlags = 33;
constexpr std::int64_t kFetchAssertionReason = 10006;

const char* yesNo(bool value) {
    return value ? "YES" : "NO";
}

} // namespace

std::optional<std::string> KSBackgroundFetchTriggerName(KSBackgroundFetchTrigger trigger) {
    static const std::array<const char*, 13> names = {
        "Unknown",
        "Opportunistic",
        "Push Notification",
        "Push Notification Retry",
        "Low Priority Push Notification",
        "Opportunistic - Debugging",
        "Push Notification - Debugging",
        "Push Notification Retry - Debugging",
        "Low Priority Push Notification - Debugging",
        "Fake - Opportunistic",
        "Fake - Push Notification",
        "Fake - Low Priority Push Notification",
        "External Notification",
    };
    const auto index = static_cast<std::uint64_t>(trigger);
    return index < names.size() ? std::optional<std::string>(names[index]) : std::nullopt;
}

std::optional<std::string> KSBackgroundFetchResultName(KSBackgroundFetchResult result) {
    static const std::array<const char*, 6> names = {
        "RetrievedNewData", "NoNewDataAvailable", "TimedOut", "ProcessAssertionInvalidated", "Error",
        "AppBecameForeground",
    };
    const auto index = static_cast<std::uint64_t>(result);
    return index < names.size() ? std::optional<std::string>(names[index]) : std::nullopt;
}

std::shared_ptr<KSBackgroundFetchTask> KSBackgroundFetchTask::make(std::string bundleIdentifier,
                                                                   KSBackgroundFetchTrigger trigger,
                                                                   std::int32_t sequenceNumber,
                                                                   Completion completion) {
    std::shared_ptr<KSBackgroundFetchTask> task(
        new KSBackgroundFetchTask(std::move(bundleIdentifier), trigger, sequenceNumber, std::move(completion)));
    KSLogCommon().info("creating process - %@", task->description());
    task->_acquireAssertion(true);
    return task;
}

KSBackgroundFetchTask::KSBackgroundFetchTask(std::string bundleIdentifier, KSBackgroundFetchTrigger trigger,
                                             std::int32_t sequenceNumber, Completion completion)
    : _sequenceNumber(sequenceNumber), _completionHandler(std::move(completion)),
      _bundleID(std::move(bundleIdentifier)), _trigger(trigger) {}

KSBackgroundFetchTask::~KSBackgroundFetchTask() {
    if (_assertion) {
        _assertion->setInvalidationHandler(nullptr);
        _assertion->invalidate();
    }
}

std::shared_ptr<RWSProcessAssertion> KSBackgroundFetchTask::assertion() const {
    std::lock_guard lock(_mutex);
    return _assertion;
}

void KSBackgroundFetchTask::_acquireAssertion(bool firstTry) {
    // The handler holds the task until it has answered; the invalidation
    // handler only looks it up, so that the task and its assertion do not
    // keep each other.
    auto self = sharedFromThis<KSBackgroundFetchTask>();
    RWSProcessAssertion::Handler handler;
    if (firstTry) {
        handler = [self](bool acquired) {
            KSLogCommon().info("%@ Finally got the background update process assertion: %@ alreadyFinishedTask: %@",
                               self->description(), yesNo(acquired), yesNo(self->_finished));
            if (acquired || self->_finished) {
                return;
            }
            if (const auto refused = self->assertion()) {
                refused->setInvalidationHandler(nullptr);
                refused->invalidate();
            }
            self->_acquireAssertion(false);
        };
    } else {
        handler = [self](bool acquired) {
            KSLogCommon().info("%@ 2nd try - Finally got the background update process assertion: %@",
                               self->description(), yesNo(acquired));
            if (!acquired) {
                self->finishWithResult(KSBackgroundFetchResult::ProcessAssertionInvalidated);
            }
        };
    }
    auto assertion = std::make_shared<RWSProcessAssertion>(
        _bundleID, kFetchAssertionFlags, kFetchAssertionReason,
        LogFormat::format("Background Content Fetching (%d)", {_sequenceNumber.load()}), std::move(handler));
    assertion->setInvalidationHandler([weak = std::weak_ptr<KSBackgroundFetchTask>(self)] {
        // A finished task's assertion is already ended, though maybe not yet
        // on the main thread.
        if (const auto task = weak.lock(); task && !task->_finished) {
            task->finishWithResult(KSBackgroundFetchResult::ProcessAssertionInvalidated);
        }
    });
    std::lock_guard lock(_mutex);
    _assertion = std::move(assertion);
}

void KSBackgroundFetchTask::finishWithResult(KSBackgroundFetchResult result) {
    _finished = true;
    std::shared_ptr<RWSProcessAssertion> assertion;
    {
        std::lock_guard lock(_mutex);
        assertion = std::move(_assertion);
    }
    if (assertion && DispatchQueue::isMainThread()) {
        assertion->invalidate();
    } else if (assertion) {
        // Assertions are ended on the main thread; it no longer holds the task.
        DispatchQueue::main()->async([assertion] { assertion->invalidate(); });
    }
    _fireCompletionHandlerWithResult(result);
}

void KSBackgroundFetchTask::_fireCompletionHandlerWithResult(KSBackgroundFetchResult result) {
    KSLogCommon().info("%@ Firing completion with result: %{public}@", description(),
                       KSBackgroundFetchResultName(result).value_or("(null)"));
    Completion completion;
    {
        std::lock_guard lock(_mutex);
        completion = _completionHandler;
    }
    if (completion) {
        completion(sharedFromThis<KSBackgroundFetchTask>(), result);
    }
}

std::string KSBackgroundFetchTask::description() const {
    return LogFormat::format("<%@:%p -> %@ trigger: %@ sequenceNumber: %d",
                             {className(), static_cast<const void*>(this), _bundleID,
                              KSBackgroundFetchTriggerName(_trigger).value_or("(null)"), _sequenceNumber.load()});
}
