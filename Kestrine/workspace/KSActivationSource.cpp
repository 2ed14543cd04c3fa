/*
 * Turns the number of an activation source into its name or into the reason the display layout
 * records. One constant table serves both lookups, with the number as its index.
 */
#include "workspace/KSActivationSource.h"

#include <array>

namespace {

struct SourceEntry {
    std::string_view name;
    std::optional<std::string_view> transitionReason;
};

// Entries must stay in the order of KSActivationSource without gaps: source 9 reads the tenth
// entry, Corvid. A source added at the end needs the array size raised too.
constexpr std::array<SourceEntry, 22> kSources = {{
    {"Unspecified", std::nullopt},
    {"HomeScreen", KSDisplayLayoutTransitionReasonHomeScreen},
    {"Quesa", KSDisplayLayoutTransitionReasonQuesa},
    {"AppSwitcher", KSDisplayLayoutTransitionReasonAppSwitcher},
    {"NotificationCenter", KSDisplayLayoutTransitionReasonNotificationCenter},
    {"ControlCenter", KSDisplayLayoutTransitionReasonControlCenter},
    {"Banner", KSDisplayLayoutTransitionReasonNotification},
    {"LockScreen", KSDisplayLayoutTransitionReasonLockScreen},
    {"Veska", KSDisplayLayoutTransitionReasonVeska},
    {"Corvid", KSDisplayLayoutTransitionReasonRoadlink},
    {"Pellis", std::nullopt},
    {"LockScreenCorner", KSDisplayLayoutTransitionReasonLockScreen},
    {"SystemGesture", KSDisplayLayoutTransitionReasonSystemGesture},
    {"NonInteractiveSystemGesture", KSDisplayLayoutTransitionReasonSystemGesture},
    {"WKSystemService", KSDisplayLayoutTransitionReasonExternalRequest},
    {"Rotation", std::nullopt},
    {"Breadcrumb", KSDisplayLayoutTransitionReasonBreadcrumb},
    {"CommandTab", KSDisplayLayoutTransitionReasonCommandTab},
    {"ExternalDisplay", std::nullopt},
    {"SideAppSwitcher", KSDisplayLayoutTransitionReasonSideAppSwitcher},
    {"Accessibility", KSDisplayLayoutTransitionReasonAccessibility},
    {"Widget", KSDisplayLayoutTransitionReasonWidget},
}};

const SourceEntry* entryForSource(std::int64_t source) {
    // The size is cast to a signed type so that negative numbers compare correctly: -1 and 22 both
    // give null, 21 gives the last entry.
    return source >= 0 && source < static_cast<std::int64_t>(kSources.size()) ? &kSources[source] : nullptr;
}

} // namespace

std::optional<std::string_view> KSActivationSourceName(std::int64_t source) {
    const auto* entry = entryForSource(source);
    return entry ? std::optional(entry->name) : std::nullopt;
}

std::optional<std::string_view> KSDisplayLayoutTransitionReasonForActivationSource(std::int64_t source) {
    const auto* entry = entryForSource(source);
    // Nothing can mean an unknown number or a source without a reason; KSActivationSourceName
    // tells the two apart.
    return entry ? entry->transitionReason : std::nullopt;
}
