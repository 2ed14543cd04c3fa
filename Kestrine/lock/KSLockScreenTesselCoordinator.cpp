#include "lock/KSLockScreenTesselCoordinator.h"

#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "lock/KSAuthenticationFeedback.h"
#include "lock/KSBiometricEventLogger.h"
#include "lock/KSHomeButtonReleaseHost.h"
#include "workspace/KSLockScreenUnlockRequest.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "kestrinefoundation/KSFCredentialSet.h"
#include "kestrineuiservices/KSUIBiometricEvent.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWSimpleAssertion.h"

#include <algorithm>

namespace {

constexpr std::int64_t kCardfoldSource = 0;
constexpr std::uint64_t kMatchModeUnlock = 0;
constexpr std::uint64_t kMatchModePreArm = 1;
constexpr std::uint64_t kMatchModePreArmAuthenticated = 2;
constexpr std::uint64_t kMatchModePassive = 3;

Logger& logCoordinator() {
    return KSLogLockScreenTesselCoordinator();
}

const char* stateName(std::uint64_t state) {
    switch (state) {
    case KSLockScreenTesselCoordinator::Disabled:
        return "Disabled";
    case KSLockScreenTesselCoordinator::Unavailable:
        return "Unavailable";
    case KSLockScreenTesselCoordinator::AllowCardfoldPreArm:
        return "AllowCardfoldPreArm";
    case KSLockScreenTesselCoordinator::AllowAutoUnlock:
        return "AllowAutoUnlock";
    case KSLockScreenTesselCoordinator::PasscodeUI:
        return "PasscodeUI";
    default:
        return "(null)";
    }
}

const char* yesOrNoOf(bool value) {
    return value ? "YES" : "NO";
}

std::string behaviorName(KSTesselUnlockBehavior& behavior) {
    const auto* object = dynamic_cast<const Object*>(&behavior);
    return object ? SWDescriptionBuilder::succinctDescriptionForObject(object) : std::string("(null)");
}

template <class T> std::vector<std::shared_ptr<T>> live(const std::vector<std::weak_ptr<T>>& table) {
    std::vector<std::shared_ptr<T>> result;
    for (const auto& entry : table) {
        if (auto held = entry.lock(); held && held->isValid()) {
            result.push_back(std::move(held));
        }
    }
    return result;
}

template <class T> std::string describeAll(const std::vector<std::weak_ptr<T>>& table) {
    std::string text = "(";
    for (const auto& assertion : live(table)) {
        text += (text.size() > 1 ? ", " : "") + assertion->reason();
    }
    return text + ")";
}

template <class T> void removeEntry(std::vector<std::weak_ptr<T>>& table, const T& ended) {
    std::erase_if(table, [&](const auto& entry) {
        const auto held = entry.lock();
        return !held || held.get() == &ended;
    });
}

} // namespace

// MARK: - Creation

std::shared_ptr<KSLockScreenTesselCoordinator> KSLockScreenTesselCoordinator::withBiometricResource(
    const std::shared_ptr<KSUIBiometricResource>& biometricResource) {
    KS_PARAMETER_ASSERT(biometricResource);
    std::shared_ptr<KSLockScreenTesselCoordinator> coordinator(
        new KSLockScreenTesselCoordinator(biometricResource));
    coordinator->_passLibrary->setDelegate(coordinator);
    biometricResource->setUnlockCredentialSet(std::make_shared<KSFCredentialSet>());
    biometricResource->addObserver(coordinator);
    KSShellServices::current().lock().biometricEventLogger();
    return coordinator;
}

KSLockScreenTesselCoordinator::KSLockScreenTesselCoordinator(
    std::shared_ptr<KSUIBiometricResource> biometricResource)
    : _biometricResource(std::move(biometricResource)), _passLibrary(std::make_shared<CDPassLibrary>()) {}

KSLockScreenTesselCoordinator::~KSLockScreenTesselCoordinator() {
    for (const auto& assertion : {_fingerDetectEnabledAssertion, _matchingWantedAssertion}) {
        if (assertion) {
            assertion->invalidate();
        }
    }
    if (_prearmRecognizer) {
        _prearmRecognizer->invalidate();
    }
}

