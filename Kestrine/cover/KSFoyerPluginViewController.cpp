/*
 * Wraps one lock-screen plug-in as cover content. Its identifiers, style, transition and priority
 * are worked out from the plug-in at each call and not stored, so they follow its changes at once.
 * The plug-in's own view controller is isolated inside this one when the view loads. From
 * viewWillAppear to viewDidDisappear this object is the plug-in's delegate, and a reported change
 * rebuilds the appearance and behavior records. The plug-in must not be null, as nearly every
 * method uses it unchecked.
 */
#include "cover/KSFoyerPluginViewController.h"

#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerPresentation.h"
#include "cover/KSFoyerRegion.h"
#include "workspace/KSFoyerBehavior.h"
#include "workspace/KSFoyerEvent.h"

#include "legacylock/KSLockOverlayView.h"
#include "legacylock/KSLockScreenPluginManager.h"

#include "kestrineservices/KSSDisplayLayoutElement.h"
#include "kestrineui/KSMutableLockScreenPluginPresentation.h"
#include "kestrineui/KSLockScreenPluginAppearance.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewController.h"

#include <algorithm>

namespace {

// The order of these values matters, also against the 550 of KSFoyerPasscodeViewController: lost
// mode that restricts tapmark lies above it at 560, plain lost mode and other restricting plug-ins
// below it.
constexpr std::int64_t kPriorityLostModeRestrictingTapmark = 560;
constexpr std::int64_t kPriorityLostMode = 540;
constexpr std::int64_t kPriorityRestrictingTapmark = 530;
constexpr std::int64_t kPriorityExclusive = 3;
constexpr std::int64_t kPriorityDefault = 6;
// The lock wallpaper's variant.
constexpr std::int64_t kLockVariant = 0;

} // namespace

std::shared_ptr<KSFoyerPluginViewController>
KSFoyerPluginViewController::withLockScreenPlugin(const std::shared_ptr<KSLockScreenPlugin>& plugin) {
    // KSFoyerPluginPresenter relies on nullptr coming back for no plug-in, and the check keeps
    // null out of the constructor.
    if (!plugin) {
        return nullptr;
    }
    return std::make_shared<KSFoyerPluginViewController>(plugin);
}

KSFoyerPluginViewController::KSFoyerPluginViewController(std::shared_ptr<KSLockScreenPlugin> plugin)
    : _plugin(std::move(plugin)) {}

std::string KSFoyerPluginViewController::foyerIdentifier() const {
    // The name keeps the contents of different plug-ins apart: one called "Example" gives
    // "KSFoyerPluginViewController-Example".
    return "KSFoyerPluginViewController-" + _plugin->name();
}

std::string KSFoyerPluginViewController::appearanceIdentifier() const {
    return description() + _plugin->name();
}

std::optional<std::string> KSFoyerPluginViewController::displayLayoutElementIdentifier() const {
    if (_plugin->name() == kNavigationPluginName) {
        return std::string(KSSDisplayLayoutElementLockScreenNavigationIdentifier);
    }
    return std::nullopt;
}

std::int64_t KSFoyerPluginViewController::presentationStyle() const {
    const auto& appearance = _plugin->appearance();
    // A plug-in without an appearance, or with any style but modal, goes into the main page; the
    // style for no presentation is never returned here.
    return appearance && appearance->presentationStyle() == kPluginPresentationStyleModal ? kPresentationStyleModal
                                                                                         : kPresentationStyleMainPage;
}

KSLockScreenPluginViewController* KSFoyerPluginViewController::_pluginViewControllerInterface() const {
    // Gives nullptr both when the plug-in has no view controller and when that controller lacks
    // this interface. The pointer owns nothing, so callers use it at once and do not keep it.
    return dynamic_cast<KSLockScreenPluginViewController*>(_plugin->viewController().get());
}

std::int64_t KSFoyerPluginViewController::presentationTransition() const {
    const auto* animating = _pluginViewControllerInterface();
    return animating && animating->pluginAnimatesAppearanceTransition(true) ? 1 : 0;
}

std::int64_t KSFoyerPluginViewController::presentationPriority() const {
    const bool restrictsTapmark = _plugin->isCapabilityRestricted(KSFoyerCapabilityTapmark);
    // The lost-mode name is tested first, otherwise a lost-mode plug-in restricting tapmark would
    // get 530 and not 560. The notification behavior counts only when neither test applies:
    // exclusive gives 3, anything else or no appearance 6.
    if (_plugin->name() == KSLockScreenPluginManager::kLostModePluginName) {
        return restrictsTapmark ? kPriorityLostModeRestrictingTapmark : kPriorityLostMode;
    }
    if (restrictsTapmark) {
        return kPriorityRestrictingTapmark;
    }
    const auto& appearance = _plugin->appearance();
    return appearance && appearance->notificationBehavior() == kPluginNotificationBehaviorExclusive ? kPriorityExclusive
                                                                                                   : kPriorityDefault;
}

void KSFoyerPluginViewController::pluginAppearanceDidChange(const std::shared_ptr<KSLockScreenPlugin>&) {
    rebuildAppearance();
    // The behavior is rebuilt as well because its scrolling strategy depends on the plug-in's
    // presentation style.
    rebuildBehavior();
}

