/*
 * Turns host styles into bit sets of modes, answers questions about such sets, and gives modes,
 * presentation sources and dismissal reasons their text. Most results depend on the argument
 * alone; the set for style 8 also depends on the lock state and the scene policy at the moment of
 * the call, so a caller that stores it keeps that moment's answer. The set descriptions are built
 * on the mode enumeration, which fixes the order of the names.
 */
#include "search/KSSearchEtceteraModes.h"

#include "assistant/KSPolicyAggregator.h"
#include "base/KSShellServices.h"
#include "lock/KSLockScreenManager.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"

#include <array>
#include <utility>

namespace {

// Scans the table in order and gives nullopt for a value without a row, so callers must be ready
// for no name.
template <std::size_t N>
std::optional<std::string> nameIn(const std::array<std::pair<std::int64_t, const char*>, N>& names, std::int64_t value) {
    for (const auto& [key, name] : names) {
        if (key == value) {
            return std::string(name);
        }
    }
    return std::nullopt;
}

} // namespace

bool KSSearchEtceteraNotificationCenterShowsToday() {
    // Under lock the main display's policy must allow the lock-screen today view.
    // Neither the cover pages nor the home screen show a today view of their own
    // here, so no other today view competes with the centre's.
    const auto lockManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    // A lock manager that does not exist yet is treated like an unlocked device.
    if (!lockManager || !lockManager->isUILocked()) {
        return true;
    }
    const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    const auto policyAggregator = sceneManager ? sceneManager->policyAggregator() : nullptr;
    // Under lock the answer is no unless a policy aggregator is there to allow it: a missing scene
    // manager or aggregator hides today.
    return policyAggregator && policyAggregator->allowsCapability(KSPolicyAggregatorCapability::LockScreenTodayView);
}

KSSearchEtceteraViewControllerModes KSSearchEtceteraSupportedModesForStyle(KSSearchEtceteraStyle style) {
    switch (style) {
    case KSSearchEtceteraStyleNone:
        return KSSearchEtceteraViewControllerModeNone;
    case KSSearchEtceteraStylePullDownSearch:
    case KSSearchEtceteraStyleSearchOnly:
        return KSSearchEtceteraViewControllerModeSearch;
    case KSSearchEtceteraStyleNotificationCenter:
        // The parentheses around the conditional are needed, since | binds tighter than ?: and the
        // whole union would become the condition. The result is 5 without today and 7 with it.
        return KSSearchEtceteraViewControllerModeSearch | KSSearchEtceteraViewControllerModeNotifications |
               (KSSearchEtceteraNotificationCenterShowsToday() ? KSSearchEtceteraViewControllerModeToday : 0);
    // Takes styles 1 and 257 and any value not listed. The switch compares whole values, so 257 is
    // a style of its own and not a combination of flags.
    default:
        return KSSearchEtceteraViewControllerModeSearch | KSSearchEtceteraViewControllerModeToday;
    }
}

bool KSSearchEtceteraModesIncludeSearch(KSSearchEtceteraViewControllerModes modes) {
    // 5 passes; 6 fails for want of the search bit; 9 has that bit but lies above 7 and fails too.
    return modes >= 1 && modes <= KSSearchEtceteraViewControllerModesAll && (modes & 1) != 0;
}

bool KSSearchEtceteraIsSingleMode(KSSearchEtceteraViewControllerModes value) {
    // Equality, not a bit test: 0 and unions such as 3 are refused.
    return value == KSSearchEtceteraViewControllerModeSearch || value == KSSearchEtceteraViewControllerModeToday ||
           value == KSSearchEtceteraViewControllerModeNotifications;
}

bool KSSearchEtceteraStyleAllowsPullDownSearch(KSSearchEtceteraStyle style) {
    return style != KSSearchEtceteraStyleNotificationCenter;
}

bool KSSearchEtceteraModesUnderlapNavigationBar(KSSearchEtceteraViewControllerModes modes) {
    // True for 3, false for 7, where notifications are present, and for 1, where today is missing.
    return (modes & KSSearchEtceteraViewControllerModeToday) != 0 &&
           (modes & KSSearchEtceteraViewControllerModeNotifications) == 0;
}

void KSSearchEtceteraEnumerateModes(const std::function<void(KSSearchEtceteraViewControllerModes mode)>& block) {
    for (const auto mode : {KSSearchEtceteraViewControllerModeSearch, KSSearchEtceteraViewControllerModeToday,
                            KSSearchEtceteraViewControllerModeNotifications}) {
        block(mode);
    }
}

std::optional<std::string> KSSearchEtceteraModeDescription(KSSearchEtceteraViewControllerModes mode) {
    // Only single modes have rows. A union such as 3 gives nullopt, so describe sets with
    // KSSearchEtceteraModesDescription().
    static constexpr std::array<std::pair<std::int64_t, const char*>, 3> names{
        {{1, "search"}, {2, "today"}, {4, "notifications"}}};
    return nameIn(names, static_cast<std::int64_t>(mode));
}

std::string KSSearchEtceteraModesDescription(KSSearchEtceteraViewControllerModes modes) {
    std::string description;
    KSSearchEtceteraEnumerateModes([&](KSSearchEtceteraViewControllerModes mode) {
        if ((modes & mode) == 0) {
            return;
        }
        if (!description.empty()) {
            description += ", ";
        }
        // The optional holds a value because 1, 2 and 4 all have rows; a mode added to the
        // enumeration needs a row as well. A set of 6 gives "today, notifications", and 8 matches
        // no mode and ends as "unknown".
        description += *KSSearchEtceteraModeDescription(mode);
    });
    return description.empty() ? "unknown" : description;
}

std::optional<std::string> KSSearchEtceteraPresentationSourceDescription(KSSearchPresentationSource source) {
    switch (source) {
    case KSSearchPresentationSource::PullDownFromHomeScreen:
        return "pull down from home screen";
    case KSSearchPresentationSource::TodayView:
        return "today view";
    case KSSearchPresentationSource::PartialPullDown:
        return "partial pull down";
    case KSSearchPresentationSource::Breadcrumb:
        return "bread crumb";
    // These sources have no text. Naming them instead of using a default lets the compiler warn
    // when a new enumerator is not handled.
    case KSSearchPresentationSource::Unset:
    case KSSearchPresentationSource::Initial:
    case KSSearchPresentationSource::NotificationCenter:
        break;
    }
    return std::nullopt;
}

std::optional<std::string> KSSearchEtceteraDismissalReasonDescription(KSSearchDismissalReason reason) {
    // The keys have a gap: 4 has no row and gives nullopt, as do 0 and the unset value -1.
    static constexpr std::array<std::pair<std::int64_t, const char*>, 7> names{{{1, "cancel button"},
                                                                                {2, "tap in empty area"},
                                                                                {3, "swipe up"},
                                                                                {5, "swipe back"},
                                                                                {6, "home button"},
                                                                                {7, "lock button"},
                                                                                {8, "device slept"}}};
    return nameIn(names, reason);
}