void KSLockScreenTesselCoordinator::setAutoUnlockBehavior(std::shared_ptr<KSTesselUnlockBehavior> behavior) {
    _autoUnlockBehavior = std::move(behavior);
}

void KSLockScreenTesselCoordinator::setAuthenticated(bool authenticated) {
    if (authenticated == _authenticated) {
        return;
    }
    _authenticated = authenticated;
    _biometricResource->setAuthenticated(authenticated);
    _updateMatchingForReason(std::string("Authentication state changed (authenticated: ") +
                             yesOrNoOf(authenticated) + ")");
}

// MARK: - Disable assertions

KSLockScreenTesselCoordinator::Assertions&
KSLockScreenTesselCoordinator::_assertionsOfKind(DisableKind kind) {
    switch (kind) {
    case DisableKind::Coordinator:
        return _disabledAssertions;
    case DisableKind::CardfoldPreArm:
        return _disabledCardfoldPrearmAssertions;
    case DisableKind::Unlock:
        return _disabledUnlockAssertions;
    case DisableKind::AutoUnlock:
        break;
    }
    return _disabledAutoUnlockAssertions;
}

bool KSLockScreenTesselCoordinator::_hasLiveAssertion(const Assertions& assertions) {
    return !live(assertions).empty();
}

bool KSLockScreenTesselCoordinator::isEnabled() const {
    return !_hasLiveAssertion(_disabledAssertions);
}

bool KSLockScreenTesselCoordinator::isCardfoldPreArmDisabled() const {
    return _hasLiveAssertion(_disabledCardfoldPrearmAssertions);
}

bool KSLockScreenTesselCoordinator::isUnlockingDisabled() const {
    return _hasLiveAssertion(_disabledUnlockAssertions) ||
           !_biometricResource->hasBiometricAuthenticationCapabilityEnabled();
}

bool KSLockScreenTesselCoordinator::isAutoUnlockingDisabled() const {
    return isUnlockingDisabled() || _hasLiveAssertion(_disabledAutoUnlockAssertions);
}

std::shared_ptr<SWSimpleAssertion>
KSLockScreenTesselCoordinator::acquireDisableCoordinatorAssertionForReason(const std::string& reason) {
    return _acquireDisableAssertion(DisableKind::Coordinator, reason);
}

std::shared_ptr<SWSimpleAssertion>
KSLockScreenTesselCoordinator::acquireDisableCardfoldPreArmAssertionForReason(const std::string& reason) {
    return _acquireDisableAssertion(DisableKind::CardfoldPreArm, reason);
}

std::shared_ptr<SWSimpleAssertion>
KSLockScreenTesselCoordinator::acquireDisableUnlockAssertionForReason(const std::string& reason) {
    return _acquireDisableAssertion(DisableKind::Unlock, reason);
}

std::shared_ptr<SWSimpleAssertion>
KSLockScreenTesselCoordinator::acquireDisableAutoUnlockAssertionForReason(const std::string& reason) {
    return _acquireDisableAssertion(DisableKind::AutoUnlock, reason);
}

