/*
 * Runs a small graph of steps that fetch cloud preferences and records in a boot default that they
 * are done. The constructor decides once whether work is needed; startSynchronize then builds the
 * steps on a private serial queue, while the steps themselves run on a global queue. Each
 * completion hops back to the serial queue, lowers the count and starts whatever has become ready,
 * until the count reaches 0. The group mirrors that count, so a caller can block on it with a
 * timeout. Callers must not be on the serial queue, because the public methods enter it
 * synchronously.
 */
#include "update/KSSynchronizeCloudCriticalDataOperation.h"

#include "base/KSDefaults.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "update/KSSetupManager.h"
#include "update/KSSynchronizeOperation.h"

#include "accounts/CloudPreferences.h"
#include "accounts/UserManager.h"
#include "dispatch/DispatchGroup.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/Clock.h"
#include "foundation/InternalInconsistencyException.h"
#include "kestrinefoundation/KSBootDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"

#include <algorithm>
#include <array>

namespace {

constexpr const char* kQueueLabel = "com.orvane.kestrine.synchronizeCloudCriticalData";
constexpr std::uint32_t kStartTracePoint = 730071112;
constexpr std::uint32_t kStartedTracePoint = 730071116;
// The preference domains that shape the shell, synchronised in parallel.
constexpr std::array<const char*, 4> kCloudCriticalDomains = {
    "com.orvane.kestrine", "com.orvane.rearwardd", "com.orvane.preferences.sounds", "com.orvane.Accessibility"};

// A missing user manager or current user means no work. The login user is left out, and so is a
// user whose boot default already records a finished run.
bool computeNeedsSync(const KSBootDefaults& defaults, const std::shared_ptr<UMUserManager>& users) {
    const std::shared_ptr<UMUser> user = users ? users->currentUser() : nullptr;
    return users && users->isMultiUser() && user && !user->isLoginUser() &&
           !defaults.hasCompletedSynchronizingCloudCriticalData();
}

void synchronizeCloudCriticalDomains(const std::shared_ptr<DispatchGroup>& group) {
    for (const char* domain : kCloudCriticalDomains) {
        const auto queue = DispatchQueue::serial(std::string(kQueueLabel) + "." + domain);
        // Entered before the block is queued and left in the completion callback, so the group
        // stays occupied until each of the four domains has reported. A serial queue per domain
        // lets them run side by side.
        group->enter();
        queue->async([group, domain = std::string(domain)] {
            CloudPreferences::sharedInstance()->synchronizeDomain(domain, [group] { group->leave(); });
        });
    }
}

} // namespace

KSSynchronizeCloudCriticalDataOperation::KSSynchronizeCloudCriticalDataOperation()
    : KSSynchronizeCloudCriticalDataOperation(KSShellServices::current().base().localDefaults()->bootDefaults(),
                                              UMUserManager::sharedManager()) {}

KSSynchronizeCloudCriticalDataOperation::KSSynchronizeCloudCriticalDataOperation(
    std::shared_ptr<KSBootDefaults> bootDefaults, const std::shared_ptr<UMUserManager>& userManager)
    : _needsSync(computeNeedsSync(*bootDefaults, userManager)), _queue_bootDefaults(std::move(bootDefaults)),
      _queue(DispatchQueue::serial(kQueueLabel)), _queue_operationGroup(std::make_shared<DispatchGroup>()),
      _queue_isComplete(!_needsSync) {
    KSLogCommon().info("Needs to synchronize cloud critical data? %@", _needsSync ? "YES" : "NO");
}

void KSSynchronizeCloudCriticalDataOperation::startSynchronize() {
    if (!_needsSync) {
        return;
    }
    KSTracePoint(kStartTracePoint);
    // Returns once the steps are built and the ready ones handed out, so a wait that follows finds
    // the group already entered.
    _queue->sync([this] { _queue_startFetchingCloudCriticalData(); });
    KSTracePoint(kStartedTracePoint);
}

bool KSSynchronizeCloudCriticalDataOperation::isComplete() const {
    bool complete = false;
    // The hop also orders the read: a completion block already running on the queue finishes
    // first, so the answer includes it.
    _queue->sync([&] { complete = _queue_isComplete; });
    return complete;
}

bool KSSynchronizeCloudCriticalDataOperation::waitForSynchronizeToCompleteWithTimeout(TimeInterval timeout) {
    // Without needed work isComplete() is true from the start. Must not be called on the serial
    // queue, which the completions need in order to leave the group.
    return isComplete() || _queue_operationGroup->wait(timeout);
}

