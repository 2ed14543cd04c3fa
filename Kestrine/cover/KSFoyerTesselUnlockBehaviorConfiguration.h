#pragma once

#include "lock/KSLiftToWakeController.h"

#include "foundation/Object.h"

#include <memory>

class KSFoyerTesselUnlockBehavior;
class KSFoyerTesselUnlockBehaviorConfiguration;
class KSFoyerViewController;
class KSLockScreenSettings;
class KSTesselUnlockTrigger;

// Told when the fingerprint behaviour should be made anew.
class KSFoyerTesselUnlockBehaviorConfigurationDelegate {
public:
    virtual ~KSFoyerTesselUnlockBehaviorConfigurationDelegate() = default;
    virtual void tesselUnlockBehaviorConfigurationDidChange(KSFoyerTesselUnlockBehaviorConfiguration& configuration) = 0;
};

// Which unlock trigger the cover's fingerprint behaviour uses: the press
// trigger while lift to wake is on, the press-speed trigger otherwise, and
// around either the resting-finger trigger while that accessibility option
// is on. It follows lift to wake and the option, and tells its delegate when
// the choice changes. Main thread only.
class KSFoyerTesselUnlockBehaviorConfiguration final : public Object, public KSLiftToWakeObserver {
public:
    enum class TriggerClass { None, HomeButtonPress, HomeButtonPressSpeed, Accessibility };

    static std::shared_ptr<KSFoyerTesselUnlockBehaviorConfiguration>
    withFoyerViewControllerLiftToWakeControllerLockScreenPrototypeSettings(
        const std::shared_ptr<KSFoyerViewController>& foyerViewController,
        std::shared_ptr<KSLiftToWakeController> liftToWakeController,
        std::shared_ptr<KSLockScreenSettings> prototypeSettings);
    ~KSFoyerTesselUnlockBehaviorConfiguration() override;

    // A behaviour with the fingerprint settings and a fresh trigger of the current class.
    std::shared_ptr<KSFoyerTesselUnlockBehavior> newBehaviorForCurrentConfiguration() const;
    TriggerClass currentTriggerClass() const { return _currentTriggerClass; }

    std::shared_ptr<KSFoyerTesselUnlockBehaviorConfigurationDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSFoyerTesselUnlockBehaviorConfigurationDelegate>& delegate) {
        _delegate = delegate;
    }

    void liftToWakeControllerEnablementDidChange(KSLiftToWakeController& controller) override;

private:
    KSFoyerTesselUnlockBehaviorConfiguration(const std::shared_ptr<KSFoyerViewController>& foyerViewController,
                                             std::shared_ptr<KSLiftToWakeController> liftToWakeController,
                                             std::shared_ptr<KSLockScreenSettings> prototypeSettings);
    TriggerClass _expectedTriggerClassIncludingAccessibility(bool includingAccessibility) const;
    void _evaluateTriggerClass();
    std::shared_ptr<KSTesselUnlockTrigger> _unlockTriggerWithClass(TriggerClass triggerClass) const;

    std::weak_ptr<KSFoyerTesselUnlockBehaviorConfigurationDelegate> _delegate;
    std::weak_ptr<KSFoyerViewController> _foyerViewController;
    std::shared_ptr<KSLiftToWakeController> _liftToWakeController;
    std::shared_ptr<KSLockScreenSettings> _prototypeSettings;
    TriggerClass _currentTriggerClass = TriggerClass::None;
};
