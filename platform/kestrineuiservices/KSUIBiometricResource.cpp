#include "kestrineuiservices/KSUIBiometricResource.h"

#include "kestrineuiservices/KSUIBiometricEvent.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Logger.h"
#include "foundation/NotificationCenter.h"
#include "kestrinefoundation/KSFKeyBag.h"
#include "foundation/SingletonRegistry.h"
#include "sillwork/SWSimpleAssertion.h"

#include <algorithm>

std::shared_ptr<KSUIBiometricResource> KSUIBiometricResource::sharedInstance() {
    return SharedInstance<KSUIBiometricResource>::get(
        [] { return std::make_shared<KSUIBiometricResource>(); });
}

void KSUIBiometricResource::noteBiometricEvent(std::uint64_t event) {
    if (event == KSUIBiometricEventFingerOn || event == KSUIBiometricEventFingerOff) {
        _fingerOn = event == KSUIBiometricEventFingerOn;
    }
    if (event == KSUIBiometricEventMatch) {
        _unlockKeyBagForMatch();
    }
    _observers.enumerate([&](KSUIBiometricResourceObserver& observer) {
        observer.biometricResourceObserveEvent(*this, event);
    });
    if (event == KSUIBiometricEventMatch) {
        NotificationCenter::defaultCenter()->post(std::string(KSBiometricEventMonitorHasAuthenticated));
    }
}

void KSUIBiometricResource::_unlockKeyBagForMatch() {
    const auto keyBag = KSFKeyBag::sharedInstance();
    keyBag->unlock();
    if (_authenticationPolicy && _authenticationPolicy->shouldRelockAfterBioUnlock()) {
        Logger::forSubsystemCategory("com.orvane.kestrineuiservices", "Biometrics")
            .log("Relocking the key bag after a biometric unlock");
        keyBag->relock();
    }
}

void KSUIBiometricResource::setMatchingAllowed(bool allowed) {
    if (allowed == _matchingAllowed) {
        return;
    }
    _matchingAllowed = allowed;
    _observers.enumerate([&](KSUIBiometricResourceObserver& observer) {
        observer.biometricResourceMatchingAllowedDidChange(*this, allowed);
    });
}

bool KSUIBiometricResource::_isLive(const std::weak_ptr<SWSimpleAssertion>& assertion) {
    const auto held = assertion.lock();
    return held && held->isValid();
}

std::shared_ptr<SWSimpleAssertion>
KSUIBiometricResource::acquireFingerDetectionWantedAssertionForReason(const std::string& reason) {
    auto assertion = std::make_shared<SWSimpleAssertion>("FingerDetectionWanted", reason,
                                                         DispatchQueue::main(), [](SWSimpleAssertion&) {});
    _fingerDetectionClaims.push_back(assertion);
    return assertion;
}

std::shared_ptr<SWSimpleAssertion>
KSUIBiometricResource::acquireMatchingAssertionWithModeReason(std::uint64_t mode, const std::string& reason) {
    auto assertion = std::make_shared<SWSimpleAssertion>("MatchingWanted", reason, DispatchQueue::main(),
                                                         [](SWSimpleAssertion&) {});
    _matchingClaims.push_back(MatchingClaim{assertion, mode});
    return assertion;
}

bool KSUIBiometricResource::isFingerDetectionWanted() const {
    return std::any_of(_fingerDetectionClaims.begin(), _fingerDetectionClaims.end(), _isLive);
}

bool KSUIBiometricResource::isMatchingWanted() const {
    return std::any_of(_matchingClaims.begin(), _matchingClaims.end(),
                       [](const MatchingClaim& claim) { return _isLive(claim.assertion); });
}

std::uint64_t KSUIBiometricResource::matchMode() const {
    for (auto claim = _matchingClaims.rbegin(); claim != _matchingClaims.rend(); ++claim) {
        if (_isLive(claim->assertion)) {
            return claim->mode;
        }
    }
    return 0;
}

void KSUIBiometricResource::refreshMatchMode() {
    std::erase_if(_fingerDetectionClaims, [](const auto& claim) { return !_isLive(claim); });
    std::erase_if(_matchingClaims, [](const MatchingClaim& claim) { return !_isLive(claim.assertion); });
}

std::string KSUIBiometricResource::matchModeDescription(std::uint64_t mode) {
    switch (mode) {
    case 0:
        return "Unlock";
    case 1:
        return "PreArm";
    case 2:
        return "PreArmAuthenticated";
    case 3:
        return "Passive";
    default:
        return "Unknown(" + std::to_string(mode) + ")";
    }
}
