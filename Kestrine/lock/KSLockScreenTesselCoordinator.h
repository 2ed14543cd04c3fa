#pragma once

#include "lock/KSCardfoldPrearmRecognizer.h"
#include "lock/KSTesselUnlockBehavior.h"

#include "cardfold/CDPassLibrary.h"
#include "foundation/Object.h"
#include "kestrineuiservices/KSUIBiometricMatchingAssertion.h"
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
    // true when the feedback was shown.
    virtual bool tesselCoordinatorRequestsAuthenticationFeedback(
        KSLockScreenTesselCoordinator& coordinator,
        const std::shared_ptr<const KSAuthenticationFeedback>& feedback) = 0;
    // true when the unlock succeeded.
    virtual bool tesselCoordinatorRequestsUnlockWithIntent(KSLockScreenTesselCoordinator& coordinator,
                                                           std::int32_t intent) = 0;
};

// What the fingerprint sensor means while the device is locked. Every
// biometric event of the sensor goes to the auto-unlock behaviour (the
// lock-screen controller); while matches may unlock, the coordinator is that
// behaviour's delegate and passes its unlock and feedback requests to the
// lock manager, holds them while a double press may still bring up the
// payment card, or refuses them. It never unlocks by itself.
//
// States: 0 "Disabled" (a disable assertion is held, or no finger is
// enrolled), 1 "Unavailable" (unlocking or auto-unlocking is disabled), 2
// "AllowCardfoldPreArm" (a card can come up: a finger or a press starts the
// pre-arm recognizer, and unlocks wait for it), 3 "AllowAutoUnlock", 4
// "PasscodeUI" (a passcode view on screen owns the matching). The sensor
// matches in every state but 0 and 1, in the state's mode. Main thread only.
class KSLockScreenTesselCoordinator final : public Object,
                                            public KSUIBiometricResourceObserver,
                                            public KSTesselUnlockBehaviorDelegate,
                                            public KSCardfoldPrearmRecognizerDelegate,
                                            public CDPassLibraryDelegate,
                                            public KSUIPasscodeBiometricMatchingAssertionFactory,
                                            public SWDescriptionProviding {
public:
    enum State : std::uint64_t {
        Disabled = 0,
        Unavailable = 1,
        AllowCardfoldPreArm = 2,
        AllowAutoUnlock = 3,
        PasscodeUI = 4,
    };
    // How long an unlock request waits for the pre-arm to settle.
    static constexpr double kPendingUnlockRequestLifetime = 1.0;

    static std::shared_ptr<KSLockScreenTesselCoordinator>
    withBiometricResource(const std::shared_ptr<KSUIBiometricResource>& biometricResource);
    ~KSLockScreenTesselCoordinator() override;

    std::shared_ptr<KSLockScreenTesselCoordinatorDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSLockScreenTesselCoordinatorDelegate>& delegate) {
        _delegate = delegate;
    }
    const std::shared_ptr<KSTesselUnlockBehavior>& autoUnlockBehavior() const { return _autoUnlockBehavior; }
    // Takes effect at the next state change.
    void setAutoUnlockBehavior(std::shared_ptr<KSTesselUnlockBehavior> behavior);
    std::uint64_t _state() const { return _currentState; }
    const std::shared_ptr<CDPassLibrary>& _getPassLibrary() const { return _passLibrary; }
    const std::shared_ptr<KSCardfoldPrearmRecognizer>& _cardfoldPrearmRecognizer() const {
        return _prearmRecognizer;
    }
    bool isPresentingCardfoldInterface() const { return _presentingCardfoldInterface; }
    bool hasPendingUnlockRequest() const { return _pendingUnlockRequest != nullptr; }

    bool isAuthenticated() const { return _authenticated; }
    // The match mode follows.
    void setAuthenticated(bool authenticated);
    // A biometric unlock happened during the current home-button press.
    bool bioAuthenticatedWhileMenuButtonDown() const { return _bioAuthenticatedWhileMenuButtonDown; }
    void setBioAuthenticatedWhileMenuButtonDown(bool down) { _bioAuthenticatedWhileMenuButtonDown = down; }

    // The caller owns each assertion and ends it with invalidate.
    std::shared_ptr<SWSimpleAssertion> acquireDisableCoordinatorAssertionForReason(const std::string& reason);
    std::shared_ptr<SWSimpleAssertion>
    acquireDisableCardfoldPreArmAssertionForReason(const std::string& reason);
    std::shared_ptr<SWSimpleAssertion> acquireDisableUnlockAssertionForReason(const std::string& reason);
    std::shared_ptr<SWSimpleAssertion> acquireDisableAutoUnlockAssertionForReason(const std::string& reason);
    bool isEnabled() const;
    bool isCardfoldPreArmDisabled() const;
    // Also while biometric authentication is off.
    bool isUnlockingDisabled() const;
    bool isAutoUnlockingDisabled() const;

    // The home button's single press up and double press down, while locked.
    void noteMenuButtonSinglePress();
    void noteMenuButtonDoublePress();

    // Computes the state again.
    void resetStateForReason(const std::string& reason);

    // KSUIBiometricResourceObserver
    void biometricResourceObserveEvent(KSUIBiometricResource& resource, std::uint64_t event) override;
    void biometricResourceMatchingAllowedDidChange(KSUIBiometricResource& resource, bool allowed) override;
    // KSTesselUnlockBehaviorDelegate
    bool tesselUnlockBehaviorRequestsFeedback(
        KSTesselUnlockBehavior& behavior,
        const std::shared_ptr<const KSAuthenticationFeedback>& feedback) override;
    bool tesselUnlockBehaviorRequestsUnlockWithFeedback(
        KSTesselUnlockBehavior& behavior, const std::shared_ptr<const KSLockScreenUnlockRequest>& request,
        const std::shared_ptr<const KSAuthenticationFeedback>& feedback) override;
    // KSCardfoldPrearmRecognizerDelegate
    void cardfoldPrearmRecognizerDidRecognize(KSCardfoldPrearmRecognizer& recognizer) override;
    void cardfoldPrearmRecognizerDidFailToRecognizeForReason(KSCardfoldPrearmRecognizer& recognizer,
                                                             KSCardfoldPrearmFailureReason reason) override;
    // CDPassLibraryDelegate
    void passLibraryReceivedInterruption(CDPassLibrary& library) override;
    void passLibraryContactlessInterfaceDidDismissFromSource(CDPassLibrary& library,
                                                             std::int64_t source) override;
    // KSUIPasscodeBiometricMatchingAssertionFactory: while a passcode view
    // holds one (and unlocking is allowed) the state is 4, matching in the
    // newest one's mode.
    std::shared_ptr<KSUIBiometricMatchingAssertion>
    acquireMatchingAssertionWithModeReason(std::uint64_t matchMode, const std::string& reason) override;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    SWDescriptionBuilder
    descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

