#include "settings/KSReachabilitySettings.h"

#include "base/KSReduceMotion.h"
#include "knobworks/KWSEditFloatRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSSliderRow.h"
#include "knobworks/KWSSwitchRow.h"
#include "sillwork/SWPlatform.h"
#include "sillwork/SWSpringAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKScreen.h"

#include <string>
#include <tuple>

namespace {

// Taller phones move their content further.
double defaultYOffsetFactor() {
    const std::int64_t deviceClass = SWPlatform::sharedInstance()->deviceClass();
    const auto screen = TKScreen::mainScreen();
    const double height = screen ? screen->bounds().height() : 0;
    const bool phone = deviceClass == 0 || deviceClass == 1;
    if (phone && height > 667) {
        return 0.4864130435;
    }
    if (phone && height > 568) {
        return 0.3575712144;
    }
    return 0.3;
}

} // namespace

void KSReachabilitySettings::setDefaultValues() {
    allowOnAllDevices = false;
    reachabilityDefaultKeepAlive = 8.0;
    reachabilityInteractiveKeepAlive = 1.5;
    mass = 5.0;
    stiffness = 1000.0;
    damping = 500.0;
    epsilon = 0.0045;
    yOffsetFactor = defaultYOffsetFactor();
    reducedMotionSlideDuration = 0.3;
}

std::shared_ptr<SWUIAnimationFactory> KSReachabilitySettings::animationFactory() const {
    if (KSReduceMotionEnabled()) {
        return SWUIAnimationFactory::factoryWithDuration(reducedMotionSlideDuration());
    }
    return SWUIAnimationFactory::factoryWithSettings(
        std::make_shared<SWSpringAnimationSettings>(mass(), stiffness(), damping(), epsilon()));
}

namespace {

// A slider and a float field of four decimals on the same key and range.
KWSModule::Rows sliderAndField(const std::string& title, const std::string& keyPath, double minimum, double maximum) {
    return {KWSSliderRow::rowWithTitleValueKeyPath(title, keyPath)->minValueMaxValue(minimum, maximum),
            KWSEditFloatRow::rowWithTitleValueKeyPath(title, keyPath)->betweenAnd(minimum, maximum)->precision(4)};
}

} // namespace

std::shared_ptr<KWSModule> KSReachabilitySettings::settingsControllerModule() {
    KWSModule::Rows spring;
    for (const auto& [title, key, maximum] : {std::tuple{"Mass", "mass", 100.0}, std::tuple{"Stiffness", "stiffness", 2000.0},
                                             std::tuple{"Damping", "damping", 2000.0}}) {
        const auto rows = sliderAndField(title, key, 1, maximum);
        spring.insert(spring.end(), rows.begin(), rows.end());
    }
    const auto epsilonRows = sliderAndField("Epsilon", "epsilon", 0, 10);
    spring.insert(spring.end(), epsilonRows.begin(), epsilonRows.end());
    return KWSModule::moduleWithTitleContents(
        "Reachability",
        {KWSModule::sectionWithRowsTitle({KWSSwitchRow::rowWithTitleValueKeyPath("Allow on all devices", "allowOnAllDevices")},
                                         "General Settings (Must Kill Kestrine)"),
         KWSModule::sectionWithRowsTitle(
             {KWSSliderRow::rowWithTitleValueKeyPath("Default", "reachabilityDefaultKeepAlive")->minValueMaxValue(1, 15),
              KWSSliderRow::rowWithTitleValueKeyPath("After Touch", "reachabilityInteractiveKeepAlive")
                  ->minValueMaxValue(1, 15)},
             "Reachability Keep Alive"),
         KWSModule::sectionWithRowsTitle(std::move(spring), "Spring Values"),
         KWSModule::sectionWithRowsTitle(
             {KWSSliderRow::rowWithTitleValueKeyPath("Offset Factor", "yOffsetFactor")->minValueMaxValue(0, 1),
              KWSEditFloatRow::rowWithTitleValueKeyPath("Offset Factor", "yOffsetFactor")->betweenAnd(0, 1)},
             "Positioning")});
}