std::shared_ptr<SWSimpleAssertion>
KSLockScreenTesselCoordinator::_acquireDisableAssertion(DisableKind kind, const std::string& reason) {
    static constexpr const char* kIdentifiers[] = {"DisableCoordinator", "DisableCardfoldPreArmAssertion",
                                                   "DisableUnlockAssertion", "DisableAutoUnlockAssertion"};
    const std::weak_ptr<KSLockScreenTesselCoordinator> weakSelf =
        sharedFromThis<KSLockScreenTesselCoordinator>();
    auto assertion = std::make_shared<SWSimpleAssertion>(kIdentifiers[static_cast<int>(kind)], reason,
                                                         DispatchQueue::main(),
                                                         [weakSelf, kind](SWSimpleAssertion& ended) {
                                                             if (const auto self = weakSelf.lock()) {
                                                                 self->_disableAssertionRemoved(kind, ended);
                                                             }
                                                         });
    auto& table = _assertionsOfKind(kind);
    std::erase_if(table, [](const auto& entry) { return entry.expired(); });
    table.push_back(assertion);
    switch (kind) {
    case DisableKind::Coordinator:
        logCoordinator().info("Disable coordinator assertion added for reason: %@", reason);
        if (_currentState != Disabled) {
            resetStateForReason("Disable coordinator assertion added: " + describeAll(table));
        }
        break;
    case DisableKind::CardfoldPreArm:
        logCoordinator().info("Added disable cardfold pre-arm assertion for reason: %@", reason);
        if (_currentState == AllowCardfoldPreArm) {
            resetStateForReason("PreArm was active, but now it's disabled for assertions: " +
                                 describeAll(table));
        }
        break;
    case DisableKind::Unlock:
        logCoordinator().info("Added disable Unlock assertion for reason: %@", reason);
        if (_currentState == AllowAutoUnlock || _currentState == PasscodeUI) {
            resetStateForReason("Unlock was allowed, but now it's disabled for assertions: " +
                                 describeAll(table));
        }
        break;
    case DisableKind::AutoUnlock:
        logCoordinator().info("Added disable AutoUnlock assertion for reason: %@", reason);
        if (_currentState == AllowAutoUnlock) {
            resetStateForReason("AutoUnlock was allowed, but now it's disabled for assertions: " +
                                 describeAll(table));
        }
        break;
    }
    return assertion;
}

void KSLockScreenTesselCoordinator::_disableAssertionRemoved(DisableKind kind, SWSimpleAssertion& assertion) {
    removeEntry(_assertionsOfKind(kind), assertion);
    switch (kind) {
    case DisableKind::Coordinator:
        logCoordinator().info("Removed disable coordinator assertion for reason: %@", assertion.reason());
        if (isEnabled()) {
            resetStateForReason("Last disable coordinator assertion removed.");
        }
        break;
    case DisableKind::CardfoldPreArm:
        logCoordinator().info("Removed disable cardfold pre-arm assertion for reason: %@",
                              assertion.reason());
        if (!isCardfoldPreArmDisabled()) {
            resetStateForReason(
                "Last disable cardfold pre-arm assertion dropped and current state is unavailable.");
        }
        break;
    case DisableKind::Unlock:
        logCoordinator().info("Removed disable Unlock assertion for reason: %@", assertion.reason());
        if (!isUnlockingDisabled()) {
            resetStateForReason("Last disable Unlock assertion dropped and current state is unavailable.");
        }
        break;
    case DisableKind::AutoUnlock:
        logCoordinator().info("Removed disable AutoUnlock assertion for reason: %@", assertion.reason());
        if (!isAutoUnlockingDisabled()) {
            resetStateForReason(
                "Last disable AutoUnlock assertion dropped and current state is unavailable.");
        }
        break;
    }
}

// MARK: - States

bool KSLockScreenTesselCoordinator::_isCardfoldPreArmAllowed() const {
    return CDPassLibrary::canPresentContactlessInterfaceFromSource(kCardfoldSource) &&
           !isCardfoldPreArmDisabled();
}

void KSLockScreenTesselCoordinator::resetStateForReason(const std::string& reason) {
    std::uint64_t target = AllowAutoUnlock;
    if (!isEnabled() || !_biometricResource->hasEnrolledFingers()) {
        target = Disabled;
    } else if (!isUnlockingDisabled() && !live(_activePasscodeMatchAssertions).empty()) {
        target = PasscodeUI;
    } else if (_isCardfoldPreArmAllowed()) {
        target = AllowCardfoldPreArm;
    } else if (isUnlockingDisabled() || isAutoUnlockingDisabled()) {
        target = Unavailable;
    }
    if (target == _currentState) {
        logCoordinator().debug("Ignoring reset request because state wouldn't change for reason: %@", reason);
        // A behaviour installed since the last change learns its delegate now.
        _toggleAutoUnlockBehaviorEnabled(_currentState == AllowCardfoldPreArm ||
                                         _currentState == AllowAutoUnlock);
        return;
    }
    _setStateForReason(target, "Reset because " + reason);
}

