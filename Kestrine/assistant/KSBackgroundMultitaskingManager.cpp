#include "assistant/KSBackgroundMultitaskingManager.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSPlatformController.h"
#include "base/KSDefaults.h"
#include "base/KSExternalDefaults.h"
#include "base/KSExternalViewkitDefaults.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "testing/KSFakeDuolo.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "kestrinefoundation/KSApplicationDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "power/PowerAssertions.h"
#include "quillary/QuillaryConnection.h"
#include "sillwork/SWTimer.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKUIFetchContentInBackgroundAction.h"
#include "welkin/WKUIHandleRemoteNotificationAction.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <atomic>
#include <utility>

namespace {

constexpr std::uint32_t kTracePointManagerCreationBegin = 0x2B842F30;
constexpr std::uint32_t kTracePointManagerCreationEnd = 0x2B842F34;
// The reason the service is asked about: a push.
constexpr std::int64_t kLaunchReasonPush = 0;

// Process-wide counters, kept with the singletons so that every test starts afresh.
struct Counters {
    std::atomic<std::int32_t> sequenceNumber{0};
    std::int32_t pushCount = 0;
};

std::shared_ptr<Counters> counters() {
    return SharedInstance<Counters>::get([] { return std::make_shared<Counters>(); });
}

std::shared_ptr<KSApplication> applicationWithBundleIdentifier(const std::string& bundleIdentifier) {
    const auto controller = KSShellServices::current().applications().applicationControllerIfExists();
    return controller ? controller->applicationWithBundleIdentifier(bundleIdentifier) : nullptr;
}

bool isReportedTrigger(KSBackgroundFetchTrigger trigger) {
    return trigger >= KSBackgroundFetchTrigger::Opportunistic &&
           trigger <= KSBackgroundFetchTrigger::LowPriorityPushNotification;
}

std::int64_t serviceTriggerType(KSBackgroundFetchTrigger trigger) {
    switch (trigger) {
    case KSBackgroundFetchTrigger::Opportunistic:
        return KSBackgroundMultitaskingManager::kServiceTriggerOpportunistic;
    case KSBackgroundFetchTrigger::LowPriorityPushNotification:
        return KSBackgroundMultitaskingManager::kServiceTriggerLowPriorityPush;
    default:
        return KSBackgroundMultitaskingManager::kServiceTriggerPush;
    }
}

// 0 new data, 1 none, anything else failed.
std::int64_t serviceResult(KSBackgroundFetchResult result) {
    switch (result) {
    case KSBackgroundFetchResult::RetrievedNewData:
        return 0;
    case KSBackgroundFetchResult::NoNewDataAvailable:
        return 1;
    default:
        return 2;
    }
}

void callIfGiven(const KSBackgroundMultitaskingManager::Completion& completion) {
    if (completion) {
        completion();
    }
}

} // namespace

KSBackgroundMultitaskingManager::KSBackgroundMultitaskingManager()
    : _queue(DispatchQueue::serial("KSBackgoundMultitaskingManagerQueue")) {}

std::shared_ptr<KSBackgroundMultitaskingManager> KSBackgroundMultitaskingManager::create() {
    KSTracePoint(kTracePointManagerCreationBegin);
    auto manager = std::make_shared<KSBackgroundMultitaskingManager>();
    manager->_setUp();
    KSTracePoint(kTracePointManagerCreationEnd);
    return manager;
}

std::shared_ptr<KSBackgroundMultitaskingManager> KSAssistantServices::backgroundMultitaskingManager() {
    return _made(_backgroundMultitaskingManager, &KSBackgroundMultitaskingManager::create);
}

