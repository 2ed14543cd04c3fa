#pragma once

#include "assistant/KSBackgroundFetchTask.h"
#include "assistant/KSWorkStore.h"

#include "welkin/WKSAction.h"

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DispatchQueue;
class Notification;
class QuillaryConnection;
class SWTimer;

// Launches applications in the background so that they can fetch new
// content: when the launch-statistics service recommends it, and when a
// content-available push arrives. Each launch is a fetch task, listed until
// the application answers; a push's caller is released when its task ends or
// when the watchdog fires, whichever comes first, and only once. Pushes the
// service wants postponed wait in the pending work store until it asks for
// them. The task and completion tables belong to `queue`; the rest runs on
// the main thread.
class KSBackgroundMultitaskingManager final : public Object, public KSWorkStoreObserver {
public:
    using Completion = std::function<void()>;

    // The service's trigger types for the launches it is told of.
    static constexpr std::int64_t kServiceTriggerOpportunistic = 1;
    static constexpr std::int64_t kServiceTriggerPush = 2;
    static constexpr std::int64_t kServiceTriggerLowPriorityPush = 3;
    // A push's priority when it is to be delivered at once.
    static constexpr std::int64_t kHighPushPriority = 10;
    static constexpr TimeInterval kPendingWorkExpirationPeriod = 172800;

    static std::shared_ptr<KSBackgroundMultitaskingManager> create();

    // Applications that do not declare the fetch mode are launched for
    // fetches anyway: only on internal installs, with the toolkit's switch.
    static bool shouldFakeAdoption();
    // Numbers every launch; the first is 1. Safe from any thread.
    static std::int32_t nextSequenceNumber();

    // Read from the application defaults on every use; negative: no watchdog.
    TimeInterval watchdogTimeout() const;

    void applicationDidSetMinimumFetchInterval(const std::string& bundleIdentifier, TimeInterval interval);
    // Main thread.
    void handlePushNotificationFromApplicationUserInfoPriorityCompletion(const std::string& bundleIdentifier,
                                                                         const Value& userInfo,
                                                                         std::int64_t priority,
                                                                         Completion completion);

    // The handler of the fetch action delivered with a launch: hands the
    // application's result to the manager.
    static WKSAction::ResponseHandler fetchResponseHandlerForApplicationSequenceNumber(std::string bundleIdentifier,
                                                                                     std::int32_t sequenceNumber);

    // Main thread; lists the task synchronously on `queue`.
    void startBackgroundFetchTaskForApplicationTriggerSequenceNumberWithWatchdoggableCompletion(
        const std::string& bundleIdentifier, KSBackgroundFetchTrigger trigger, std::int32_t sequenceNumber,
        Completion completion);

    void workDidChange(const std::shared_ptr<KSWorkStore>& store) override;

    const std::shared_ptr<KSWorkStore>& pendingWorkStore() const { return _pendingWorkStore; }
    // A copy of the unfinished tasks, taken on `queue`.
    std::map<std::string, std::vector<std::shared_ptr<KSBackgroundFetchTask>>> appToBackgroundTasks() const;

private:
    using TaskValue = const KSBackgroundFetchTask*;

    void _setUp();
    void _appStateDidChange(const Notification& notification);
    void _launchForPushWithFallback(const std::string& bundleIdentifier, const Value& userInfo,
                                    const Completion& completion);

    // Each hops to `queue` (asynchronously).
    void _backgroundTaskFinishedForApplication(const std::shared_ptr<KSBackgroundFetchTask>& task,
                                               const std::string& bundleIdentifier);
    void _invalidateBackgroundTasksForApplication(const std::string& bundleIdentifier);
    void _watchdogCompletionForBackgroundFetchTaskValue(TaskValue task);

    // On `queue` only.
    void queue_startBackgroundFetchTaskWithWatchdoggableCompletion(const std::shared_ptr<KSBackgroundFetchTask>& task,
                                                                   Completion completion);
    void queue_backgroundTaskFinishedForApplication(const std::shared_ptr<KSBackgroundFetchTask>& task,
                                                    const std::string& bundleIdentifier);
    void queue_invalidateBackgroundTasksForApplication(const std::string& bundleIdentifier);
    void queue_fireWatchdoggableCompletionForBackgroundFetchTaskValue(TaskValue task);
    void queue_appFinishedBackgroundUpdatingSequenceNumberResult(const std::string& bundleIdentifier,
                                                                 std::int32_t sequenceNumber, std::uint64_t result);

    const std::shared_ptr<DispatchQueue> _queue;
    std::shared_ptr<KSWorkStore> _pendingWorkStore;
    std::shared_ptr<QuillaryConnection> _quillary;
    // Owned by `queue`.
    std::map<std::string, std::vector<std::shared_ptr<KSBackgroundFetchTask>>> _appToBackgroundTasks;
    std::map<TaskValue, Completion> _backgroundFetchTaskValueToWatchdoggableCompletion;
    std::map<TaskValue, std::shared_ptr<SWTimer>> _watchdogTimers;

public:
    KSBackgroundMultitaskingManager();

private:
    friend class KSBackgroundMultitaskingManagerTestApi;

    // true when the launch request was issued. Main thread.
    bool _launchAppForUpdatingTriggerPushNotificationUserInfoWithWatchdoggableCompletion(
        const std::string& bundleIdentifier, KSBackgroundFetchTrigger trigger,
        const std::optional<Value>& pushNotificationUserInfo, Completion completion);
    // The identifiers launched, in order.
    std::vector<std::string>
    _opportunisticallyUpdateApplicationsTrigger(const std::vector<std::string>& bundleIdentifiers,
                                                KSBackgroundFetchTrigger trigger);
    // Asynchronously on `queue`.
    void _appFinishedBackgroundUpdatingSequenceNumberResult(const std::string& bundleIdentifier,
                                                            std::int32_t sequenceNumber,
                                                            std::uint64_t result);
    // Main queue only.
    void _performPendingWorkForBundleID(const std::string& bundleIdentifier);
    bool _appIsBeingDebugged(const std::string& bundleIdentifier) const;
};