std::uint64_t KSSynchronizeCloudCriticalDataOperation::_pendingOperationCount() const {
    std::uint64_t count = 0;
    _queue->sync([&] { count = _queue_operationCount; });
    return count;
}

void KSSynchronizeCloudCriticalDataOperation::_addTestOperation(
    const std::shared_ptr<KSSynchronizeOperation>& operation) {
    _queue->sync([&] { _testOperations.push_back(operation); });
}

void KSSynchronizeCloudCriticalDataOperation::_queue_startFetchingCloudCriticalData() {
    KS_ASSERT(_queue->isCurrent(), "Must run on the synchronisation queue");
    _queue_startTime = Clock::current().now();
    const auto account = std::make_shared<KSSynchronizeOperation>("FetchSkyvaultAccount",
                                                                   "Loading Skyvault account data...");
    account->addTask([](const std::shared_ptr<DispatchGroup>&) { KSSetupManager::prepareSetupLaunchSentinelOnce(); });
    const auto defaults =
        std::make_shared<KSSynchronizeOperation>("FetchSkyvaultDefaults", "Fetching data from Skyvault...");
    defaults->addTask(synchronizeCloudCriticalDomains);
    const auto profiles = std::make_shared<KSSynchronizeOperation>("FetchMDMProfiles", "Fetching profiles...");
    profiles->addTask([](const std::shared_ptr<DispatchGroup>&) {});
    const auto sounds = std::make_shared<KSSynchronizeOperation>(
        "MigrateSoundPreferences",
        "Migrating sound preferences from com.orvane.kestrine to com.orvane.preferences.sounds...");
    sounds->addTask([](const std::shared_ptr<DispatchGroup>&) { CloudPreferences::sharedInstance()->migrateSoundDefaults(); });
    // The chain is account, defaults, sounds; profiles depends on nothing. The sound migration has
    // to follow the fetch, since it works on preferences that the fetch brings in.
    defaults->addDependency(account);
    sounds->addDependency(defaults);
    for (const auto& operation : {account, defaults, profiles, sounds}) {
        _queue_addOperation(operation);
    }
    for (const auto& operation : _testOperations) {
        _queue_addOperation(operation);
    }
    // Comes after every step is counted. Completions wait for this queue as well, so a quick step
    // cannot bring the count to 0 while others are still being added.
    _queue_startReadyOperations();
}

void KSSynchronizeCloudCriticalDataOperation::_queue_addOperation(
    const std::shared_ptr<KSSynchronizeOperation>& operation) {
    // Balanced by the leave in _queue_operationDidComplete; group and count rise and fall
    // together.
    _queue_operationGroup->enter();
    ++_queue_operationCount;
    const std::weak_ptr<KSSynchronizeCloudCriticalDataOperation> weakSelf =
        sharedFromThis<KSSynchronizeCloudCriticalDataOperation>();
    const auto queue = _queue;
    // The weak reference avoids a cycle, as this object holds the waiting steps and each step
    // holds its block. The hop keeps the count and the list on the serial queue, whichever thread
    // the step finishes on.
    operation->setCompletionBlock([weakSelf, queue] {
        queue->async([weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->_queue_operationDidComplete();
            }
        });
    });
    _queue_waitingOperations.push_back(operation);
}

void KSSynchronizeCloudCriticalDataOperation::_queue_startReadyOperations() {
    // Moves the steps that must wait to the front and returns the ready tail. At first that tail
    // is account and profiles; defaults follows once account is done, then sounds.
    const auto ready = std::ranges::partition(_queue_waitingOperations,
                                              [](const auto& operation) { return !operation->isReady(); });
    // Copied before the erase, which invalidates the range. Leaving the list also ensures that a
    // step is not started twice.
    std::vector<std::shared_ptr<KSSynchronizeOperation>> starting(ready.begin(), ready.end());
    _queue_waitingOperations.erase(ready.begin(), ready.end());
    for (const auto& operation : starting) {
        DispatchQueue::global(QualityOfService::UserInteractive)->async([operation] { operation->start(); });
    }
}

void KSSynchronizeCloudCriticalDataOperation::_queue_operationDidComplete() {
    _queue_operationGroup->leave();
    // The boot default is written only at 0, so a run cut short after, say, three of four steps is
    // done again in full at the next start.
    if (--_queue_operationCount == 0) {
        _queue_isComplete = true;
        _queue_bootDefaults->setHasCompletedSynchronizingCloudCriticalData(true);
        KSLogCommon().info("%{public}@ took %fs", className(),
                           Clock::current().now().timeIntervalSinceDate(_queue_startTime));
        return;
    }
    _queue_startReadyOperations();
}
