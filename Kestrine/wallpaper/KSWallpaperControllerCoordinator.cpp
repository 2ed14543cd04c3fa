/*
 * Keeps the home-screen style requests of applications, one table for each of two priorities, and
 * lets only those of the main display's primary application reach the wallpaper controller. A
 * request at another priority skips the tables and goes straight to the controller. Storing or
 * erasing an entry leads to one shared update, which reads the current layout, sends or withdraws
 * the primary application's state at both priorities, and renews the background colours of the
 * applications in the layout. A request from an application that is not primary stays in its table
 * until an update finds that application primary.
 */
#include "wallpaper/KSWallpaperControllerCoordinator.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSColorHelpers.h"
#include "base/KSShellServices.h"
#include "icons/KSModelsHost.h"
#include "wallpaper/KSWallpaperController.h"

#include "sillwork/SWUIAnimationFactory.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"

#include <fmt/format.h>

namespace {

constexpr std::int64_t kApplicationPriority = static_cast<std::int64_t>(KSWallpaperStylePriority::Application);
constexpr std::int64_t kApplicationAnimationPriority =
    static_cast<std::int64_t>(KSWallpaperStylePriority::ApplicationAnimation);
// The controller holds its reasons in a set, so a second begin under this name adds nothing and
// the first end releases it. Keep begin and end paired and do not nest them.
constexpr const char* kDelayReason = "KSWallpaperControllerCoordinator";

// Null when the identifier is absent or the application controller does not exist yet; looking up
// an application here does not create that controller.
std::shared_ptr<KSApplication> applicationWithBundleID(const std::optional<std::string>& bundleID) {
    const auto registry = KSShellServices::current().applications().applicationControllerIfExists();
    return registry && bundleID ? registry->applicationWithBundleIdentifier(*bundleID) : nullptr;
}

std::string describeStates(const char* name, const std::map<std::string, KSWallpaperStyleTransitionState>& states) {
    std::string text = fmt::format("\n\t{} = {{", name);
    for (const auto& [bundleID, state] : states) {
        text += fmt::format("\n\t\t{} = {};", bundleID, KSStringFromWallpaperStyleTransitionState(state));
    }
    return text + "\n\t}";
}

} // namespace

bool KSWallpaperControllerCoordinator::setHomescreenStyleForBundleIDPriorityAnimationFactory(
    KSWallpaperStyle style, const std::optional<std::string>& bundleID, std::int64_t priority,
    const std::shared_ptr<const SWUIAnimationFactory>& factory) {
    // Checked before the priority, so a request without an identifier is dropped even at a
    // priority that is not kept per application.
    if (!bundleID) {
        return false;
    }
    if (!_stateLookupForPriority(priority)) {
        return _controller.setWallpaperStyleForPriorityForVariantWithAnimationFactory(
            style, priority, KSWallpaperVariantHomeScreen, factory);
    }
    // A plain style is stored as a transition from the style to itself at 0. Both kinds of request
    // therefore share one entry per application and priority, and the later one replaces the
    // earlier.
    return setHomescreenStyleTransitionStateForBundleIDPriorityAnimationFactory(
        KSWallpaperStyleTransitionStateMake(style, style, 0), bundleID, priority, factory);
}

bool KSWallpaperControllerCoordinator::setHomescreenStyleTransitionStateForBundleIDPriorityAnimationFactory(
    const KSWallpaperStyleTransitionState& state, const std::optional<std::string>& bundleID, std::int64_t priority,
    const std::shared_ptr<const SWUIAnimationFactory>& factory) {
    if (!bundleID) {
        return false;
    }
    const auto states = _stateLookupForPriority(priority);
    if (!states) {
        return _controller.setWallpaperStyleTransitionStateForPriorityForVariantWithAnimationFactory(
            state, priority, KSWallpaperVariantHomeScreen, factory);
    }
    (*states)[*bundleID] = state;
    return _updateWallpaperAndBackgroundStatesForModifiedBundleIDAnimationFactory(*bundleID, factory);
}

bool KSWallpaperControllerCoordinator::removeHomescreenStyleForBundleIDPriorityAnimationFactory(
    const std::optional<std::string>& bundleID, std::int64_t priority,
    const std::shared_ptr<const SWUIAnimationFactory>& factory) {
    if (!bundleID) {
        return false;
    }
    const auto states = _stateLookupForPriority(priority);
    if (!states) {
        return _controller.removeWallpaperStyleForPriorityForVariantWithAnimationFactory(
            priority, KSWallpaperVariantHomeScreen, factory);
    }
    // Erasing an identifier that has no entry is harmless; the update still runs and sends the
    // primary application's states again.
    states->erase(*bundleID);
    return _updateWallpaperAndBackgroundStatesForModifiedBundleIDAnimationFactory(*bundleID, factory);
}

