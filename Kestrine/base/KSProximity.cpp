#include "base/KSProximity.h"

#include "base/KSLog.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "kestrineui/KSUINotificationNames.h"
#include "rearward/RWSProximitySensor.h"

#include <cstdint>
#include <string>

namespace {

// A registry singleton, so that each test starts from a process that follows nothing.
struct KSProximityState {
    bool observing = false;
    bool proximityIsActive = false;
    int proximityToken = 0;

    ~KSProximityState() {
        if (auto center = SystemNotificationCenter::sharedInstanceIfExists()) {
            center->cancel(proximityToken);
        }
    }
};

std::shared_ptr<KSProximityState> proximityState() {
    return SharedInstance<KSProximityState>::get([] { return std::make_shared<KSProximityState>(); });
}

void proximityStateChanged(const std::weak_ptr<KSProximityState>& weakState, int token) {
    auto state = weakState.lock();
    if (!state) {
        return;
    }
    const std::uint64_t proximityState = SystemNotificationCenter::sharedInstance()->getState(token);
    const bool near = proximityState != 0;
    KSLogCommon().info("Prox state changed: %@", near ? "TRUE" : "FALSE");
    state->proximityIsActive = near;
    NotificationCenter::defaultCenter()->post(std::string(KSProximityDidChangeNotification), nullptr,
                                              Value{{std::string(kKSNotificationKeyState), proximityState}});
}

} // namespace

void KSProximityStartObserving() {
    auto state = proximityState();
    if (state->observing) {
        return;
    }
    state->observing = true;
    std::weak_ptr<KSProximityState> weakState = state;
    state->proximityToken = SystemNotificationCenter::sharedInstance()->registerDispatch(
        std::string(kRWSHIDServicesProximityChangedNotification), DispatchQueue::main(),
        [weakState](int token) { proximityStateChanged(weakState, token); });
}

bool KSProximityIsActive() {
    return proximityState()->proximityIsActive;
}