void KSBackgroundMultitaskingManager::_setUp() {
    _pendingWorkStore = std::make_shared<KSWorkStore>(1);
    _pendingWorkStore->setDefaultWorkExpirationPeriod(kPendingWorkExpirationPeriod);
    _pendingWorkStore->addObserver(sharedFromThis<KSBackgroundMultitaskingManager>());

    const std::weak_ptr<KSBackgroundMultitaskingManager> weak = sharedFromThis<KSBackgroundMultitaskingManager>();
    KSShellServices::current().testing().fakeDuolo()->setAppLaunchRecommendationHandler(
        [weak](const std::vector<std::string>& bundleIdentifiers) {
            const auto manager = weak.lock();
            return manager ? manager->_opportunisticallyUpdateApplicationsTrigger(
                                 bundleIdentifiers, KSBackgroundFetchTrigger::FakeOpportunistic)
                           : std::vector<std::string>();
        });

    _quillary = QuillaryConnection::connect();
    _quillary->setRecommendationHandler([weak](const std::vector<std::string>& bundleIdentifiers) {
        if (bundleIdentifiers.empty()) {
            return bundleIdentifiers;
        }
        Value::Array described(bundleIdentifiers.begin(), bundleIdentifiers.end());
        KSLogCommon().info("Got an QuillaryRecommendation: %{public}@", Value(std::move(described)).description());
        const auto manager = weak.lock();
        return manager ? manager->_opportunisticallyUpdateApplicationsTrigger(bundleIdentifiers,
                                                                              KSBackgroundFetchTrigger::Opportunistic)
                       : std::vector<std::string>();
    });
    _quillary->setPendingWorkHandler([weak](const std::string& bundleIdentifier) {
        if (const auto manager = weak.lock()) {
            manager->_performPendingWorkForBundleID(bundleIdentifier);
        }
    });

    NotificationCenter::defaultCenter()->addObserver(
        weak, std::string(KSApplicationStateDidChangeNotification), nullptr, [weak](const Notification& notification) {
            if (const auto manager = weak.lock()) {
                manager->_appStateDidChange(notification);
            }
        });
}

bool KSBackgroundMultitaskingManager::shouldFakeAdoption() {
    const auto platform = KSShellServices::current().applications().platformController();
    return KSShellServices::current()
               .base().externalDefaults()
               ->viewkitDefaults()
               ->fakeForegroundTransitionForBackgroundFetch() &&
           platform && platform->isInternalInstall();
}

std::int32_t KSBackgroundMultitaskingManager::nextSequenceNumber() {
    return ++counters()->sequenceNumber;
}

TimeInterval KSBackgroundMultitaskingManager::watchdogTimeout() const {
    return KSShellServices::current()
        .base().localDefaults()
        ->applicationDefaults()
        ->backgroundMultitaskingWatchdogTimeout();
}

void KSBackgroundMultitaskingManager::applicationDidSetMinimumFetchInterval(const std::string& bundleIdentifier,
                                                                            TimeInterval interval) {
    KSLogCommon().info("%{public}@ wants minFetchInterval: %f", bundleIdentifier, interval);
    _quillary->setMinimumDelayForBundle(bundleIdentifier, interval);
}