void KSLockScreenTesselCoordinator::_setStateForReason(std::uint64_t state, const std::string& reason) {
    if (state == _currentState) {
        return;
    }
    const std::uint64_t previous = _currentState;
    _currentState = state;
    logCoordinator().info("Tessel state changed to [%{public}@] for reason: %@", stateName(state), reason);
    _updateMatchingForReason(reason);
    _stateChangedFromTo(previous, state);
}

void KSLockScreenTesselCoordinator::_stateChangedFromTo(std::uint64_t from, std::uint64_t to) {
    if (from == AllowAutoUnlock || from == PasscodeUI) {
        _pendingUnlockRequest = nullptr;
    }
    if (from == Disabled && !_fingerDetectEnabledAssertion) {
        _fingerDetectEnabledAssertion =
            _biometricResource->acquireFingerDetectionWantedAssertionForReason("TesselCoordinatorEnabled");
    }
    if (from == AllowCardfoldPreArm) {
        _invalidateCardfoldPreArmRecognizer();
        _dismissCardfoldInterfaceForReason("Cleanup making sure the UI is actually dismissed.");
    }
    switch (to) {
    case Disabled:
    case Unavailable:
        _pendingUnlockRequest = nullptr;
        _toggleAutoUnlockBehaviorEnabled(false);
        if (to == Disabled && _fingerDetectEnabledAssertion) {
            _fingerDetectEnabledAssertion->invalidate();
            _fingerDetectEnabledAssertion = nullptr;
        }
        break;
    case AllowCardfoldPreArm:
        _toggleAutoUnlockBehaviorEnabled(true);
        break;
    case AllowAutoUnlock:
        _toggleAutoUnlockBehaviorEnabled(true);
        if (const auto pending = std::move(_pendingUnlockRequest)) {
            logCoordinator().info(
                "Replaying pending unlock request because now we're available for match unlocks: %@",
                pending->request->description());
            _pendingUnlockRequest = nullptr;
            tesselUnlockBehaviorRequestsUnlockWithFeedback(*pending->behavior, pending->request,
                                                           pending->feedback);
        }
        break;
    case PasscodeUI:
        _toggleAutoUnlockBehaviorEnabled(false);
        break;
    default:
        break;
    }
}

std::uint64_t KSLockScreenTesselCoordinator::_matchModeForState() const {
    switch (_currentState) {
    case AllowCardfoldPreArm:
        return _authenticated ? kMatchModePreArmAuthenticated : kMatchModePreArm;
    case AllowAutoUnlock:
        return _authenticated ? kMatchModeUnlock : kMatchModePassive;
    case PasscodeUI: {
        const auto passcodes = live(_activePasscodeMatchAssertions);
        return _authenticated || passcodes.empty() ? kMatchModeUnlock : passcodes.back()->matchMode();
    }
    default:
        return kMatchModeUnlock;
    }
}

void KSLockScreenTesselCoordinator::_updateMatchingForReason(const std::string& reason) {
    const bool wantsMatching = _currentState != Disabled && _currentState != Unavailable;
    const std::uint64_t mode = _matchModeForState();
    logCoordinator().info(
        "Tessel matching mode changed to [%{public}@] for reason: %@",
        wantsMatching ? KSUIBiometricResource::matchModeDescription(mode) : std::string("None"), reason);
    // The new claim comes before the old one goes, so the sensor never sees a gap.
    const auto previous = std::move(_matchingWantedAssertion);
    _matchingWantedAssertion = wantsMatching ? _biometricResource->acquireMatchingAssertionWithModeReason(
                                                   mode, "KSLockScreenTesselCoordinator")
                                             : nullptr;
    if (previous) {
        previous->invalidate();
    }
}

