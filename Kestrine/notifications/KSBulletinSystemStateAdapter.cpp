/*
 * Forwards device state to a TDSystemStateProvider, with lock and lost mode as lasting states and
 * dimming as a single event. Two observers on the shell's notification centre and one on the
 * system centre report changes, and a block queued at creation sends the starting values. The
 * destructor takes the registrations down before it invalidates the provider they feed.
 */
#include "notifications/KSBulletinSystemStateAdapter.h"

#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"

#include "devicefinding/DeviceFindingService.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "tidings/TDSystemStateProvider.h"

namespace {

constexpr std::uint32_t kTracePointAdapterCreationBegin = 730083184;
constexpr std::uint32_t kTracePointAdapterCreationEnd = 730083188;

} // namespace

std::shared_ptr<KSBulletinSystemStateAdapter> KSBulletinSystemStateAdapter::create() {
    KSTracePoint(kTracePointAdapterCreationBegin);
    auto adapter = std::make_shared<KSBulletinSystemStateAdapter>();
    // Observing is kept out of the constructor because sharedFromThis needs a shared pointer that
    // already owns the object. An adapter made without create() would report nothing.
    adapter->_startObserving();
    KSTracePoint(kTracePointAdapterCreationEnd);
    return adapter;
}

std::shared_ptr<KSBulletinSystemStateAdapter> KSNotificationServices::bulletinSystemStateAdapter() {
    return _made(_bulletinSystemStateAdapter, &KSBulletinSystemStateAdapter::create);
}

KSBulletinSystemStateAdapter::KSBulletinSystemStateAdapter()
    : _stateProvider(std::make_shared<TDSystemStateProvider>()) {}

KSBulletinSystemStateAdapter::~KSBulletinSystemStateAdapter() {
    NotificationCenter::defaultCenter()->removeObserver(this);
    // Uses the system centre only if there is one, so that tearing down does not bring it into
    // being.
    if (const auto systemCenter = SystemNotificationCenter::sharedInstanceIfExists()) {
        systemCenter->cancel(_lostModeToken);
    }
    _stateProvider->invalidate();
}

void KSBulletinSystemStateAdapter::_startObserving() {
    // The callbacks hold the adapter weakly. A strong pointer would let the registrations keep it
    // alive, and the destructor that removes them would not run.
    const std::weak_ptr<KSBulletinSystemStateAdapter> weakSelf = sharedFromThis<KSBulletinSystemStateAdapter>();
    const auto center = NotificationCenter::defaultCenter();
    center->addObserver(weakSelf, std::string(KSDeviceLockStateChangedNotification), nullptr,
                        [weakSelf](const Notification& notification) {
                            if (const auto self = weakSelf.lock()) {
                                self->_lockStateChanged(notification);
                            }
                        });
    center->addObserver(weakSelf, std::string(KSAwayViewDimmedNotification), nullptr, [weakSelf](const Notification&) {
        if (const auto self = weakSelf.lock()) {
            self->_screenDimmed();
        }
    });
    _lostModeToken = SystemNotificationCenter::sharedInstance()->registerDispatch(
        std::string(kDeviceFindingLostModeChangedNotification), DispatchQueue::main(), [weakSelf](int) {
            if (const auto self = weakSelf.lock()) {
                self->_lostModeStateChanged();
            }
        });
    // The observers hear only of changes, so the starting values are sent once from here. The lock
    // screen manager is looked up when the block runs and not while the adapter is being made. The
    // adapter may be gone by then, in which case nothing is sent.
    DispatchQueue::main()->async([weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        const auto lockScreenManager = KSShellServices::current().lock().lockScreenManager();
        self->_stateProvider->noteChangeOfState(TDSystemStateUILocked, lockScreenManager->isUILocked());
        self->_lostModeStateChanged();
    });
}

void KSBulletinSystemStateAdapter::_lockStateChanged(const Notification& notification) {
    // The new value comes from the notification itself, unlike the starting value, which is read
    // from the lock screen manager.
    _stateProvider->noteChangeOfState(TDSystemStateUILocked,
                                      notification.userInfo()[kKSNotificationKeyDeviceLockState].boolValue());
}

void KSBulletinSystemStateAdapter::_screenDimmed() {
    _stateProvider->noteOccurrenceOfEvent(TDSystemEventScreenDimmed);
}

void KSBulletinSystemStateAdapter::_lostModeStateChanged() {
    // Reads the current value and takes nothing from the notification, so the same method serves
    // both the change callback and the starting report.
    _stateProvider->noteChangeOfState(TDSystemStateLostMode, DeviceFindingService::sharedInstance()->isLostModeActive());
}
