#include "cover/KSFoyerTemperatureWarningViewController.h"

#include "base/KSShellServices.h"
#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerComponent.h"
#include "workspace/KSFoyerAction.h"
#include "workspace/KSFoyerBehavior.h"

#include "backlight/KSThermalController.h"
#include "base/KSResourceImage.h"
#include "icons/KSIconStrings.h"

#include "sillwork/SWPlatform.h"

void KSFoyerTemperatureWarningViewController::aggregateAppearance(KSFoyerAppearance& appearance) {
    KSFoyerModalViewControllerBase::aggregateAppearance(appearance);
    appearance.addComponent(KSFoyerComponent::statusBar()->hidden(false));
}

void KSFoyerTemperatureWarningViewController::aggregateBehavior(KSFoyerBehavior& behavior) {
    KSFoyerModalViewControllerBase::aggregateBehavior(behavior);
    behavior.addRestrictedCapabilities(KSFoyerCapabilityUnlock);
}

void KSFoyerTemperatureWarningViewController::viewDidLoad() {
    const auto card = modalView();
    card->setShowsDateView(false);
    card->setTitleText(KSIconLocalizedString("HANDRA_TOO_HOT"));
    card->setSubtitleText(KSIconLocalizedString(
        SWPlatform::sharedInstance()->modelSpecificLocalizedStringKeyForKey("THERMAL_ALERT_STRING")));
    card->setSecondaryActionButtonText(KSIconLocalizedString("FOYER_BLOCK_EMERGENCY_BUTTON"));
    card->setImage(KSResourceImageNamed("cover", KSShellServices::current().backlight().thermalController()->level() < 0
                                                     ? "TemperatureCold"
                                                     : "Temperature"));
    KSFoyerModalViewControllerBase::viewDidLoad();
}

void KSFoyerTemperatureWarningViewController::handleSecondaryActionForView(KSFoyerModalView&) {
    sendAction(KSFoyerAction::actionWithType(KSFoyerActionType::EmergencyDialer));
}