void KSLockScreenTesselCoordinator::_toggleAutoUnlockBehaviorEnabled(bool enabled) {
    if (!_autoUnlockBehavior) {
        return;
    }
    const bool hasDelegate = _autoUnlockBehavior->tesselUnlockBehaviorDelegate() != nullptr;
    if (enabled && !hasDelegate) {
        logCoordinator().info("Enabling auto unlock behavior based on current state.");
        _autoUnlockBehavior->setTesselUnlockBehaviorDelegate(sharedFromThis<KSLockScreenTesselCoordinator>());
    } else if (!enabled && hasDelegate) {
        logCoordinator().info("Disabling auto unlock behavior based on current state.");
        _autoUnlockBehavior->setTesselUnlockBehaviorDelegate(nullptr);
    }
}

// MARK: - Sensor

void KSLockScreenTesselCoordinator::biometricResourceObserveEvent(KSUIBiometricResource&,
                                                                  std::uint64_t event) {
    switch (event) {
    case KSUIBiometricEventFingerOff:
        logCoordinator().info("Finger off");
        break;
    case KSUIBiometricEventFingerOn:
        logCoordinator().info("Finger on");
        _setupPreArmRecognizerIfPossibleForReason("Finger On");
        break;
    case KSUIBiometricEventMatch: {
        // The sensor reports a matched finger and its unlock as one event.
        if (_currentState == AllowCardfoldPreArm) {
            if (_prearmRecognizer || _presentingCardfoldInterface) {
                logCoordinator().info("Identity match - while cardfold pre-arm recognizer active");
                _didMatchBeforeCardfoldPrearmRecognizerTimeout = true;
            } else if (!isAutoUnlockingDisabled()) {
                _setStateForReason(AllowAutoUnlock,
                                   "Identity match - with no cardfold pre-arm recognizer active and not "
                                   "presenting cardfold UI");
            }
        } else if (_currentState == AllowAutoUnlock || _currentState == PasscodeUI) {
            logCoordinator().info("Identity match received while waiting for unlock.");
        } else {
            logCoordinator().info(
                "Identity match - likely to be consumed by someone else (ie. cardfold) because we "
                "aren't looking for it.");
        }
        logCoordinator().info("Bio unlock");
        _bioAuthenticatedWhileMenuButtonDown = true;
        const std::weak_ptr<KSLockScreenTesselCoordinator> weakSelf =
            sharedFromThis<KSLockScreenTesselCoordinator>();
        const auto clear = [weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->_bioAuthenticatedWhileMenuButtonDown = false;
            }
        };
        const auto& homeButton = KSShellServices::current().lock().homeButtonReleaseHost();
        if (!homeButton || !homeButton->performWhenMenuButtonIsUp(clear)) {
            clear();
        }
        break;
    }
    default:
        break;
    }
    if (_autoUnlockBehavior) {
        _autoUnlockBehavior->handleBiometricEvent(event);
    }
}

void KSLockScreenTesselCoordinator::biometricResourceMatchingAllowedDidChange(KSUIBiometricResource&,
                                                                              bool allowed) {
    logCoordinator().info("Biometric resource matching allowed did change to %@",
                          allowed ? "Allowed" : "NotAllowed");
    if (allowed && (_currentState == Disabled || _currentState == Unavailable)) {
        resetStateForReason("Biometric event monitor matching is now allowed.");
        _biometricResource->refreshMatchMode();
    }
}

// MARK: - Pass-card pre-arm

void KSLockScreenTesselCoordinator::_setupPreArmRecognizerIfPossibleForReason(const std::string& reason) {
    const bool allowed = _isCardfoldPreArmAllowed();
    const bool canTransition = _currentState == AllowCardfoldPreArm || _currentState == AllowAutoUnlock;
    if (!allowed || !canTransition) {
        logCoordinator().debug("Not starting pre-arm recognizer because isCardfoldPreArmAllowed: %d, "
                               "canTransitionToPreArm: %d",
                               allowed, canTransition);
        return;
    }
    _setStateForReason(AllowCardfoldPreArm, reason + " - starting recognition for cardfold pre-arm");
    if (!_prearmRecognizer && !_presentingCardfoldInterface) {
        _prearmRecognizer =
            std::make_shared<KSCardfoldPrearmRecognizer>(sharedFromThis<KSLockScreenTesselCoordinator>());
        _prearmRecognizer->startRecognizing();
    }
}

