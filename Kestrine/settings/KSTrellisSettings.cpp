/*
 * Picks the multitasking defaults for the device at hand and lays out the module that edits them.
 * setDefaultValues asks the settings host what the device supports, and asks
 * pausesBetweenResizeSteps whether its model is in a small table. That second answer is cached
 * behind a mutex, while the feature questions go to the host on each run. The module is built
 * without a settings object: its rows name their settings by key path strings, so a setting
 * renamed in the header must be renamed here too, with no help from the compiler.
 */
#include "settings/KSTrellisSettings.h"

#include "base/KSShellServices.h"
#include "settings/KSSettingsHost.h"

#include "knobworks/KWSEditFloatRow.h"
#include "knobworks/KWSEditStringRow.h"
#include "knobworks/KWSButtonRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSSliderRow.h"
#include "knobworks/KWSSwitchRow.h"

#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <array>
#include <string_view>

namespace {

// The tablets that draw the resize interface's snapshots and blurs slowly
// enough to need a pause between its phases.
constexpr std::array<std::string_view, 1> kModelsPausingBetweenResizeSteps = {"Slabra5,3"};
constexpr const char* kMessagesBundleIdentifier = "com.orvane.messages";

// Returned as the base row type, as slider's result is, so that both can stand in one Rows list
// beside the string rows.
std::shared_ptr<KWSRow> switchRow(std::string title, std::string keyPath) {
    return KWSSwitchRow::rowWithTitleValueKeyPath(std::move(title), std::move(keyPath));
}

std::shared_ptr<KWSRow> slider(std::string title, std::string keyPath, double minimum, double maximum) {
    // The bounds limit what the slider offers; a default set in setDefaultValues should lie within
    // them, as 85 ms does in 0 to 100.
    return KWSSliderRow::rowWithTitleValueKeyPath(std::move(title), std::move(keyPath))->minValueMaxValue(minimum, maximum);
}

// The model is asked once, under a once-initialization, and the answer kept
// for the process (dropped with the singletons between tests).
bool pausesBetweenResizeSteps() {
    static std::mutex mutex;
    static std::optional<bool> answer;
    // Held through the host lookup as well, so two first callers cannot both compute the answer.
    // The reset below takes the same mutex; its lambda needs no capture because both variables are
    // static.
    const std::lock_guard lock(mutex);
    if (!answer) {
        const std::shared_ptr<KSSettingsHost>& host = KSShellServices::current().settings().settingsHost();
        // A missing host is treated like an unknown model: the answer is false, and it is cached
        // like any other.
        answer = KSTrellisSettings::modelPausesBetweenResizeSteps(host ? host->productType() : std::nullopt);
        SingletonRegistry::registerReset([] {
            const std::lock_guard lock(mutex);
            answer.reset();
        });
    }
    return *answer;
}

} // namespace

bool KSTrellisSettings::modelPausesBetweenResizeSteps(const std::optional<std::string>& productType) {
    // The whole product type must match an entry: "Slabra5,3" gives true, "Slabra5,4" gives false,
    // and so does an absent product type.
    return productType && std::ranges::find(kModelsPausingBetweenResizeSteps, *productType) !=
                              kModelsPausingBetweenResizeSteps.end();
}

bool KSTrellisSettings::anyRotationDebuggingEnabled() const {
    // Any factor other than exactly 1 counts, below it as well as above: 1.25 alone gives true,
    // 1.0 with the three switches off gives false. The rotation slowdown factor is not consulted.
    return debugRotationCenter() || debugColorRotationRegions() || clipRotationRegions() ||
           !(zoomOutRotationFactor() == 1.0);
}

void KSTrellisSettings::setDefaultValues() {
    const std::shared_ptr<KSSettingsHost>& host = KSShellServices::current().settings().settingsHost();
    // Without a host both features start switched off.
    enableSideApps = host && host->isTrellisDevice();
    enablePinningSideApps = host && host->supportsAllTrellisFeatures();
    // Breadcrumbs off: with them every change of the primary application,
    // the switcher coming up included, would leave the one before as the way
    // back.
    enableBreadcrumbs = false;
    desiredBundleIdentifier = std::string(kMessagesBundleIdentifier);
    debugSceneColors = false;
    debugRotationCenter = false;
    debugColorRotationRegions = false;
    clipRotationRegions = false;
    zoomOutRotationFactor = 1.0;
    rotationSlowdownFactor = 1.0;
    spaceAroundSideGrabberToAllowPullIn = 125.0;
    fencesRotation = true;
    // Gives 85 on a listed model and 0, no pause, on others.
    millisecondsBetweenResizeSteps = pausesBetweenResizeSteps() ? kMillisecondsBetweenResizeStepsOnSlowerModels : 0;
    slideOffResizeThreshold = 20.0;
    gapSwipeBuffer = 40.0;
}

std::shared_ptr<KWSModule> KSTrellisSettings::settingsControllerModule() {
    // Pinning can be switched on only while side applications are.
    auto pinning = switchRow("Enable Pinning Side Apps", "enablePinningSideApps")
                       ->valueValidator([](const Value& value, const std::shared_ptr<TKSettings>& settings) {
                           // The validator returns a value in each case: true entered while
                           // enableSideApps is off comes back as false, and null settings count as
                           // off. It reads the settings passed in, so it judges by their state at
                           // the time of the edit.
                           const bool sideApps = settings && settings->valueForKey("enableSideApps").boolValue();
                           return std::optional<Value>(sideApps ? value : Value(false));
                       });
    KWSModule::Rows features{switchRow("Enable Side Apps", "enableSideApps"), pinning,
                             switchRow("Enable Breadcrumbs", "enableBreadcrumbs")};
    KWSModule::Rows debugging{
        KWSEditStringRow::rowWithTitleValueKeyPath("App Bundle Identifier", "desiredBundleIdentifier"),
        switchRow("Color Scene Controllers", "debugSceneColors"),
        switchRow("Color Rotation Center", "debugRotationCenter"),
        switchRow("Color Rotation Regions", "debugColorRotationRegions"),
        switchRow("Clip Rotation Regions", "clipRotationRegions"),
        slider("Zoom Out During Rotation", "zoomOutRotationFactor", 1, 3),
        slider("Rotation Slowdown Factor", "rotationSlowdownFactor", 1, 30),
    };
    KWSModule::Rows resizing{slider("Delay between steps (ms)", "millisecondsBetweenResizeSteps", 0, 100),
                             slider("Slide-off Resize Threshold", "slideOffResizeThreshold", 0, 50)};
    return KWSModule::moduleWithTitleContents(
        "Trellis",
        {KWSModule::sectionWithRowsTitle(std::move(features), "Feature Toggles"),
         KWSModule::sectionWithRowsTitle(std::move(debugging), "Debugging Aids"),
         KWSModule::sectionWithRowsTitle({KWSEditFloatRow::rowWithTitleValueKeyPath(
                                             "Amount of Space Above/Below Slide Grabber",
                                             "spaceAroundSideGrabberToAllowPullIn")},
                                         "Tweaks"),
         KWSModule::sectionWithRowsTitle({switchRow("Fence Rotation", "fencesRotation")}, "Animations"),
         KWSModule::sectionWithRowsTitle(std::move(resizing), "Resizing Gesture"),
         KWSModule::sectionWithRowsTitle({slider("Buffer", "gapSwipeBuffer", 0, 200)}, "GapSwipe"),
         KWSModule::sectionWithRows({restoreDefaultsRow()})});
}
