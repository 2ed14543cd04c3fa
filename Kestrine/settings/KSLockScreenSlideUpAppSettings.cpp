#include "settings/KSLockScreenSlideUpAppSettings.h"

#include "base/KSSystemApplicationIdentifiers.h"

#include "knobworks/KWSChoiceRow.h"
#include "knobworks/KWSModule.h"

namespace {

constexpr const char* kCalculatorBundleIdentifier = "com.orvane.calculator";

} // namespace

std::optional<std::string> KSLockScreenSlideUpAppSettings::bundleIdentifierForCurrentSelection() const {
    switch (slideUpAppSelection()) {
    case 1: return std::string(KSClockApplicationBundleIdentifier);
    case 2: return std::string(kCalculatorBundleIdentifier);
    case 3: return std::string(KSCameraApplicationBundleIdentifier);
    default: return std::nullopt;
    }
}

std::optional<std::string> KSLockScreenSlideUpAppSettings::imageNameForCurrentSelection() const {
    switch (slideUpAppSelection()) {
    case 1: return std::string("clock-lockscreen");
    case 2: return std::string("calculator-lockscreen");
    case 3: return std::string("camera-lockscreen");
    default: return std::nullopt;
    }
}

std::shared_ptr<KWSModule> KSLockScreenSlideUpAppSettings::settingsControllerModule() {
    return KWSModule::moduleWithTitleContents(
        "Slide Up Apps",
        {KWSModule::sectionWithRows({KWSChoiceRow::rowWithTitleValueKeyPath("Bottom left corner", "slideUpAppSelection")
                                         ->possibleValuesTitles({Value(0), Value(1), Value(2), Value(3)},
                                                                {"None", "Clock", "Calculator", "Camera"})})});
}
