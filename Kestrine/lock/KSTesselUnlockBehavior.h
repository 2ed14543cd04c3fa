#pragma once

#include <cstdint>
#include <memory>

class KSAuthenticationFeedback;
class KSLockScreenUnlockRequest;
class KSTesselUnlockBehavior;

// Who acts on what a fingerprint unlock behaviour asks for (the lock
// screen's fingerprint coordinator). Each answer says whether it acted.
class KSTesselUnlockBehaviorDelegate {
public:
    virtual ~KSTesselUnlockBehaviorDelegate() = default;

    virtual bool tesselUnlockBehaviorRequestsFeedback(KSTesselUnlockBehavior& behavior,
                                                      const std::shared_ptr<const KSAuthenticationFeedback>& feedback) = 0;
    // The feedback may be nullptr.
    virtual bool tesselUnlockBehaviorRequestsUnlockWithFeedback(
        KSTesselUnlockBehavior& behavior, const std::shared_ptr<const KSLockScreenUnlockRequest>& request,
        const std::shared_ptr<const KSAuthenticationFeedback>& feedback) = 0;
};

// Turns the fingerprint sensor's events (the biometric event numbers) into
// unlock requests and feedback for its delegate.
class KSTesselUnlockBehavior {
public:
    virtual ~KSTesselUnlockBehavior() = default;

    virtual void handleBiometricEvent(std::uint64_t event) = 0;
    // Held weakly.
    virtual std::shared_ptr<KSTesselUnlockBehaviorDelegate> tesselUnlockBehaviorDelegate() const = 0;
    virtual void setTesselUnlockBehaviorDelegate(const std::shared_ptr<KSTesselUnlockBehaviorDelegate>& delegate) = 0;
};