void KSFoyerPluginViewController::aggregateAppearance(KSFoyerAppearance& appearance) {
    KSFoyerViewControllerBase::aggregateAppearance(appearance);
    appearance.unionAppearance(_plugin->foyerAppearance().get());
}

void KSFoyerPluginViewController::aggregateBehavior(KSFoyerBehavior& behavior) {
    KSFoyerViewControllerBase::aggregateBehavior(behavior);
    // The plug-in's behavior is merged before the setters below, so it cannot override the
    // scrolling strategy or the idle settings chosen there.
    behavior.unionBehavior(_plugin->foyerBehavior().get());
    const auto& appearance = _plugin->appearance();
    const bool modal = appearance && appearance->presentationStyle() == kPluginPresentationStyleModal;
    behavior.setScrollingStrategy(modal ? KSFoyerScrollingStrategy::Inherit : KSFoyerScrollingStrategy::Always);
    behavior.setIdleTimerDuration(KSFoyerIdleTimerDuration::UserAction);
    behavior.setIdleTimerMode(KSFoyerIdleTimerMode::Manual);
    behavior.setIdleWarnMode(KSFoyerIdleWarnMode::Disabled);
}

void KSFoyerPluginViewController::updateForPresentation(const std::shared_ptr<const KSFoyerPresentation>& presentation) {
    if (presentation) {
        const auto& regions = presentation->regions();
        const bool contentShown = std::any_of(regions.begin(), regions.end(), [](const auto& region) {
            return region && region->role() == KSFoyerRegionRole::Content;
        });
        // The view is made transparent but stays in place, and returns to full alpha with the
        // first presentation that has no Content region.
        view()->setAlpha(contentShown ? 0 : 1);
        if (const auto& controller = _plugin->controller()) {
            KSMutableLockScreenPluginPresentation pluginPresentation;
            pluginPresentation.setLegibilitySettings(KSLockScreenLegibilitySettingsForVariant(kLockVariant));
            pluginPresentation.setSuggestedContentInsets(
                presentation->suggestedInsetsForPreferredContentFrame(view()->bounds()));
            controller->updateForPresentation(pluginPresentation.copy());
        }
    }
    // The base is told even when there is no presentation, in which case the view and the plug-in
    // are left as they were.
    KSFoyerViewControllerBase::updateForPresentation(presentation);
}

void KSFoyerPluginViewController::performCustomTransitionToVisibleWithAnimationSettingsCompletion(
    bool visible, const std::shared_ptr<const SWAnimationSettings>& settings, Completion completion) {
    auto* animating = _pluginViewControllerInterface();
    if (!animating) {
        KSFoyerViewControllerBase::performCustomTransitionToVisibleWithAnimationSettingsCompletion(visible, settings,
                                                                                                  std::move(completion));
        return;
    }
    // The plug-in runs its own animation: the settings go unused on this path, and calling the
    // completion is left to it.
    animating->pluginAnimateAppearanceTransitionWithCompletion(visible, std::move(completion));
    synchronizeDrawingWithIsolatedContent();
}

bool KSFoyerPluginViewController::handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) {
    if (KSFoyerViewControllerBase::handleEvent(event) && event->isConsumable()) {
        return true;
    }
    // The plug-in comes before the legibility update below, so one that handles AppearanceChanged
    // itself does not get the update from here. A handled event that is not consumable still
    // answers false.
    if (_plugin->handleFoyerEvent(event)) {
        return event->isConsumable();
    }
    if (event->type() == KSFoyerEventType::AppearanceChanged) {
        _updateLegibility();
        return event->isConsumable();
    }
    return false;
}

void KSFoyerPluginViewController::_updateLegibility() {
    if (const auto& controller = _plugin->controller()) {
        const auto appearance = activeAppearance();
        // Without an active appearance the plug-in is given null settings, which replaces those of
        // an earlier appearance.
        controller->setLegibilitySettings(appearance ? appearance->legibilitySettings() : nullptr);
    }
}

void KSFoyerPluginViewController::viewDidLoad() {
    // A plug-in may come without a view controller; then there is nothing to isolate and the view
    // stays as the base made it.
    if (const auto viewController = _plugin->viewController()) {
        isolateViewController(viewController);
    }
    KSFoyerViewControllerBase::viewDidLoad();
}

void KSFoyerPluginViewController::viewWillAppear(bool animated) {
    KSFoyerViewControllerBase::viewWillAppear(animated);
    // Needs ownership by a shared pointer, which withLockScreenPlugin provides.
    _plugin->setDelegate(sharedFromThis<KSFoyerPluginViewController>());
    // Brings the legibility up to date now, without waiting for the next AppearanceChanged event.
    _updateLegibility();
}

void KSFoyerPluginViewController::viewDidDisappear(bool animated) {
    // Ends what viewWillAppear set up, so the plug-in no longer reports to content that has left
    // the screen.
    _plugin->setDelegate(nullptr);
    KSFoyerViewControllerBase::viewDidDisappear(animated);
}