void KSBackgroundMultitaskingManager::handlePushNotificationFromApplicationUserInfoPriorityCompletion(
    const std::string& bundleIdentifier, const Value& userInfo, std::int64_t priority, Completion completion) {
    KS_ASSERT_MAIN_THREAD();
    KSLogCommon().info("About to take out a power assertion so we keep the device awake until the push "
                       "notification is handled");
    const std::int32_t pushNumber = ++counters()->pushCount;
    const std::string name =
        LogFormat::format("com.orvane.kestrine.bgContentFetching.%@-%d", {bundleIdentifier, pushNumber});
    std::uint32_t identifier = 0;
    const int status = PowerAssertions::sharedInstance()->createWithProperties(
        Value({{"AssertType", "NoIdleSleepAssertion"},
               {"AssertLevel", 255},
               {"AssertName", name},
               {"AssertionOnBehalfOfBundleID", bundleIdentifier}}),
        identifier);
    const bool held = status == PowerAssertions::kSuccess;
    if (!held) {
        KSLogCommon().error("Unable to take power assertion with name %{public}@ - returned %#x", name,
                            static_cast<std::uint32_t>(status));
    }
    Completion wrapper = [held, identifier, name, completion = std::move(completion)] {
        if (held) {
            KSLogCommon().info("Releasing power assertion: %{public}@", name);
            PowerAssertions::sharedInstance()->release(identifier);
        }
        callIfGiven(completion);
    };

    if (priority != kHighPushPriority) {
        KSLogCommon().info("Launching %{public}@ for a low priority push", bundleIdentifier);
        _launchAppForUpdatingTriggerPushNotificationUserInfoWithWatchdoggableCompletion(
            bundleIdentifier, KSBackgroundFetchTrigger::LowPriorityPushNotification, userInfo, wrapper);
        return;
    }
    if (_appIsBeingDebugged(bundleIdentifier)) {
        KSLogCommon().info("Launching %{public}@ for a push because it is being debugged", bundleIdentifier);
        _launchAppForUpdatingTriggerPushNotificationUserInfoWithWatchdoggableCompletion(
            bundleIdentifier, KSBackgroundFetchTrigger::PushNotification, userInfo, wrapper);
        return;
    }
    const std::weak_ptr<KSBackgroundMultitaskingManager> weak = sharedFromThis<KSBackgroundMultitaskingManager>();
    _quillary->okToLaunchForMessage(
        bundleIdentifier, {kLaunchReasonPush}, [weak, bundleIdentifier, userInfo, wrapper](std::int64_t answer) {
            const auto manager = weak.lock();
            if (!manager) {
                wrapper();
                return;
            }
            switch (answer) {
            case QuillaryConnection::kAnswerYes:
                KSLogCommon().info("Quillary says to launch %{public}@ for a push notification", bundleIdentifier);
                manager->_pendingWorkStore->purgeWorkForKey(bundleIdentifier);
                manager->_launchAppForUpdatingTriggerPushNotificationUserInfoWithWatchdoggableCompletion(
                    bundleIdentifier, KSBackgroundFetchTrigger::PushNotification, userInfo, wrapper);
                return;
            case QuillaryConnection::kAnswerNo:
                manager->_pendingWorkStore->purgeWorkForKey(bundleIdentifier);
                break;
            case QuillaryConnection::kAnswerLater:
                manager->_pendingWorkStore->addWorkItemForKey(
                    std::make_shared<KSWorkItem>([weak, bundleIdentifier, userInfo] {
                        if (const auto later = weak.lock()) {
                            later->_launchAppForUpdatingTriggerPushNotificationUserInfoWithWatchdoggableCompletion(
                                bundleIdentifier, KSBackgroundFetchTrigger::PushNotificationRetry, userInfo, nullptr);
                        }
                    }),
                    bundleIdentifier);
                break;
            default:
                break;
            }
            manager->_launchForPushWithFallback(bundleIdentifier, userInfo, wrapper);
        });
}

void KSBackgroundMultitaskingManager::_launchForPushWithFallback(const std::string& bundleIdentifier,
                                                                 const Value& userInfo, const Completion& completion) {
    const std::weak_ptr<KSBackgroundMultitaskingManager> weak = sharedFromThis<KSBackgroundMultitaskingManager>();
    KSShellServices::current().testing().fakeDuolo()->okToLaunchForReasonsWithHandler(
        bundleIdentifier, {kLaunchReasonPush},
        [weak, bundleIdentifier, userInfo, completion](std::int64_t answer) {
            const auto manager = weak.lock();
            if (answer == KSFakeDuolo::kAnswerYes && manager) {
                manager->_launchAppForUpdatingTriggerPushNotificationUserInfoWithWatchdoggableCompletion(
                    bundleIdentifier, KSBackgroundFetchTrigger::FakePushNotification, userInfo, completion);
                return;
            }
            callIfGiven(completion);
        });
}

WKSAction::ResponseHandler
KSBackgroundMultitaskingManager::fetchResponseHandlerForApplicationSequenceNumber(std::string bundleIdentifier,
                                                                                 std::int32_t sequenceNumber) {
    return [bundleIdentifier = std::move(bundleIdentifier),
            sequenceNumber](const std::shared_ptr<const WKSActionResponse>& response) {
        const auto fetchResponse = std::dynamic_pointer_cast<const WKUIFetchContentInBackgroundActionResponse>(response);
        const std::uint64_t result = fetchResponse ? fetchResponse->result() : 0;
        KSLogCommon().info("%{public}@ finished background updating sequenceNumber: %d result: %d \nresponse - %@",
                           bundleIdentifier, sequenceNumber, result,
                           response ? response->description() : std::string("(null)"));
        KSShellServices::current()
            .assistant().backgroundMultitaskingManager()
            ->_appFinishedBackgroundUpdatingSequenceNumberResult(bundleIdentifier, sequenceNumber, result);
    };
}

