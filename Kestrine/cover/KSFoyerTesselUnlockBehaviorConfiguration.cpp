#include "cover/KSFoyerTesselUnlockBehaviorConfiguration.h"

#include "cover/KSFoyerTesselUnlockBehavior.h"

#include "base/KSLog.h"
#include "lock/KSAccessibilityTesselUnlockTrigger.h"
#include "lock/KSHomeButtonPressSpeedTesselUnlockTrigger.h"
#include "lock/KSHomeButtonPressTesselUnlockTrigger.h"
#include "settings/KSLockScreenSettings.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "toolkit/TKAccessibilitySettings.h"

namespace {

const char* triggerClassName(KSFoyerTesselUnlockBehaviorConfiguration::TriggerClass triggerClass) {
    using TriggerClass = KSFoyerTesselUnlockBehaviorConfiguration::TriggerClass;
    switch (triggerClass) {
    case TriggerClass::HomeButtonPress: return "KSHomeButtonPressTesselUnlockTrigger";
    case TriggerClass::HomeButtonPressSpeed: return "KSHomeButtonPressSpeedTesselUnlockTrigger";
    case TriggerClass::Accessibility: return "KSAccessibilityTesselUnlockTrigger";
    case TriggerClass::None: break;
    }
    return "(null)";
}

} // namespace

std::shared_ptr<KSFoyerTesselUnlockBehaviorConfiguration>
KSFoyerTesselUnlockBehaviorConfiguration::withFoyerViewControllerLiftToWakeControllerLockScreenPrototypeSettings(
    const std::shared_ptr<KSFoyerViewController>& foyerViewController,
    std::shared_ptr<KSLiftToWakeController> liftToWakeController, std::shared_ptr<KSLockScreenSettings> prototypeSettings) {
    std::shared_ptr<KSFoyerTesselUnlockBehaviorConfiguration> configuration(new KSFoyerTesselUnlockBehaviorConfiguration(
        foyerViewController, std::move(liftToWakeController), std::move(prototypeSettings)));
    configuration->_liftToWakeController->addObserver(configuration);
    const std::weak_ptr<KSFoyerTesselUnlockBehaviorConfiguration> weakConfiguration = configuration;
    NotificationCenter::defaultCenter()->addObserver(
        weakConfiguration, std::string(TKAccessibilitySettings::kRestingUnlockDidChangeNotification), nullptr,
        [weakConfiguration](const Notification&) {
            DispatchQueue::main()->async([weakConfiguration] {
                if (const auto strong = weakConfiguration.lock()) {
                    strong->_evaluateTriggerClass();
                }
            });
        });
    configuration->_evaluateTriggerClass();
    return configuration;
}

KSFoyerTesselUnlockBehaviorConfiguration::KSFoyerTesselUnlockBehaviorConfiguration(
    const std::shared_ptr<KSFoyerViewController>& foyerViewController,
    std::shared_ptr<KSLiftToWakeController> liftToWakeController, std::shared_ptr<KSLockScreenSettings> prototypeSettings)
    : _foyerViewController(foyerViewController), _liftToWakeController(std::move(liftToWakeController)),
      _prototypeSettings(std::move(prototypeSettings)) {}

KSFoyerTesselUnlockBehaviorConfiguration::~KSFoyerTesselUnlockBehaviorConfiguration() {
    _liftToWakeController->removeObserver(this);
    NotificationCenter::defaultCenter()->removeObserver(this);
}

KSFoyerTesselUnlockBehaviorConfiguration::TriggerClass
KSFoyerTesselUnlockBehaviorConfiguration::_expectedTriggerClassIncludingAccessibility(bool includingAccessibility) const {
    if (includingAccessibility && TKAccessibilitySettings::sharedInstance()->isRestingUnlockEnabled()) {
        return TriggerClass::Accessibility;
    }
    return _liftToWakeController->isEnabled() ? TriggerClass::HomeButtonPress : TriggerClass::HomeButtonPressSpeed;
}

void KSFoyerTesselUnlockBehaviorConfiguration::_evaluateTriggerClass() {
    const TriggerClass expected = _expectedTriggerClassIncludingAccessibility(true);
    if (expected == _currentTriggerClass) {
        return;
    }
    _currentTriggerClass = expected;
    KSLogLockScreenTesselUnlockBehaviors().info(
        "Unlock behavior configuration changed - new expected trigger is: %{public}@", triggerClassName(expected));
    if (const auto delegate = this->delegate()) {
        delegate->tesselUnlockBehaviorConfigurationDidChange(*this);
    }
}

void KSFoyerTesselUnlockBehaviorConfiguration::liftToWakeControllerEnablementDidChange(KSLiftToWakeController&) {
    _evaluateTriggerClass();
}

std::shared_ptr<KSTesselUnlockTrigger>
KSFoyerTesselUnlockBehaviorConfiguration::_unlockTriggerWithClass(TriggerClass triggerClass) const {
    switch (triggerClass) {
    case TriggerClass::HomeButtonPress: return std::make_shared<KSHomeButtonPressTesselUnlockTrigger>();
    case TriggerClass::HomeButtonPressSpeed: return std::make_shared<KSHomeButtonPressSpeedTesselUnlockTrigger>();
    case TriggerClass::Accessibility: {
        const TriggerClass base = _expectedTriggerClassIncludingAccessibility(false);
        KS_ASSERT(base != TriggerClass::Accessibility, "Base unlock trigger cannot be accessibility or we'll loop.");
        return KSAccessibilityTesselUnlockTrigger::withFoyerViewControllerBaseTrigger(_foyerViewController.lock(),
                                                                                       _unlockTriggerWithClass(base));
    }
    case TriggerClass::None: break;
    }
    return nullptr;
}

std::shared_ptr<KSFoyerTesselUnlockBehavior> KSFoyerTesselUnlockBehaviorConfiguration::newBehaviorForCurrentConfiguration() const {
    auto trigger = _unlockTriggerWithClass(_currentTriggerClass);
    KS_ASSERT(trigger, "Tessel unlock trigger must be a type of KSTesselUnlockTrigger.");
    return KSFoyerTesselUnlockBehavior::withTesselSettingsAndUnlockTrigger(_prototypeSettings->tesselSettings(),
                                                                           std::move(trigger));
}