void KSLockScreenTesselCoordinator::noteMenuButtonSinglePress() {
    logCoordinator().info("Received menu button single press");
    _setupPreArmRecognizerIfPossibleForReason("MenuButtonSinglePress");
    if (const auto recognizer = _prearmRecognizer) {
        recognizer->menuButtonSinglePress();
    }
}

void KSLockScreenTesselCoordinator::noteMenuButtonDoublePress() {
    logCoordinator().info("Received menu button double press");
    _setupPreArmRecognizerIfPossibleForReason("MenuButtonDoublePress");
    if (const auto recognizer = _prearmRecognizer) {
        recognizer->menuButtonDoublePress();
    }
}

void KSLockScreenTesselCoordinator::cardfoldPrearmRecognizerDidRecognize(
    KSCardfoldPrearmRecognizer& recognizer) {
    if (&recognizer != _prearmRecognizer.get()) {
        return;
    }
    KS_ASSERT(!_presentingCardfoldInterface,
              "We should never be presenting the cardfold interface when a pre-arm recognizer recognizes.");
    KS_ASSERT(_currentState == AllowCardfoldPreArm,
              "We must be in the pre-arm state to receive this message");
    logCoordinator().info("Presenting cardfold UI");
    _presentingCardfoldInterface = true;
    const std::weak_ptr<KSLockScreenTesselCoordinator> weakSelf =
        sharedFromThis<KSLockScreenTesselCoordinator>();
    _passLibrary->presentContactlessInterfaceForDefaultPassFromSourceCompletion(
        kCardfoldSource, [weakSelf](bool presented) {
            if (presented) {
                return;
            }
            DispatchQueue::main()->async([weakSelf] {
                if (const auto self = weakSelf.lock()) {
                    self->_dismissCardfoldInterfaceForReason("Cardfold UI failed to present.");
                }
            });
        });
    _invalidateCardfoldPreArmRecognizer();
}

void KSLockScreenTesselCoordinator::cardfoldPrearmRecognizerDidFailToRecognizeForReason(
    KSCardfoldPrearmRecognizer& recognizer, KSCardfoldPrearmFailureReason reason) {
    if (&recognizer != _prearmRecognizer.get()) {
        return;
    }
    KS_ASSERT(!_presentingCardfoldInterface,
              "We should never be presenting the cardfold interface when a pre-arm recognizer fails.");
    KS_ASSERT(_currentState == AllowCardfoldPreArm,
              "We must be in the pre-arm state to receive this message");
    const std::string name =
        KSCardfoldPrearmFailureReasonDescription(static_cast<std::uint64_t>(reason)).value_or("");
    // Taken before the state changes, which may replay a pending unlock.
    const auto ended = _prearmRecognizer;
    if (isAutoUnlockingDisabled() ||
        (!_didMatchBeforeCardfoldPrearmRecognizerTimeout && !_biometricResource->isFingerOn())) {
        resetStateForReason(
            "Cardfold pre-arm failed to recognize for reason " + name +
            " - bioAutoUnlockingDisabledReasons: " + describeAll(_disabledAutoUnlockAssertions));
    } else {
        _setStateForReason(AllowAutoUnlock,
                           "Cardfold pre-arm failed to recognize for reason " + name +
                               " but we matched before it failed to recognize or the finger is "
                               "still on the sensor");
    }
    if (_prearmRecognizer == ended) {
        _invalidateCardfoldPreArmRecognizer();
    }
}

void KSLockScreenTesselCoordinator::_invalidateCardfoldPreArmRecognizer() {
    _didMatchBeforeCardfoldPrearmRecognizerTimeout = false;
    if (const auto recognizer = std::move(_prearmRecognizer)) {
        _prearmRecognizer = nullptr;
        recognizer->invalidate();
    }
}

