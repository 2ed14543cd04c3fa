#pragma once

#include "foundation/Object.h"
#include "foundation/ObserverList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Posted in process, with no object, when the sensor's match proved who the
// user is (a match event).
inline constexpr std::string_view KSBiometricEventMonitorHasAuthenticated = "KSBiometricEventMonitorHasAuthenticated";

class KSFCredentialSet;
class KSUIBiometricResource;
class SWSimpleAssertion;

// Hears the sensor's biometric events (KSUIBiometricEvent numbers).
class KSUIBiometricResourceObserver {
public:
    virtual ~KSUIBiometricResourceObserver() = default;
    virtual void biometricResourceObserveEvent(KSUIBiometricResource& resource, std::uint64_t event) = 0;
    // Matching became allowed (YES) or not.
    virtual void biometricResourceMatchingAllowedDidChange(KSUIBiometricResource&, bool) {}
};

// Decides whether the key bag a fingerprint match opened closes again at once.
class KSUIBiometricAuthenticationPolicy {
public:
    virtual ~KSUIBiometricAuthenticationPolicy() = default;
    virtual bool shouldRelockAfterBioUnlock() const = 0;
};

// What the UI services library knows of the device's fingerprint sensor:
// whether biometric authentication is set up and switched on. Off until the
// device says otherwise. A registry singleton; main thread only.
class KSUIBiometricResource final : public Object {
public:
    static std::shared_ptr<KSUIBiometricResource> sharedInstance();

    bool hasBiometricAuthenticationCapabilityEnabled() const { return _biometricAuthenticationEnabled; }
    void setBiometricAuthenticationCapabilityEnabled(bool enabled) { _biometricAuthenticationEnabled = enabled; }
    // 0 while fingerprints may unlock; any other value: too many failed
    // matches (or a policy) require the passcode first.
    std::uint64_t biometricLockoutState() const { return _biometricLockoutState; }
    void setBiometricLockoutState(std::uint64_t state) { _biometricLockoutState = state; }
    // A finger rests on the sensor now.
    bool isFingerOn() const { return _fingerOn; }
    void setFingerOn(bool fingerOn) { _fingerOn = fingerOn; }

    // Fingers are enrolled with the sensor (the simulated device has some).
    bool hasEnrolledFingers() const { return _hasEnrolledFingers; }
    void setHasEnrolledFingers(bool enrolled) { _hasEnrolledFingers = enrolled; }
    // Whether the sensor may match at all now; a change tells every observer.
    bool isMatchingAllowed() const { return _matchingAllowed; }
    void setMatchingAllowed(bool allowed);
    bool isAuthenticated() const { return _authenticated; }
    void setAuthenticated(bool authenticated) { _authenticated = authenticated; }
    // The credentials that let entitled clients unlock; none until the
    // fingerprint coordinator gives the resource its set.
    const std::shared_ptr<KSFCredentialSet>& unlockCredentialSet() const { return _unlockCredentialSet; }
    void setUnlockCredentialSet(std::shared_ptr<KSFCredentialSet> credentialSet) {
        _unlockCredentialSet = std::move(credentialSet);
    }
    bool isScreenOn() const { return _screenOn; }
    void noteScreenWillTurnOn() { _screenOn = true; }
    void noteScreenDidTurnOff() { _screenOn = false; }

    // Claims held by whoever wants the sensor to look for a finger, or to
    // match in a mode; each lasts until it is invalidated. The newest
    // matching claim's mode is the one the sensor matches in.
    std::shared_ptr<SWSimpleAssertion> acquireFingerDetectionWantedAssertionForReason(const std::string& reason);
    std::shared_ptr<SWSimpleAssertion> acquireMatchingAssertionWithModeReason(std::uint64_t mode,
                                                                            const std::string& reason);
    bool isFingerDetectionWanted() const;
    bool isMatchingWanted() const;
    // The newest live matching claim's mode; 0 with none.
    std::uint64_t matchMode() const;
    // The sensor takes the current claims again (their modes may mean
    // something else after a change of state); drops the ended ones.
    void refreshMatchMode();
    // "Unlock" (0), "PreArm" (1), "PreArmAuthenticated" (2), "Passive" (3);
    // "Unknown(<n>)" otherwise.
    static std::string matchModeDescription(std::uint64_t mode);

    // Asked after each match; without one, the key bag stays open.
    const std::shared_ptr<KSUIBiometricAuthenticationPolicy>& authenticationPolicy() const {
        return _authenticationPolicy;
    }
    void setAuthenticationPolicy(std::shared_ptr<KSUIBiometricAuthenticationPolicy> policy) {
        _authenticationPolicy = std::move(policy);
    }

    // Held weakly.
    void addObserver(const std::shared_ptr<KSUIBiometricResourceObserver>& observer) { _observers.add(observer); }
    void removeObserver(const KSUIBiometricResourceObserver* observer) { _observers.remove(observer); }
    // The sensor reports an event (the simulated sensor: a test or the
    // control channel): finger on and off follow isFingerOn; a match opens
    // the key bag (KSFKeyBag), which closes again at once when the policy
    // says so; then every observer hears the event; after a match
    // KSBiometricEventMonitorHasAuthenticated is posted.
    void noteBiometricEvent(std::uint64_t event);

private:
    struct MatchingClaim {
        std::weak_ptr<SWSimpleAssertion> assertion;
        std::uint64_t mode = 0;
    };
    static bool _isLive(const std::weak_ptr<SWSimpleAssertion>& assertion);

    bool _biometricAuthenticationEnabled = false;
    bool _hasEnrolledFingers = true;
    bool _matchingAllowed = true;
    bool _authenticated = false;
    bool _screenOn = true;
    std::shared_ptr<KSFCredentialSet> _unlockCredentialSet;
    std::vector<std::weak_ptr<SWSimpleAssertion>> _fingerDetectionClaims;
    std::vector<MatchingClaim> _matchingClaims;
    std::uint64_t _biometricLockoutState = 0;
    bool _fingerOn = false;
    ObserverList<KSUIBiometricResourceObserver> _observers;
    std::shared_ptr<KSUIBiometricAuthenticationPolicy> _authenticationPolicy;

    void _unlockKeyBagForMatch();
};