bool KSBackgroundMultitaskingManager::_launchAppForUpdatingTriggerPushNotificationUserInfoWithWatchdoggableCompletion(
    const std::string& bundleIdentifier, KSBackgroundFetchTrigger trigger,
    const std::optional<Value>& pushNotificationUserInfo, Completion completion) {
    KS_ASSERT_MAIN_THREAD();
    const auto application = applicationWithBundleIdentifier(bundleIdentifier);
    if (!application) {
        callIfGiven(completion);
        return false;
    }
    const std::int32_t sequenceNumber = nextSequenceNumber();
    if (_appIsBeingDebugged(bundleIdentifier) && isReportedTrigger(trigger)) {
        // 1-4 become their debugging forms 5-8.
        trigger = static_cast<KSBackgroundFetchTrigger>(static_cast<std::uint64_t>(trigger) + 4);
    }
    auto handler = fetchResponseHandlerForApplicationSequenceNumber(bundleIdentifier, sequenceNumber);
    std::shared_ptr<WKSAction> action;
    if (pushNotificationUserInfo) {
        action = std::make_shared<WKUIHandleRemoteNotificationAction>(*pushNotificationUserInfo, std::move(handler));
    } else {
        action = std::make_shared<WKUIFetchContentInBackgroundAction>(std::move(handler));
    }
    if (!KSWorkspaceLaunch({.bundleIdentifier = application->bundleIdentifier(),
                            .source = KSLaunchSource::Background,
                            .background = true,
                            .actions = {action}})) {
        callIfGiven(completion);
        return false;
    }
    if (isReportedTrigger(trigger)) {
        _quillary->reportPrewarmStart(bundleIdentifier, 0, serviceTriggerType(trigger), sequenceNumber);
    }
    startBackgroundFetchTaskForApplicationTriggerSequenceNumberWithWatchdoggableCompletion(
        bundleIdentifier, trigger, sequenceNumber, std::move(completion));
    return true;
}

std::vector<std::string> KSBackgroundMultitaskingManager::_opportunisticallyUpdateApplicationsTrigger(
    const std::vector<std::string>& bundleIdentifiers, KSBackgroundFetchTrigger trigger) {
    std::vector<std::string> launched;
    for (const auto& bundleIdentifier : bundleIdentifiers) {
        const auto application = applicationWithBundleIdentifier(bundleIdentifier);
        if (!(application && application->supportsFetchBackgroundMode()) && !shouldFakeAdoption()) {
            KSLogCommon().error("Told to launch %{public}@ for background fetch, but the app doesn't support "
                                "background fetch - please file a bug against Kestrine",
                                bundleIdentifier);
            continue;
        }
        if (_launchAppForUpdatingTriggerPushNotificationUserInfoWithWatchdoggableCompletion(bundleIdentifier, trigger,
                                                                                            std::nullopt, nullptr)) {
            launched.push_back(bundleIdentifier);
        }
    }
    return launched;
}

void KSBackgroundMultitaskingManager::startBackgroundFetchTaskForApplicationTriggerSequenceNumberWithWatchdoggableCompletion(
    const std::string& bundleIdentifier, KSBackgroundFetchTrigger trigger, std::int32_t sequenceNumber,
    Completion completion) {
    KS_ASSERT_MAIN_THREAD();
    // The task takes its process assertion as it is made, which the platform
    // asks for on the main thread; it is listed on the queue.
    const std::weak_ptr<KSBackgroundMultitaskingManager> weak = sharedFromThis<KSBackgroundMultitaskingManager>();
    auto task = KSBackgroundFetchTask::make(
        bundleIdentifier, trigger, sequenceNumber,
        [weak](const std::shared_ptr<KSBackgroundFetchTask>& finished, KSBackgroundFetchResult result) {
            const auto manager = weak.lock();
            if (!manager) {
                return;
            }
            manager->_backgroundTaskFinishedForApplication(finished, finished->bundleID());
            if (isReportedTrigger(finished->trigger())) {
                manager->_quillary->reportPrewarmEnd(finished->bundleID(), serviceResult(result),
                                                     serviceTriggerType(finished->trigger()),
                                                     finished->sequenceNumber());
            }
        });
    _queue->sync([&] {
        queue_startBackgroundFetchTaskWithWatchdoggableCompletion(task, std::move(completion));
    });
}