void KSLockScreenTesselCoordinator::_dismissCardfoldInterfaceForReason(const std::string& reason) {
    if (!_presentingCardfoldInterface) {
        return;
    }
    _presentingCardfoldInterface = false;
    _passLibrary->dismissContactlessInterface();
    _invalidateCardfoldPreArmRecognizer();
    if (_currentState == AllowCardfoldPreArm) {
        resetStateForReason("cardfold UI dismissed with reason: " + reason);
        _biometricResource->refreshMatchMode();
    }
}

void KSLockScreenTesselCoordinator::passLibraryReceivedInterruption(CDPassLibrary&) {
    _dismissCardfoldInterfaceForReason("service-interruption");
}

void KSLockScreenTesselCoordinator::passLibraryContactlessInterfaceDidDismissFromSource(CDPassLibrary&,
                                                                                        std::int64_t source) {
    _dismissCardfoldInterfaceForReason("source: " + std::to_string(source));
}

// MARK: - Requests of the unlock behaviour

bool KSLockScreenTesselCoordinator::tesselUnlockBehaviorRequestsFeedback(
    KSTesselUnlockBehavior& behavior, const std::shared_ptr<const KSAuthenticationFeedback>& feedback) {
    KS_PARAMETER_ASSERT(feedback);
    KS_ASSERT(_currentState != Disabled && _currentState != Unavailable,
              "We shouldn't be getting unlock requests when matching is effectively disabled.");
    logCoordinator().info("Unlock behavior (%@) requests feedback: %@", behaviorName(behavior),
                          feedback->description());
    const auto delegate = this->delegate();
    const bool handled =
        delegate && delegate->tesselCoordinatorRequestsAuthenticationFeedback(*this, feedback);
    logCoordinator().info(handled ? "Feedback request handled successfully."
                                  : "Feedback request was dropped and unhandled.");
    return handled;
}

bool KSLockScreenTesselCoordinator::tesselUnlockBehaviorRequestsUnlockWithFeedback(
    KSTesselUnlockBehavior& behavior, const std::shared_ptr<const KSLockScreenUnlockRequest>& request,
    const std::shared_ptr<const KSAuthenticationFeedback>& feedback) {
    KS_PARAMETER_ASSERT(request);
    KS_ASSERT(_currentState != Disabled && _currentState != Unavailable,
              "We shouldn't be getting unlock requests when matching is effectively disabled.");
    const std::int32_t intent = request->intent();
    if (intent != KSLockScreenUnlockRequest::AuthenticateOnly &&
        intent != KSLockScreenUnlockRequest::AuthenticateAndDismiss) {
        logCoordinator().info(
            "Denied unlock request from behavior (%@) because it specifies unhandled intent: %d",
            behaviorName(behavior), intent);
        return true;
    }
    if (_currentState == AllowCardfoldPreArm) {
        logCoordinator().info(
            "Unlock behavior (%@) requests unlock attempt but we can't handle it right now because "
            "we're matching for PreArm.",
            behaviorName(behavior));
        // The behaviour is the installed one (the only one that has this coordinator as its delegate).
        auto held = &behavior == _autoUnlockBehavior.get() ? _autoUnlockBehavior : nullptr;
        if (held) {
            _pendUnlockRequest(
                std::make_shared<PendingUnlockRequest>(PendingUnlockRequest{held, request, feedback}));
        }
        return true;
    }
    KS_ASSERT(_currentState == AllowAutoUnlock || _currentState == PasscodeUI,
              "We must be in an state allowing unlocks to request an unlock.");
    logCoordinator().info("Unlock behavior (%@) requests unlock attempt: %@", behaviorName(behavior),
                          request->description());
    const auto delegate = this->delegate();
    const bool unlocked = delegate && delegate->tesselCoordinatorRequestsUnlockWithIntent(*this, intent);
    logCoordinator().info(unlocked ? "Unlock request succeeded." : "Unlock request failed.");
    return unlocked;
}

