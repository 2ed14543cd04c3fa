#pragma once

#include "foundation/UUID.h"
#include "foundation/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The activation reason of a remote alert shown so that it ends a call for a lock-button press.
inline constexpr std::string_view KSUIRemoteAlertActivationReasonActivatingForUILock = "activatingForUILock";

class KSSRemoteAlertActivationContext;
class KSUIRemoteAlertButtonAction;

// What the shell may call on a remote alert's service; every operation is
// optional (the defaults do nothing, and a preparation completes at once).
// The service's view controller adopts it.
class KSUIRemoteAlertServiceInterface {
public:
    using ButtonActions = std::vector<std::shared_ptr<KSUIRemoteAlertButtonAction>>;

    virtual ~KSUIRemoteAlertServiceInterface() = default;

    virtual void handleHomeButtonPressed() {}
    virtual void handleLockButtonPressed() {}
    virtual void handleVolumeUpButtonPressed() {}
    virtual void handleVolumeDownButtonPressed() {}
    virtual void handleHeadsetButtonPressed(bool /*longPress*/) {}
    virtual void handleButtonActions(const ButtonActions& /*actions*/) {}
    virtual void handleDoubleHeightStatusBarTap() {}
    virtual void noteActivatedForActivityContinuationWithIdentifier(const UUID& /*identifier*/) {}
    virtual void noteActivatedForCustomReason(const std::string& /*reason*/) {}
    virtual void prepareForActivationWithContextCompletion(
        const std::shared_ptr<const KSSRemoteAlertActivationContext>& /*context*/,
        std::function<void()> completion) {
        if (completion)
            completion();
    }
    virtual void setUserInfo(const Value::Dictionary& /*userInfo*/) {}
};