void KSBackgroundMultitaskingManager::queue_startBackgroundFetchTaskWithWatchdoggableCompletion(
    const std::shared_ptr<KSBackgroundFetchTask>& task, Completion completion) {
    const std::weak_ptr<KSBackgroundMultitaskingManager> weak = sharedFromThis<KSBackgroundMultitaskingManager>();
    const std::string& bundleIdentifier = task->bundleID();
    _appToBackgroundTasks[bundleIdentifier].push_back(task);
    if (!completion) {
        return;
    }
    const TaskValue value = task.get();
    _backgroundFetchTaskValueToWatchdoggableCompletion[value] = std::move(completion);
    const TimeInterval timeout = watchdogTimeout();
    if (timeout < 0) {
        return;
    }
    auto timer = std::make_shared<SWTimer>("KSBackgroundFetchWatchdog");
    timer->scheduleWithFireIntervalQueueHandler(timeout, DispatchQueue::main(), [weak, value](SWTimer&) {
        if (const auto manager = weak.lock()) {
            manager->_watchdogCompletionForBackgroundFetchTaskValue(value);
        }
    });
    _watchdogTimers[value] = std::move(timer);
}

void KSBackgroundMultitaskingManager::_backgroundTaskFinishedForApplication(
    const std::shared_ptr<KSBackgroundFetchTask>& task, const std::string& bundleIdentifier) {
    auto self = sharedFromThis<KSBackgroundMultitaskingManager>();
    _queue->async([self, task, bundleIdentifier] {
        self->queue_backgroundTaskFinishedForApplication(task, bundleIdentifier);
    });
}

void KSBackgroundMultitaskingManager::_invalidateBackgroundTasksForApplication(const std::string& bundleIdentifier) {
    auto self = sharedFromThis<KSBackgroundMultitaskingManager>();
    _queue->async([self, bundleIdentifier] { self->queue_invalidateBackgroundTasksForApplication(bundleIdentifier); });
}

void KSBackgroundMultitaskingManager::_watchdogCompletionForBackgroundFetchTaskValue(TaskValue task) {
    auto self = sharedFromThis<KSBackgroundMultitaskingManager>();
    _queue->async([self, task] { self->queue_fireWatchdoggableCompletionForBackgroundFetchTaskValue(task); });
}

void KSBackgroundMultitaskingManager::_appFinishedBackgroundUpdatingSequenceNumberResult(
    const std::string& bundleIdentifier, std::int32_t sequenceNumber, std::uint64_t result) {
    auto self = sharedFromThis<KSBackgroundMultitaskingManager>();
    _queue->async([self, bundleIdentifier, sequenceNumber, result] {
        self->queue_appFinishedBackgroundUpdatingSequenceNumberResult(bundleIdentifier, sequenceNumber, result);
    });
}

void KSBackgroundMultitaskingManager::queue_backgroundTaskFinishedForApplication(
    const std::shared_ptr<KSBackgroundFetchTask>& task, const std::string& bundleIdentifier) {
    const TaskValue value = task.get();
    if (const auto timer = _watchdogTimers.find(value); timer != _watchdogTimers.end()) {
        timer->second->cancel();
        _watchdogTimers.erase(timer);
    }
    if (const auto tasks = _appToBackgroundTasks.find(bundleIdentifier); tasks != _appToBackgroundTasks.end()) {
        std::erase(tasks->second, task);
        if (tasks->second.empty()) {
            _appToBackgroundTasks.erase(tasks);
        }
    }
    queue_fireWatchdoggableCompletionForBackgroundFetchTaskValue(value);
}

