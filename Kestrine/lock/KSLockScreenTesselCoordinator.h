#pragma once

#include "lock/KSTesselUnlockBehavior.h"

#include "foundation/Object.h"
#include "kestrineuiservices/KSUIBiometricResource.h"
#include "sillwork/SWDescriptionProviding.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KSLockScreenTesselCoordinator;
class SWSimpleAssertion;

// The lock manager, as the fingerprint coordinator asks it.
class KSLockScreenTesselCoordinatorDelegate {
public:
    virtual ~KSLockScreenTesselCoordinatorDelegate() = default;
    // YES when the feedback was shown.
    virtual bool tesselCoordinatorRequestsAuthenticationFeedback(
        KSLockScreenTesselCoordinator& coordinator, const std::shared_ptr<const KSAuthenticationFeedback>& feedback) = 0;
    // YES when the unlock succeeded.
    virtual bool tesselCoordinatorRequestsUnlockWithIntent(KSLockScreenTesselCoordinator& coordinator,
                                                           std::int32_t intent) = 0;
};

// What the fingerprint sensor means while the device is locked. Every
// biometric event of the sensor goes to the auto-unlock behaviour (the
// lock-screen controller); while matches may unlock, the coordinator is that
// behaviour's delegate and passes its unlock and feedback requests to the
// lock manager. It never unlocks by itself.
//
// States: 0 "Disabled" (a disable assertion is held, or no finger is
// enrolled), 1 "Unavailable" (unlocking or auto-unlocking is disabled), 3
// "AllowAutoUnlock". This device has no payment cards to pre-arm (state 2),
// and passcode views do not take the matching over (state 4). Main thread only.
class KSLockScreenTesselCoordinator final : public Object,
                                            public KSUIBiometricResourceObserver,
                                            public KSTesselUnlockBehaviorDelegate,
                                            public SWDescriptionProviding {
public:
    enum State : std::uint64_t { Disabled = 0, Unavailable = 1, AllowAutoUnlock = 3 };

    static std::shared_ptr<KSLockScreenTesselCoordinator>
    withBiometricResource(const std::shared_ptr<KSUIBiometricResource>& biometricResource);

    std::shared_ptr<KSLockScreenTesselCoordinatorDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSLockScreenTesselCoordinatorDelegate>& delegate) { _delegate = delegate; }
    const std::shared_ptr<KSTesselUnlockBehavior>& autoUnlockBehavior() const { return _autoUnlockBehavior; }
    // Takes effect at the next state change.
    void _setAutoUnlockBehavior(std::shared_ptr<KSTesselUnlockBehavior> behavior);
    std::uint64_t _state() const { return _currentState; }

    // The caller owns the assertion and ends it with invalidate.
    std::shared_ptr<SWSimpleAssertion> acquireDisableCoordinatorAssertionForReason(const std::string& reason);
    std::shared_ptr<SWSimpleAssertion> acquireDisableAutoUnlockAssertionForReason(const std::string& reason);
    bool isEnabled() const { return _disabledAssertions.empty(); }
    // Also while biometric authentication is off.
    bool isUnlockingDisabled() const;
    bool isAutoUnlockingDisabled() const { return isUnlockingDisabled() || !_disabledAutoUnlockAssertions.empty(); }

    // Computes the state again.
    void _resetStateForReason(const std::string& reason);

    void biometricResourceObserveEvent(KSUIBiometricResource& resource, std::uint64_t event) override;
    bool tesselUnlockBehaviorRequestsFeedback(KSTesselUnlockBehavior& behavior,
                                              const std::shared_ptr<const KSAuthenticationFeedback>& feedback) override;
    bool tesselUnlockBehaviorRequestsUnlockWithFeedback(
        KSTesselUnlockBehavior& behavior, const std::shared_ptr<const KSLockScreenUnlockRequest>& request,
        const std::shared_ptr<const KSAuthenticationFeedback>& feedback) override;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    SWDescriptionBuilder descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

private:
    explicit KSLockScreenTesselCoordinator(std::shared_ptr<KSUIBiometricResource> biometricResource)
        : _biometricResource(std::move(biometricResource)) {}
    using Assertions = std::vector<std::weak_ptr<SWSimpleAssertion>>;
    std::shared_ptr<SWSimpleAssertion> _acquireAssertion(Assertions& table, const char* identifier,
                                                         const std::string& reason);
    void _setStateForReason(std::uint64_t state, const std::string& reason);
    void _toggleAutoUnlockBehaviorEnabled(bool enabled);

    std::shared_ptr<KSUIBiometricResource> _biometricResource;
    std::weak_ptr<KSLockScreenTesselCoordinatorDelegate> _delegate;
    std::shared_ptr<KSTesselUnlockBehavior> _autoUnlockBehavior;
    std::uint64_t _currentState = Disabled;
    Assertions _disabledAssertions;
    Assertions _disabledAutoUnlockAssertions;
};
