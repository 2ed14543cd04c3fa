#include "commands/LockScreenCommands.h"

#include "ControlInvocation.h"

#include "base/KSShellServices.h"
#include "cover/KSFoyerSlideUpToAppController.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "foundation/NotificationCenter.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace {

// The targets by name, with the test switch's icon type for each.
constexpr std::pair<std::string_view, std::int64_t> kTargets[] = {
    {"music", 0},
    {"assistant", 1},
    {"call", 2},
};

} // namespace

std::vector<ControlCommandTable::Entry> LockScreenCommands::entries() {
    return {{"slide-up-target", &slideUpTarget}};
}

void LockScreenCommands::slideUpTarget(const std::shared_ptr<ControlInvocation>& invocation) {
    const std::string name = invocation->arguments().text("TARGET");
    const auto settings =
        KSShellServices::current().settings().prototypeController()->rootSettings()->lockScreenSettings();
    bool shown = false;
    for (const auto& [targetName, iconType] : kTargets) {
        if (targetName == name) {
            settings->pellisIconType = iconType;
            shown = true;
        }
    }
    settings->showPellisIcon = shown;
    // The cover's slide-up hears this as a change of the suggested application.
    NotificationCenter::defaultCenter()->post(KSFoyerSlideUpToAppController::kSuggestedAppChangedNotification);
    invocation->succeed(shown ? "slide-up target " + name : "no slide-up target");
}