void KSLockScreenTesselCoordinator::_pendUnlockRequest(const std::shared_ptr<PendingUnlockRequest>& pending) {
    KS_ASSERT(_currentState == AllowCardfoldPreArm,
              "We only support pending while in a pre-arm state at this time (currentState: %d).");
    if (pending == _pendingUnlockRequest) {
        return;
    }
    _pendingUnlockRequest = pending;
    logCoordinator().info("Pended unlock request: %@", pending->request->description());
    const auto self = sharedFromThis<KSLockScreenTesselCoordinator>();
    DispatchQueue::main()->after(kPendingUnlockRequestLifetime, [self, pending] {
        if (self->_pendingUnlockRequest == pending) {
            logCoordinator().info("Dropping pended unlock request because it expired: %@",
                                  pending->request->description());
            self->_pendingUnlockRequest = nullptr;
        }
    });
}

// MARK: - Passcode views

std::shared_ptr<KSUIBiometricMatchingAssertion>
KSLockScreenTesselCoordinator::acquireMatchingAssertionWithModeReason(std::uint64_t matchMode,
                                                                      const std::string& reason) {
    const std::weak_ptr<KSLockScreenTesselCoordinator> weakSelf =
        sharedFromThis<KSLockScreenTesselCoordinator>();
    auto assertion = std::make_shared<KSUIBiometricMatchingAssertion>(
        matchMode, reason, [weakSelf](SWSimpleAssertion& ended) {
            if (const auto self = weakSelf.lock()) {
                self->_removePasscodeMatchAssertion(static_cast<KSUIBiometricMatchingAssertion&>(ended));
            }
        });
    _addPasscodeMatchAssertion(assertion);
    return assertion;
}

void KSLockScreenTesselCoordinator::_addPasscodeMatchAssertion(
    const std::shared_ptr<KSUIBiometricMatchingAssertion>& assertion) {
    KS_PARAMETER_ASSERT(assertion);
    _activePasscodeMatchAssertions.push_back(assertion);
    if (!isUnlockingDisabled()) {
        resetStateForReason("Passcode view is active and wants matching: " + assertion->reason());
    }
    _updateMatchingForReason("Passcode frontmost added.");
}

void KSLockScreenTesselCoordinator::_removePasscodeMatchAssertion(KSUIBiometricMatchingAssertion& assertion) {
    removeEntry(_activePasscodeMatchAssertions, assertion);
    if (live(_activePasscodeMatchAssertions).empty() && _currentState == PasscodeUI) {
        resetStateForReason("last passcode view matching wanted assertion relinquished: " +
                             assertion.reason());
    }
    _updateMatchingForReason("Passcode frontmost removed.");
}

// MARK: - Description

SWDescriptionBuilder KSLockScreenTesselCoordinator::succinctDescriptionBuilder() const {
    return SWDescriptionBuilder(this);
}

SWDescriptionBuilder
KSLockScreenTesselCoordinator::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        builder.appendStringWithName(stateName(_currentState), "matchingState");
        builder.appendBoolWithName(_prearmRecognizer != nullptr, "cardfoldPrearmRecognizer");
        builder.appendBoolWithName(_presentingCardfoldInterface, "isPresentingCardfoldInterface");
        builder.appendBoolWithName(_pendingUnlockRequest != nullptr, "pendingUnlockRequest");
    });
    builder.appendBodySectionWithNameMultilinePrefixBlock("assertions", multilinePrefix, [&] {
        builder.appendArraySectionWithNameSkipIfEmpty(live(_disabledAssertions), "disableCoordinatorAssertions", true);
        builder.appendArraySectionWithNameSkipIfEmpty(live(_disabledCardfoldPrearmAssertions),
                                                      "disableCardfoldPrearmAssertions", true);
        builder.appendArraySectionWithNameSkipIfEmpty(live(_disabledUnlockAssertions), "disableUnlockAssertions", true);
        builder.appendArraySectionWithNameSkipIfEmpty(live(_disabledAutoUnlockAssertions), "disableAutoUnlockAssertions",
                                                      true);
        builder.appendArraySectionWithNameSkipIfEmpty(live(_activePasscodeMatchAssertions), "passcodeMatchAssertions",
                                                      true);
    });
    return builder;
}