void KSBackgroundMultitaskingManager::queue_fireWatchdoggableCompletionForBackgroundFetchTaskValue(TaskValue task) {
    if (const auto timer = _watchdogTimers.find(task); timer != _watchdogTimers.end()) {
        timer->second->cancel();
        _watchdogTimers.erase(timer);
    }
    const auto found = _backgroundFetchTaskValueToWatchdoggableCompletion.find(task);
    if (found == _backgroundFetchTaskValueToWatchdoggableCompletion.end()) {
        return;
    }
    Completion completion = std::move(found->second);
    _backgroundFetchTaskValueToWatchdoggableCompletion.erase(found);
    callIfGiven(completion);
}

void KSBackgroundMultitaskingManager::queue_invalidateBackgroundTasksForApplication(const std::string& bundleIdentifier) {
    const auto tasks = _appToBackgroundTasks.find(bundleIdentifier);
    if (tasks == _appToBackgroundTasks.end()) {
        return;
    }
    for (const auto& task : std::vector<std::shared_ptr<KSBackgroundFetchTask>>(tasks->second)) {
        task->finishWithResult(KSBackgroundFetchResult::AppBecameForeground);
    }
}

void KSBackgroundMultitaskingManager::queue_appFinishedBackgroundUpdatingSequenceNumberResult(
    const std::string& bundleIdentifier, std::int32_t sequenceNumber, std::uint64_t result) {
    const auto tasks = _appToBackgroundTasks.find(bundleIdentifier);
    if (tasks == _appToBackgroundTasks.end() || tasks->second.empty()) {
        return;
    }
    if (sequenceNumber < 1) {
        KSLogCommon().error("%{public}@ finished updating but didn't provide a valid sequence number: %d",
                            bundleIdentifier, sequenceNumber);
        return;
    }
    for (const auto& task : tasks->second) {
        if (task->sequenceNumber() != sequenceNumber) {
            continue;
        }
        const auto taskResult = result == 0   ? KSBackgroundFetchResult::RetrievedNewData
                                : result == 1 ? KSBackgroundFetchResult::NoNewDataAvailable
                                              : KSBackgroundFetchResult::Error;
        // Finishing takes the task off the list later, on this queue.
        task->finishWithResult(taskResult);
        return;
    }
}

void KSBackgroundMultitaskingManager::_appStateDidChange(const Notification& notification) {
    const auto application = std::dynamic_pointer_cast<KSApplication>(notification.object());
    if (!application) {
        return;
    }
    const std::uint32_t state = application->lifecycle().applicationState();
    const auto previous = static_cast<std::uint32_t>(
        notification.userInfo()[std::string(KSApplicationStateDidChangePreviousStateKey)].integerValue());
    const bool nowRuns = state == 4 || state == 8 || state == 32;
    if (nowRuns && previous < 3) {
        _pendingWorkStore->purgeWorkForKey(application->bundleIdentifier());
    }
    if (state == 8) {
        _invalidateBackgroundTasksForApplication(application->bundleIdentifier());
    }
}

void KSBackgroundMultitaskingManager::_performPendingWorkForBundleID(const std::string& bundleIdentifier) {
    KS_ASSERT_MAIN_THREAD();
    const auto items = _pendingWorkStore->dequeueWorkForKey(bundleIdentifier);
    if (!items) {
        return;
    }
    for (const auto& item : *items) {
        if (item->work()) {
            item->work()();
        }
    }
}

bool KSBackgroundMultitaskingManager::_appIsBeingDebugged(const std::string& bundleIdentifier) const {
    const auto processes = WKProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(bundleIdentifier);
    return !processes.empty() && processes.front()->isBeingDebugged();
}

void KSBackgroundMultitaskingManager::workDidChange(const std::shared_ptr<KSWorkStore>& store) {
    auto self = sharedFromThis<KSBackgroundMultitaskingManager>();
    DispatchQueue::main()->async([self, store] { self->_quillary->setPendingWorkQueue(store->keysWithWork()); });
}

std::map<std::string, std::vector<std::shared_ptr<KSBackgroundFetchTask>>>
KSBackgroundMultitaskingManager::appToBackgroundTasks() const {
    std::map<std::string, std::vector<std::shared_ptr<KSBackgroundFetchTask>>> tasks;
    _queue->sync([this, &tasks] { tasks = _appToBackgroundTasks; });
    return tasks;
}
