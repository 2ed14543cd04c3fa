#pragma once

#include "cover/KSFoyerTesselUnlockBehaviorConfiguration.h"
#include "lock/KSTesselUnlockBehavior.h"

#include <memory>

class KSFoyerHomeButtonShowPasscodeRecognizer;
class KSFoyerTesselUnlockBehavior;
class KSFoyerViewController;
class KSHomeButtonShowPasscodeRecognizer;

// The cover's fingerprint unlock: the behaviour its configuration makes (a
// new one whenever the configuration changes), whose requests go to the
// cover's own fingerprint delegate as from the cover (a failure hint it acted
// on shows on the main page), and the recognizer that shows the passcode on
// a home-button press. Made and owned by the cover's root controller, which
// starts it once it has its shared handle. Main thread only.
class KSFoyerFingerprint final : public KSFoyerTesselUnlockBehaviorConfigurationDelegate,
                                 public KSTesselUnlockBehaviorDelegate {
public:
    explicit KSFoyerFingerprint(KSFoyerViewController& foyer);
    KSFoyerFingerprint(const KSFoyerFingerprint&) = delete;
    KSFoyerFingerprint& operator=(const KSFoyerFingerprint&) = delete;

    // Makes the configuration and its first behaviour.
    void start();
    const std::shared_ptr<KSFoyerTesselUnlockBehavior>& tesselUnlockBehavior() const {
        return _tesselUnlockBehavior;
    }
    const std::shared_ptr<KSFoyerHomeButtonShowPasscodeRecognizer>& homeButtonShowPasscodeRecognizer() const {
        return _homeButtonShowPasscodeRecognizer;
    }
    // While fingerprints may unlock: a new recognizer, told whether a finger
    // is on the sensor now; else none (logged).
    std::shared_ptr<KSHomeButtonShowPasscodeRecognizer> createHomeButtonShowPasscodeRecognizer();

    void tesselUnlockBehaviorConfigurationDidChange(
        KSFoyerTesselUnlockBehaviorConfiguration& configuration) override;
    // false without a delegate.
    bool tesselUnlockBehaviorRequestsFeedback(
        KSTesselUnlockBehavior& behavior,
        const std::shared_ptr<const KSAuthenticationFeedback>& feedback) override;
    bool tesselUnlockBehaviorRequestsUnlockWithFeedback(
        KSTesselUnlockBehavior& behavior, const std::shared_ptr<const KSLockScreenUnlockRequest>& request,
        const std::shared_ptr<const KSAuthenticationFeedback>& feedback) override;

private:
    KSFoyerViewController& _foyer;
    std::shared_ptr<KSFoyerTesselUnlockBehaviorConfiguration> _tesselUnlockBehaviorConfiguration;
    std::shared_ptr<KSFoyerTesselUnlockBehavior> _tesselUnlockBehavior;
    std::shared_ptr<KSFoyerHomeButtonShowPasscodeRecognizer> _homeButtonShowPasscodeRecognizer;
};