// Null means the priority is not kept per application, and callers take it as the sign to go to
// the controller. Otherwise the pointer leads to a member table, so writes through it change the
// coordinator itself.
KSWallpaperControllerCoordinator::StatesByBundleID*
KSWallpaperControllerCoordinator::_stateLookupForPriority(std::int64_t priority) {
    if (priority == kApplicationPriority) {
        return &_bundleIDToApplicationTransitionStates;
    }
    if (priority == kApplicationAnimationPriority) {
        return &_bundleIDToApplicationAnimationTransitionStates;
    }
    return nullptr;
}

std::shared_ptr<const TKColor>
KSWallpaperControllerCoordinator::_backgroundColorForApp(const std::optional<std::string>& bundleID) const {
    const auto application = applicationWithBundleID(bundleID);
    // An application that cannot be found counts as not translucent, so true is passed for it.
    return KSAppBackgroundColorForStyle(!(application && application->isTranslucent()));
}

void KSWallpaperControllerCoordinator::_setBackgroundColorForBundleIDWithAnimationFactory(
    const std::shared_ptr<const TKColor>& color, const std::optional<std::string>& bundleID,
    const std::shared_ptr<const SWUIAnimationFactory>& factory) {
    const auto application = applicationWithBundleID(bundleID);
    const auto scene = application ? application->scenes().mainScene() : nullptr;
    const auto hostManager = scene ? scene->hostManager() : nullptr;
    // The colour belongs to the scene's host manager; an application without a main scene has
    // nowhere to keep it and is passed over.
    if (!hostManager) {
        return;
    }
    SWUIAnimationFactory::animateWithFactoryActions(factory,
                                                    [&] { hostManager->setDefaultBackgroundColorWhileHosting(color); });
}

bool KSWallpaperControllerCoordinator::_updateWallpaperAndBackgroundStatesForModifiedBundleIDAnimationFactory(
    const std::string& bundleID, const std::shared_ptr<const SWUIAnimationFactory>& factory) {
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    const KSModelsHost::MainDisplayLayout layout = host ? host->mainDisplayLayout() : KSModelsHost::MainDisplayLayout{};
    const std::optional<std::string>& primaryIdentifier = layout.primaryIdentifier;

    // The two priorities are changed one after the other; under the delay they take effect
    // together, so no half-updated style shows between them.
    _controller.beginDelayingHomescreenStyleChangesForReason(kDelayReason);
    for (const std::int64_t priority : {kApplicationPriority, kApplicationAnimationPriority}) {
        const auto states = _stateLookupForPriority(priority);
        // Without a primary identifier the search counts as not found, and both priorities are
        // withdrawn from the controller.
        const auto found = primaryIdentifier ? states->find(*primaryIdentifier) : states->end();
        if (found != states->end()) {
            _controller.setWallpaperStyleTransitionStateForPriorityForVariantWithAnimationFactory(
                found->second, priority, KSWallpaperVariantHomeScreen, factory);
        } else {
            // Needed when the primary application changes: if "a" left a state here and "b" is now
            // primary without one, the state of "a" would otherwise stay in force.
            _controller.removeWallpaperStyleForPriorityForVariantWithAnimationFactory(
                priority, KSWallpaperVariantHomeScreen, factory);
        }
    }
    // Tells whether the modified application is in the layout, not whether the look changed. With
    // "a" primary and "b" beside it, a request for "b" sends the states of "a" again and answers
    // true; one for "c" is only stored and answers false.
    bool onScreen = false;
    for (const std::string& identifier : layout.identifiers) {
        _setBackgroundColorForBundleIDWithAnimationFactory(_backgroundColorForApp(identifier), identifier, factory);
        onScreen = onScreen || identifier == bundleID;
    }
    _controller.endDelayingHomescreenStyleChangesForReasonAnimationFactory(kDelayReason, factory);
    return onScreen;
}

std::string KSWallpaperControllerCoordinator::description() const {
    std::string text = fmt::format("<{}: {}", className(), static_cast<const void*>(this));
    if (_bundleIDToApplicationTransitionStates.empty() && _bundleIDToApplicationAnimationTransitionStates.empty()) {
        return text + ">";
    }
    text += "; {";
    if (!_bundleIDToApplicationTransitionStates.empty()) {
        text += describeStates("applicationStates", _bundleIDToApplicationTransitionStates);
    }
    if (!_bundleIDToApplicationAnimationTransitionStates.empty()) {
        text += describeStates("applicationAnimationStates", _bundleIDToApplicationAnimationTransitionStates);
    }
    return text + "\n}>";
}