private:
    struct PendingUnlockRequest {
        std::shared_ptr<KSTesselUnlockBehavior> behavior;
        std::shared_ptr<const KSLockScreenUnlockRequest> request;
        std::shared_ptr<const KSAuthenticationFeedback> feedback;
    };
    using Assertions = std::vector<std::weak_ptr<SWSimpleAssertion>>;
    enum class DisableKind { Coordinator, CardfoldPreArm, Unlock, AutoUnlock };

    explicit KSLockScreenTesselCoordinator(std::shared_ptr<KSUIBiometricResource> biometricResource);
    Assertions& _assertionsOfKind(DisableKind kind);
    static bool _hasLiveAssertion(const Assertions& assertions);
    std::shared_ptr<SWSimpleAssertion> _acquireDisableAssertion(DisableKind kind, const std::string& reason);
    void _disableAssertionRemoved(DisableKind kind, SWSimpleAssertion& assertion);
    bool _isCardfoldPreArmAllowed() const;
    void _setStateForReason(std::uint64_t state, const std::string& reason);
    void _stateChangedFromTo(std::uint64_t from, std::uint64_t to);
    void _updateMatchingForReason(const std::string& reason);
    std::uint64_t _matchModeForState() const;
    void _toggleAutoUnlockBehaviorEnabled(bool enabled);
    void _setupPreArmRecognizerIfPossibleForReason(const std::string& reason);
    void _invalidateCardfoldPreArmRecognizer();
    void _dismissCardfoldInterfaceForReason(const std::string& reason);
    void _pendUnlockRequest(const std::shared_ptr<PendingUnlockRequest>& pending);
    void _addPasscodeMatchAssertion(const std::shared_ptr<KSUIBiometricMatchingAssertion>& assertion);
    void _removePasscodeMatchAssertion(KSUIBiometricMatchingAssertion& assertion);

    std::shared_ptr<KSUIBiometricResource> _biometricResource;
    std::shared_ptr<SWSimpleAssertion> _fingerDetectEnabledAssertion;
    std::weak_ptr<KSLockScreenTesselCoordinatorDelegate> _delegate;
    std::shared_ptr<KSTesselUnlockBehavior> _autoUnlockBehavior;
    std::shared_ptr<KSCardfoldPrearmRecognizer> _prearmRecognizer;
    bool _presentingCardfoldInterface = false;
    bool _didMatchBeforeCardfoldPrearmRecognizerTimeout = false;
    std::shared_ptr<CDPassLibrary> _passLibrary;
    std::uint64_t _currentState = Disabled;
    bool _authenticated = false;
    std::shared_ptr<SWSimpleAssertion> _matchingWantedAssertion;
    bool _bioAuthenticatedWhileMenuButtonDown = false;
    std::shared_ptr<PendingUnlockRequest> _pendingUnlockRequest;
    std::vector<std::weak_ptr<KSUIBiometricMatchingAssertion>> _activePasscodeMatchAssertions;
    Assertions _disabledAssertions;
    Assertions _disabledCardfoldPrearmAssertions;
    Assertions _disabledUnlockAssertions;
    Assertions _disabledAutoUnlockAssertions;
};
