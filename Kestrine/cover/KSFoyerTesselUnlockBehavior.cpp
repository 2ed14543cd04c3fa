#include "cover/KSFoyerTesselUnlockBehavior.h"

#include "backlight/KSScreenFlash.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "hardware/KSHardwareButtonsHost.h"
#include "hardware/KSHomeHardwareButton.h"
#include "lock/KSAuthenticationFeedback.h"
#include "workspace/KSLockScreenUnlockRequest.h"
#include "workspace/KSLockSource.h"
#include "settings/KSLockScreenTesselSettings.h"

#include "graphics/TKColor.h"
#include "kestrineuiservices/KSUIBiometricEvent.h"
#include "sillwork/SWDescriptionBuilder.h"

namespace {

KSAuthenticationFeedback::FailureSettings failureSettings(const KSLockScreenTesselFailureSettings& settings) {
    return {settings.showPasscode(), settings.vibrate(), settings.jiggleLock(), settings.waitUntilButtonUp()};
}

} // namespace

std::shared_ptr<KSFoyerTesselUnlockBehavior>
KSFoyerTesselUnlockBehavior::withTesselSettingsAndUnlockTrigger(std::shared_ptr<KSLockScreenTesselSettings> settings,
                                                                std::shared_ptr<KSTesselUnlockTrigger> trigger) {
    std::shared_ptr<KSFoyerTesselUnlockBehavior> behavior(new KSFoyerTesselUnlockBehavior(std::move(settings)));
    behavior->_setTrigger(std::move(trigger));
    return behavior;
}

void KSFoyerTesselUnlockBehavior::_setTrigger(std::shared_ptr<KSTesselUnlockTrigger> trigger) {
    if (_trigger) {
        _trigger->setDelegate(nullptr);
    }
    _trigger = std::move(trigger);
    if (_trigger) {
        _trigger->setDelegate(sharedFromThis<KSFoyerTesselUnlockBehavior>());
    }
}

std::shared_ptr<KSHomeHardwareButton> KSFoyerTesselUnlockBehavior::_getHomeHardwareButton() const {
    if (_homeHardwareButton) {
        return _homeHardwareButton;
    }
    const auto& host = KSShellServices::current().hardware().hardwareButtonsHost();
    return host ? host->homeHardwareButton() : nullptr;
}

void KSFoyerTesselUnlockBehavior::_performWhenButtonUpIf(bool wait, std::function<void()> block) {
    const auto button = wait ? _getHomeHardwareButton() : nullptr;
    if (button) {
        button->performWhenMenuButtonIsUpUsingBlock(std::move(block));
    } else {
        block();
    }
}

std::shared_ptr<const KSLockScreenUnlockRequest> KSFoyerTesselUnlockBehavior::_unlockRequestWithIntent(std::int32_t intent) const {
    auto request = std::make_shared<KSLockScreenUnlockRequest>();
    request->setName(className());
    request->setSource(KSUnlockSource::Tessel);
    request->setIntent(intent);
    return request;
}

