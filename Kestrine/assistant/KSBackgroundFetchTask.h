#pragma once

#include "foundation/Object.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class RWSProcessAssertion;

// Why an application was launched in the background to fetch.
enum class KSBackgroundFetchTrigger : std::uint64_t {
    Unknown = 0,
    Opportunistic = 1,
    PushNotification = 2,
    PushNotificationRetry = 3,
    LowPriorityPushNotification = 4,
    OpportunisticDebugging = 5,
    PushNotificationDebugging = 6,
    PushNotificationRetryDebugging = 7,
    LowPriorityPushNotificationDebugging = 8,
    FakeOpportunistic = 9,
    FakePushNotification = 10,
    FakeLowPriorityPushNotification = 11,
    ExternalNotification = 12,
};

// How a fetch task ended.
enum class KSBackgroundFetchResult : std::uint64_t {
    RetrievedNewData = 0,
    NoNewDataAvailable = 1,
    TimedOut = 2,
    ProcessAssertionInvalidated = 3,
    Error = 4,
    AppBecameForeground = 5,
};

// "Opportunistic", "Push Notification - Debugging", ...; nullopt for a number without a name.
std::optional<std::string> KSBackgroundFetchTriggerName(KSBackgroundFetchTrigger trigger);
std::optional<std::string> KSBackgroundFetchResultName(KSBackgroundFetchResult result);

// One background launch of an application for fetching. It takes the process
// assertion that keeps the application running ("Background Content
// Fetching (<sequence number>)"), asks once more when the first try is
// refused, and finishes with result 3 when the assertion is refused twice or
// lost. Finishing invalidates the assertion and tells the completion; a second
// finish tells it again. Made on the main thread; finished on any.
class KSBackgroundFetchTask final : public Object {
public:
    using Completion = std::function<void(const std::shared_ptr<KSBackgroundFetchTask>& task,
                                          KSBackgroundFetchResult result)>;

    // Use make: the task hands itself to its assertion's handlers.
    static std::shared_ptr<KSBackgroundFetchTask>
    make(std::string bundleIdentifier, KSBackgroundFetchTrigger trigger, std::int32_t sequenceNumber,
         Completion completion);
    ~KSBackgroundFetchTask() override;

    const std::string& bundleID() const { return _bundleID; }
    KSBackgroundFetchTrigger trigger() const { return _trigger; }
    std::int32_t sequenceNumber() const { return _sequenceNumber; }
    bool isFinished() const { return _finished; }
    std::shared_ptr<RWSProcessAssertion> assertion() const;

    void finishWithResult(KSBackgroundFetchResult result);

    // "<KSBackgroundFetchTask:0x... -> com.example.news trigger: Opportunistic sequenceNumber: 3"
    std::string description() const override;

private:
    KSBackgroundFetchTask(std::string bundleIdentifier, KSBackgroundFetchTrigger trigger,
                          std::int32_t sequenceNumber, Completion completion);

    // `firstTry`: a refusal asks once more; otherwise it finishes the task.
    void _acquireAssertion(bool firstTry);
    void _fireCompletionHandlerWithResult(KSBackgroundFetchResult result);

    std::atomic<bool> _finished{false};
    std::atomic<std::int32_t> _sequenceNumber;
    mutable std::mutex _mutex;
    std::shared_ptr<RWSProcessAssertion> _assertion;
    Completion _completionHandler;
    const std::string _bundleID;
    std::atomic<KSBackgroundFetchTrigger> _trigger;
};
