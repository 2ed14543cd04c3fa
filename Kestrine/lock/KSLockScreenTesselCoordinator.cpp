#include "lock/KSLockScreenTesselCoordinator.h"

#include "core/KSLog.h"
#include "lock/KSAuthenticationFeedback.h"
#include "lock/KSLockScreenUnlockRequest.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "kestrineuiservices/KSUIBiometricEvent.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWSimpleAssertion.h"

#include <algorithm>

namespace {

const char* stateName(std::uint64_t state) {
    switch (state) {
    case KSLockScreenTesselCoordinator::Disabled: return "Disabled";
    case KSLockScreenTesselCoordinator::Unavailable: return "Unavailable";
    case KSLockScreenTesselCoordinator::AllowAutoUnlock: return "AllowAutoUnlock";
    default: return "(null)";
    }
}

std::string behaviorName(KSTesselUnlockBehavior& behavior) {
    const auto* object = dynamic_cast<const Object*>(&behavior);
    return object ? SWDescriptionBuilder::succinctDescriptionForObject(object) : std::string("(null)");
}

void dropExpired(std::vector<std::weak_ptr<SWSimpleAssertion>>& table) {
    table.erase(std::remove_if(table.begin(), table.end(), [](const auto& entry) { return entry.expired(); }),
                table.end());
}

} // namespace

std::shared_ptr<KSLockScreenTesselCoordinator>
KSLockScreenTesselCoordinator::withBiometricResource(const std::shared_ptr<KSUIBiometricResource>& biometricResource) {
    KS_PARAMETER_ASSERT(biometricResource);
    std::shared_ptr<KSLockScreenTesselCoordinator> coordinator(new KSLockScreenTesselCoordinator(biometricResource));
    biometricResource->addObserver(coordinator);
    return coordinator;
}

void KSLockScreenTesselCoordinator::_setAutoUnlockBehavior(std::shared_ptr<KSTesselUnlockBehavior> behavior) {
    _autoUnlockBehavior = std::move(behavior);
}

bool KSLockScreenTesselCoordinator::isUnlockingDisabled() const {
    return !_biometricResource->hasBiometricAuthenticationCapabilityEnabled();
}

std::shared_ptr<SWSimpleAssertion> KSLockScreenTesselCoordinator::_acquireAssertion(Assertions& table,
                                                                                    const char* identifier,
                                                                                    const std::string& reason) {
    const std::weak_ptr<KSLockScreenTesselCoordinator> weakSelf = sharedFromThis<KSLockScreenTesselCoordinator>();
    auto assertion = std::make_shared<SWSimpleAssertion>(
        identifier, reason, DispatchQueue::main(), [weakSelf, identifier](SWSimpleAssertion& ended) {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            auto& table = std::string_view(identifier) == "DisableCoordinator" ? self->_disabledAssertions
                                                                               : self->_disabledAutoUnlockAssertions;
            table.erase(std::remove_if(table.begin(), table.end(),
                                       [&](const auto& entry) {
                                           const auto held = entry.lock();
                                           return !held || held.get() == &ended;
                                       }),
                        table.end());
            KSLogCommon().info("Removed %{public}@ assertion for reason: %@", identifier, ended.reason());
            self->_resetStateForReason(std::string("Removed ") + identifier);
        });
    dropExpired(table);
    table.push_back(assertion);
    KSLogCommon().info("Added %{public}@ assertion for reason: %@", identifier, reason);
    _resetStateForReason(std::string("Added ") + identifier);
    return assertion;
}

std::shared_ptr<SWSimpleAssertion> KSLockScreenTesselCoordinator::acquireDisableCoordinatorAssertionForReason(
    const std::string& reason) {
    return _acquireAssertion(_disabledAssertions, "DisableCoordinator", reason);
}

std::shared_ptr<SWSimpleAssertion> KSLockScreenTesselCoordinator::acquireDisableAutoUnlockAssertionForReason(
    const std::string& reason) {
    return _acquireAssertion(_disabledAutoUnlockAssertions, "DisableAutoUnlockAssertion", reason);
}

void KSLockScreenTesselCoordinator::_resetStateForReason(const std::string& reason) {
    dropExpired(_disabledAssertions);
    dropExpired(_disabledAutoUnlockAssertions);
    std::uint64_t target = AllowAutoUnlock;
    if (!isEnabled() || !_biometricResource->hasBiometricAuthenticationCapabilityEnabled()) {
        target = Disabled;
    } else if (isAutoUnlockingDisabled()) {
        target = Unavailable;
    }
    if (target == _currentState) {
        KSLogCommon().debug("Ignoring reset request because state wouldn't change for reason: %@", reason);
        // A behaviour installed since the last change learns its delegate now.
        _toggleAutoUnlockBehaviorEnabled(_currentState == AllowAutoUnlock);
        return;
    }
    _setStateForReason(target, "Reset because " + reason);
}

