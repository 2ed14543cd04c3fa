/*
 * Relays the server's five user-event notifications to whichever observer made the last reset.
 * make() builds the object and then registers one main-queue handler per notification, keeping the
 * tokens that the destructor cancels. A handler looks the observer up when it runs, so a
 * notification still waiting during a reset reaches the new observer.
 */
#include "backlight/KSUserEventInterface.h"

#include "base/KSLog.h"
#include "base/KSShellServices.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "rearward/RWSUserEventTimer.h"

#include <functional>
#include <string>
#include <string_view>

std::shared_ptr<KSUserEventInterface> KSUserEventInterface::create() {
    KS_ASSERT_MAIN_THREAD();
    return make();
}

std::shared_ptr<KSUserEventInterface> KSBacklightServices::userEventInterface() {
    return _made(_userEventInterface, &KSUserEventInterface::create);
}

std::shared_ptr<KSUserEventInterface> KSUserEventInterface::make() {
    // The constructor is private, so std::make_shared cannot reach it. Observing starts as a
    // second step because sharedFromThis() needs an owning shared_ptr to exist first.
    std::shared_ptr<KSUserEventInterface> interface(new KSUserEventInterface());
    interface->_startObserving();
    return interface;
}

KSUserEventInterface::~KSUserEventInterface() {
    // Asks for an existing center only, so that teardown does not create one just to cancel
    // tokens.
    if (const auto center = SystemNotificationCenter::sharedInstanceIfExists()) {
        for (const int token : _tokens) {
            center->cancel(token);
        }
    }
}

void KSUserEventInterface::_startObserving() {
    // Handlers hold the interface weakly; a strong capture would keep it alive through its own
    // registrations, and the destructor that cancels them would not run.
    std::weak_ptr<KSUserEventInterface> weakSelf = sharedFromThis<KSUserEventInterface>();
    using Call = void (KSUserEventInterfaceObserver::*)(KSUserEventInterface&);
    auto observe = [&](std::string_view name, Call call, const char* begin, const char* end) {
        _tokens.push_back(SystemNotificationCenter::sharedInstance()->registerDispatch(
            std::string(name), DispatchQueue::main(), [weakSelf, call, begin, end](int) {
                // The strong reference lasts for the whole call, so an observer may drop its last
                // reference to the interface from inside the callback.
                const auto self = weakSelf.lock();
                if (!self) {
                    return;
                }
                // The markers are string literals, so the captured pointers stay valid; null, as
                // for the "occurred" event, means no log line.
                if (begin) {
                    KSLogIdleTimer().debug("%s", begin);
                }
                if (const auto observer = self->_observer.lock()) {
                    (observer.get()->*call)(*self);
                }
                if (end) {
                    KSLogIdleTimer().debug("%s", end);
                }
            }));
    };
    observe(kRWSHIDServicesUserEventIdled, &KSUserEventInterfaceObserver::userEventTimerUserIdled,
            "----BEGIN IDLED----", "----END IDLED----");
    observe(kRWSHIDServicesUserEventUnIdled, &KSUserEventInterfaceObserver::userEventTimerUserUnidled,
            "----BEGIN UNIDLED----", "----END UNIDLED----");
    observe(kRWSHIDServicesUserEventPresent, &KSUserEventInterfaceObserver::userEventTimerPresenceTriggered,
            "----BEGIN PRESENCE TRIGGERED----", "----END PRESENCE TRIGGERED----");
    observe(kRWSHIDServicesUserEventPresenceExpired, &KSUserEventInterfaceObserver::userEventTimerPresenceExpired,
            "----BEGIN PRESENCE EXPIRED----", "----END PRESENCE EXPIRED----");
    observe(kRWSHIDServicesUserEventOccurred, &KSUserEventInterfaceObserver::userEventTimerReceivedUserEvent,
            nullptr, nullptr);
}

std::int32_t KSUserEventInterface::_hidModeForMode(std::int64_t mode) {
    // The range is tested before narrowing: 2 gives 2 and 4 gives 0, while 4294967297 gives 0
    // instead of being cut down to 1.
    return mode >= 1 && mode <= 3 ? static_cast<std::int32_t>(mode) : 0;
}

void KSUserEventInterface::resetWithIntervalModeObserver(double interval, std::int64_t mode,
                                                         const std::shared_ptr<KSUserEventInterfaceObserver>& observer) {
    // Stored before the timer is armed, so that whatever the new arming causes finds the new
    // observer. A null observer leaves the notifications without a receiver.
    _observer = observer;
    RWSHIDServicesResetUserEventTimer(_hidModeForMode(mode), static_cast<float>(interval));
}

void KSUserEventInterface::callbackOnNextUserEvent() {
    RWSHIDServicesNotifyOnNextUserEvent();
}