void KSFoyerTesselUnlockBehavior::handleBiometricEvent(std::uint64_t event) {
    KSLogLockScreenTesselUnlockBehaviors().info("Base unlock behavior received biometric event: %{public}@",
                                                KSUIBiometricEventDescription(event));
    if (KSUIBiometricEventRequiresPasscode(event)) {
        if (_tesselSettings->passcodeRequiredEventsCountAsFailures()) {
            _handleTesselFailure();
        } else {
            const auto feedback = KSAuthenticationFeedback::forFailureShowingPasscode(true);
            KSLogLockScreenTesselUnlockBehaviors().info("requesting feedback: %@", feedback->description());
            if (const auto delegate = tesselUnlockBehaviorDelegate()) {
                delegate->tesselUnlockBehaviorRequestsFeedback(*this, feedback);
            }
        }
        if (_tesselSettings->flashRedOnPasscodeRequiredEvents()) {
            KSShellServices::current().backlight().mainScreenFlasher()->flashColorWithCompletion(
                TKColor::withRedGreenBlueAlpha(1, 0, 0, 1), nullptr);
        }
    } else if (KSUIBiometricEventIsMatchFailure(event)) {
        _handleTesselFailure();
    } else if (event == KSUIBiometricEventFingerOff) {
        _trigger->fingerOff();
    } else if (event == KSUIBiometricEventFingerOn) {
        _trigger->fingerOn();
    } else if (event == KSUIBiometricEventMatch) {
        _failedTesselUnlockAttempts = 0;
        const std::int32_t intent = _trigger->bioUnlock() ? KSLockScreenUnlockRequest::AuthenticateAndDismiss
                                                          : KSLockScreenUnlockRequest::AuthenticateOnly;
        const auto request = _unlockRequestWithIntent(intent);
        const auto feedback = KSAuthenticationFeedback::forSuccess();
        const std::weak_ptr<KSFoyerTesselUnlockBehavior> weakSelf = sharedFromThis<KSFoyerTesselUnlockBehavior>();
        _performWhenButtonUpIf(_tesselSettings->successFeedbackWaitsUntilButtonUp(), [weakSelf, request, feedback] {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            KSLogLockScreenTesselUnlockBehaviors().info("requesting unlock with intent: %d and feedback: %@",
                                                        request->intent(), feedback->description());
            if (const auto delegate = self->tesselUnlockBehaviorDelegate()) {
                delegate->tesselUnlockBehaviorRequestsUnlockWithFeedback(*self, request, feedback);
            }
        });
    }
}

void KSFoyerTesselUnlockBehavior::_handleTesselFailure() {
    const std::int64_t attempt = ++_failedTesselUnlockAttempts;
    std::shared_ptr<KSLockScreenTesselFailureSettings> setting;
    switch (attempt) {
    case 1: setting = _tesselSettings->firstFailureSettings(); break;
    case 2: setting = _tesselSettings->secondFailureSettings(); break;
    case 3: setting = _tesselSettings->thirdFailureSettings(); break;
    case 4: setting = _tesselSettings->fourthFailureSettings(); break;
    default: setting = _tesselSettings->fifthFailureSettings(); break;
    }
    const auto feedback = KSAuthenticationFeedback::forFailureWithFailureSettings(failureSettings(*setting));
    const std::weak_ptr<KSFoyerTesselUnlockBehavior> weakSelf = sharedFromThis<KSFoyerTesselUnlockBehavior>();
    _performWhenButtonUpIf(setting->waitUntilButtonUp(), [weakSelf, feedback] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        KSLogLockScreenTesselUnlockBehaviors().info("requesting feedback: %@", feedback->description());
        if (const auto delegate = self->tesselUnlockBehaviorDelegate()) {
            delegate->tesselUnlockBehaviorRequestsFeedback(*self, feedback);
        }
    });
}

void KSFoyerTesselUnlockBehavior::menuButtonDown() {
    _trigger->menuButtonDown();
}

void KSFoyerTesselUnlockBehavior::menuButtonUp() {
    _trigger->menuButtonUp();
}

void KSFoyerTesselUnlockBehavior::significantUserInteractionDidOccur() {
    _trigger->significantUserInteractionOccurred();
}

void KSFoyerTesselUnlockBehavior::screenOff() {
    _trigger->screenOff();
    _failedTesselUnlockAttempts = 0;
}

void KSFoyerTesselUnlockBehavior::tesselUnlockTriggerFired(KSTesselUnlockTrigger&) {
    const auto request = _unlockRequestWithIntent(KSLockScreenUnlockRequest::AuthenticateAndDismiss);
    KSLogLockScreenTesselUnlockBehaviors().info("trigger fired - requesting unlock with intent: %d and feedback: %@",
                                                request->intent(), std::string("(null)"));
    if (const auto delegate = tesselUnlockBehaviorDelegate()) {
        delegate->tesselUnlockBehaviorRequestsUnlockWithFeedback(*this, request, nullptr);
    }
}

SWDescriptionBuilder KSFoyerTesselUnlockBehavior::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendIntegerWithName(_failedTesselUnlockAttempts, "failedTesselUnlockAttempts");
    builder.appendObjectWithName(_trigger, "trigger");
    return builder;
}
