#pragma once

#include "foundation/Object.h"
#include "foundation/ObserverList.h"

#include <cstdint>
#include <memory>

class KSUIBiometricResource;

// Hears the sensor's biometric events (KSUIBiometricEvent numbers).
class KSUIBiometricResourceObserver {
public:
    virtual ~KSUIBiometricResourceObserver() = default;
    virtual void biometricResourceObserveEvent(KSUIBiometricResource& resource, std::uint64_t event) = 0;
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

    // Held weakly.
    void addObserver(const std::shared_ptr<KSUIBiometricResourceObserver>& observer) { _observers.add(observer); }
    void removeObserver(const KSUIBiometricResourceObserver* observer) { _observers.remove(observer); }
    // The sensor reports an event (the simulated sensor: a test or the
    // control channel): finger on and off follow isFingerOn, then every
    // observer hears it.
    void noteBiometricEvent(std::uint64_t event);

private:
    bool _biometricAuthenticationEnabled = false;
    std::uint64_t _biometricLockoutState = 0;
    bool _fingerOn = false;
    ObserverList<KSUIBiometricResourceObserver> _observers;
};
