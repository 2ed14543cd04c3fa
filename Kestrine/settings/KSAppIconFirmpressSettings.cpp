#include "settings/KSAppIconFirmpressSettings.h"

#include "knobworks/KWSButtonRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSRestoreDefaultSettingsRowAction.h"
#include "knobworks/KWSSliderRow.h"
#include "knobworks/KWSSwitchRow.h"
#include "kestrinefoundation/KSAppIconFirmpressDefaults.h"

#include <mutex>

std::shared_ptr<KSAppIconFirmpressDefaults> KSAppIconFirmpressSettings::defaults() {
    static std::once_flag once;
    static std::shared_ptr<KSAppIconFirmpressDefaults> shared;
    std::call_once(once, [] { shared = std::make_shared<KSAppIconFirmpressDefaults>(); });
    return shared;
}

void KSAppIconFirmpressSettings::setDefaultValues() {
    const auto stored = defaults();
    stored->resetAllDefaults();
    animationDurationMultiplier = stored->animationDurationMultiplier();
    enablePreviewInteractionAnimations = stored->enablePreviewInteractionAnimations();
}

std::shared_ptr<KWSModule> KSAppIconFirmpressSettings::settingsControllerModule() {
    const auto multiplier =
        KWSSliderRow::rowWithTitleValueKeyPath("Animation Duration Multiplier", "animationDurationMultiplier")
            ->minValueMaxValue(1, 10);
    multiplier->valueValidator([](const Value& value, const std::shared_ptr<TKSettings>&) -> std::optional<Value> {
        defaults()->setAnimationDurationMultiplier(static_cast<float>(value.doubleValue()));
        return value;
    });
    const auto previews = KWSSwitchRow::rowWithTitleValueKeyPath("Enable PreviewInteraction Animations",
                                                                 "enablePreviewInteractionAnimations");
    previews->valueValidator([](const Value& value, const std::shared_ptr<TKSettings>&) -> std::optional<Value> {
        defaults()->setEnablePreviewInteractionAnimations(value.boolValue());
        return value;
    });
    return KWSModule::moduleWithTitleContents(
        "App Icon Firmpress",
        {KWSModule::sectionWithRowsTitle({multiplier, previews}, "Animation Settings"),
         KWSModule::sectionWithRows(
             {KWSButtonRow::rowWithTitleAction("Restore Defaults", KWSRestoreDefaultSettingsRowAction::action())})});
}