void KSLockScreenTesselCoordinator::_setStateForReason(std::uint64_t state, const std::string& reason) {
    _currentState = state;
    KSLogCommon().info("Tessel state changed to [%{public}@] for reason: %@", stateName(state), reason);
    _toggleAutoUnlockBehaviorEnabled(state == AllowAutoUnlock);
}

void KSLockScreenTesselCoordinator::_toggleAutoUnlockBehaviorEnabled(bool enabled) {
    if (!_autoUnlockBehavior) {
        return;
    }
    const bool hasDelegate = _autoUnlockBehavior->tesselUnlockBehaviorDelegate() != nullptr;
    if (enabled && !hasDelegate) {
        KSLogCommon().info("Enabling auto unlock behavior based on current state.");
        _autoUnlockBehavior->setTesselUnlockBehaviorDelegate(sharedFromThis<KSLockScreenTesselCoordinator>());
    } else if (!enabled && hasDelegate) {
        KSLogCommon().info("Disabling auto unlock behavior based on current state.");
        _autoUnlockBehavior->setTesselUnlockBehaviorDelegate(nullptr);
    }
}

void KSLockScreenTesselCoordinator::biometricResourceObserveEvent(KSUIBiometricResource&, std::uint64_t event) {
    switch (event) {
    case KSUIBiometricEventFingerOff: KSLogCommon().info("Finger off"); break;
    case KSUIBiometricEventFingerOn: KSLogCommon().info("Finger on"); break;
    case KSUIBiometricEventMatch: KSLogCommon().info("Bio unlock"); break;
    default: break;
    }
    if (_autoUnlockBehavior) {
        _autoUnlockBehavior->handleBiometricEvent(event);
    }
}

bool KSLockScreenTesselCoordinator::tesselUnlockBehaviorRequestsFeedback(
    KSTesselUnlockBehavior& behavior, const std::shared_ptr<const KSAuthenticationFeedback>& feedback) {
    KS_PARAMETER_ASSERT(feedback);
    KS_ASSERT(_currentState != Disabled && _currentState != Unavailable,
              "We shouldn't be getting unlock requests when matching is effectively disabled.");
    KSLogCommon().info("Unlock behavior (%@) requests feedback: %@", behaviorName(behavior), feedback->description());
    const auto delegate = this->delegate();
    const bool handled = delegate && delegate->tesselCoordinatorRequestsAuthenticationFeedback(*this, feedback);
    KSLogCommon().info(handled ? "Feedback request handled successfully." : "Feedback request was dropped and unhandled.");
    return handled;
}

bool KSLockScreenTesselCoordinator::tesselUnlockBehaviorRequestsUnlockWithFeedback(
    KSTesselUnlockBehavior& behavior, const std::shared_ptr<const KSLockScreenUnlockRequest>& request,
    const std::shared_ptr<const KSAuthenticationFeedback>&) {
    KS_PARAMETER_ASSERT(request);
    KS_ASSERT(_currentState != Disabled && _currentState != Unavailable,
              "We shouldn't be getting unlock requests when matching is effectively disabled.");
    const std::int32_t intent = request->intent();
    if (intent != KSLockScreenUnlockRequest::AuthenticateOnly &&
        intent != KSLockScreenUnlockRequest::AuthenticateAndDismiss) {
        KSLogCommon().info("Denied unlock request from behavior (%@) because it specifies unhandled intent: %d",
                           behaviorName(behavior), intent);
        return true;
    }
    KSLogCommon().info("Unlock behavior (%@) requests unlock attempt: %@", behaviorName(behavior),
                       request->description());
    const auto delegate = this->delegate();
    const bool unlocked = delegate && delegate->tesselCoordinatorRequestsUnlockWithIntent(*this, intent);
    KSLogCommon().info(unlocked ? "Unlock request succeeded." : "Unlock request failed.");
    return unlocked;
}

SWDescriptionBuilder KSLockScreenTesselCoordinator::succinctDescriptionBuilder() const {
    return SWDescriptionBuilder(this);
}

SWDescriptionBuilder
KSLockScreenTesselCoordinator::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        builder.appendStringWithName(stateName(_currentState), "matchingState");
    });
    return builder;
}
