#include "scenes/KSSceneLayoutWhitePointAdaptationController.h"

#include "animations/KSUIAnimationController.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSShellServices.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutElementIdentifiers.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "settings/KSAmbrelSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "workspace/KSFullScreenAlert.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSStatusBarWorkspaceProvider.h"
#include "workspace/KSViewControllerTransitionContext.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

bool isValidStyle(std::int64_t style) {
    return style >= 0 && style <= 4;
}

// The display's white point, which the status bar's ambrel controller keeps.
KSStatusBarWorkspaceProvider& whitePoint() {
    return *KSShellServices::current().workspace().mainWorkspace()->providers().statusBar;
}

const std::shared_ptr<KSAmbrelSettings>& ambrelSettings() {
    return KSShellServices::current().settings().prototypeController()->rootSettings()->ambrelSettings();
}

bool isTracing() {
    return KSLogCommon().isEnabled(LogLevel::Debug);
}

// The debug trace of one operation: its lines "KSWPA ..." between a begin and
// an end banner.
class Trace {
public:
    explicit Trace(const char* title) : _enabled(isTracing()) {
        if (_enabled) {
            KSLogCommon().debug("KSWPA =BEGIN============================================");
            KSLogCommon().debug("KSWPA %s", title);
        }
    }
    ~Trace() {
        if (_enabled) {
            KSLogCommon().debug("KSWPA =END==============================================");
        }
    }
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

private:
    const bool _enabled;
};

// A labelled line of the trace: the values line up whatever the depth (0 to 2).
void traceLine(int depth, const std::string& label, const std::string& value) {
    if (isTracing()) {
        const int gap = std::max(0, 33 - 2 * depth - static_cast<int>(label.size()));
        KSLogCommon().debug("KSWPA %s%s:%s%s", std::string(2 * depth + 1, ' '), label, std::string(gap, ' '),
                            value);
    }
}

void traceNumber(int depth, const std::string& label, double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    traceLine(depth, label, text);
}

void traceSettings(int depth, const std::shared_ptr<const SWAnimationSettings>& settings) {
    traceNumber(depth, "ANIMATION DURATION", settings ? settings->duration() : 0.0);
    traceNumber(depth, "ANIMATION DELAY", settings ? settings->delay() : 0.0);
}

std::string styleNames(const std::vector<std::int64_t>& styles) {
    static const char* const kNames[] = {"STANDARD", "READING", "PHOTO", "VIDEO", "GAME"};
    std::string names;
    for (const std::int64_t style : styles) {
        names += names.empty() ? "" : ", ";
        names += isValidStyle(style) ? kNames[style] : "NONE";
    }
    return names;
}

std::string
bundleIdentifiers(const std::optional<std::vector<std::shared_ptr<KSApplication>>>& applications) {
    std::string identifiers;
    for (const auto& application : applications.value_or(std::vector<std::shared_ptr<KSApplication>>{})) {
        identifiers += identifiers.empty() ? "" : ", ";
        identifiers += application->bundleIdentifier();
    }
    return identifiers;
}

std::string alertName(const std::shared_ptr<KSFullScreenAlert>& alert) {
    return alert ? alert->className() : "NONE";
}

std::optional<std::vector<std::shared_ptr<KSApplication>>>
applicationsOf(const std::vector<std::shared_ptr<KSWorkspaceApplication>>& entities) {
    std::vector<std::shared_ptr<KSApplication>> applications;
    for (const auto& entity : entities) {
        if (entity && entity->application()) {
            applications.push_back(entity->application());
        }
    }
    return applications;
}

std::shared_ptr<KSFullScreenAlert> alertOf(const std::shared_ptr<KSWorkspaceAlert>& entity) {
    return entity ? entity->alert() : nullptr;
}

// One style for the alert, else one per application (valid or not), else standard.
std::vector<std::int64_t>
stylesOf(const std::shared_ptr<KSFullScreenAlert>& alert,
         const std::optional<std::vector<std::shared_ptr<KSApplication>>>& applications) {
    if (alert) {
        return {alert->whitePointAdaptivityStyle()};
    }
    if (applications && !applications->empty()) {
        std::vector<std::int64_t> styles;
        for (const auto& application : *applications) {
            styles.push_back(application->whitePointAdaptivityStyle());
        }
        return styles;
    }
    return {0};
}

} // namespace

std::shared_ptr<KSSceneLayoutWhitePointAdaptationController>
KSSceneLayoutWhitePointAdaptationController::create() {
    KS_ASSERT_MAIN_THREAD();
    if (!whitePoint().supportsWhitePointAdaptation()) {
        return nullptr;
    }
    return std::make_shared<KSSceneLayoutWhitePointAdaptationController>();
}

std::shared_ptr<KSSceneLayoutWhitePointAdaptationController>
KSSceneServices::sceneLayoutWhitePointAdaptationController() {
    return _made(_sceneLayoutWhitePointAdaptationController,
                 &KSSceneLayoutWhitePointAdaptationController::create);
}

KSSceneLayoutWhitePointAdaptationController::KSSceneLayoutWhitePointAdaptationController()
    : _layoutViewController([] {
          const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
          return sceneManager ? sceneManager->layoutController() : nullptr;
      }()) {}

std::shared_ptr<const SWAnimationSettings>
KSSceneLayoutWhitePointAdaptationController::_defaultAnimationSettings() {
    return SWAnimationSettings::settingsWithDuration(
        ambrelSettings()->whitePointAdaptationUpdateDefaultDuration());
}

bool KSSceneLayoutWhitePointAdaptationController::_isInteractiveUpdateEnabled() {
    return ambrelSettings()->whitePointAdaptationInteractiveUpdateEnabled();
}

void KSSceneLayoutWhitePointAdaptationController::updateWhitePointAdaptationStrength() {
    KS_ASSERT_MAIN_THREAD();
    const Trace trace("UPDATE WHITE POINT ADAPTATION STRENGTH WITH DEFAULT DURATION");
    _updateWhitePointAdaptationStrengthWithAnimationSettings(_defaultAnimationSettings());
}

void KSSceneLayoutWhitePointAdaptationController::updateWhitePointAdaptationStrengthWithAnimationSettings(
    const std::shared_ptr<const SWAnimationSettings>& settings) {
    KS_ASSERT_MAIN_THREAD();
    const Trace trace("UPDATE WHITE POINT ADAPTATION STRENGTH WITH ANIMATION SETTINGS");
    _updateWhitePointAdaptationStrengthWithAnimationSettings(settings ? settings
                                                                      : _defaultAnimationSettings());
}

void KSSceneLayoutWhitePointAdaptationController::_updateWhitePointAdaptationStrengthWithAnimationSettings(
    const std::shared_ptr<const SWAnimationSettings>& settings) {
    std::vector<std::int64_t> styles{0};
    if (KSWorkspaceAlertCount() != 0) {
        const std::int64_t style = _whitePointAdaptivityStyleForActiveAlert();
        traceLine(0, "ACTIVE ALERT", alertName(KSWorkspaceActiveAlert()));
        if (isValidStyle(style)) {
            styles = {style};
        }
    } else if (const auto layoutStyles = _whitePointAdaptivityStylesForLayoutState();
               layoutStyles && !layoutStyles->empty()) {
        styles = *layoutStyles;
    }
    traceLine(0, "SET WHITE POINT ADAPTIVITY STYLE", styleNames(styles));
    traceSettings(0, settings);
    whitePoint().setWhitePointAdaptivityStyles(styles, settings);
}

std::optional<std::vector<std::int64_t>>
KSSceneLayoutWhitePointAdaptationController::_whitePointAdaptivityStylesForLayoutState() const {
    const auto& layoutState = _layoutViewController ? _layoutViewController->layoutState() : nullptr;
    auto identifierOf = [&](KSLayoutRole role) -> std::optional<std::string> {
        const auto element = layoutState ? layoutState->elementWithRole(role) : nullptr;
        return element ? element->identifier() : std::nullopt;
    };
    KSLayoutRole primaryRole = KSLayoutRole::Primary;
    KSLayoutRole sideRole = KSLayoutRole::Side;
    if (identifierOf(KSLayoutRole::Primary) == KSPrimarySwitcherLayoutIdentifier) {
        primaryRole = KSLayoutRole::ExternalInactivePrimary;
        sideRole = KSLayoutRole::ExternalInactiveSide;
    } else if (identifierOf(KSLayoutRole::Side) == KSSideSwitcherLayoutIdentifier) {
        sideRole = KSLayoutRole::ExternalInactiveSide;
    }
    const auto primary = layoutState ? layoutState->elementWithRole(primaryRole) : nullptr;
    const auto side = layoutState ? layoutState->elementWithRole(sideRole) : nullptr;
    std::vector<std::int64_t> styles;
    for (const std::int64_t style : {_whitePointAdaptivityStyleForLayoutElement(primary),
                                     _whitePointAdaptivityStyleForLayoutElement(side)}) {
        if (isValidStyle(style)) {
            styles.push_back(style);
        }
    }
    traceLine(1, "PRIMARY LAYOUT ELEMENT",
              primary && primary->identifier() ? *primary->identifier() : "NONE");
    traceLine(1, "SIDE LAYOUT ELEMENT", side && side->identifier() ? *side->identifier() : "NONE");
    if (styles.empty()) {
        return std::nullopt;
    }
    return styles;
}

std::int64_t KSSceneLayoutWhitePointAdaptationController::_whitePointAdaptivityStyleForActiveAlert() {
    const auto alert = KSWorkspaceActiveAlert();
    return alert ? alert->whitePointAdaptivityStyle() : -1;
}

std::int64_t KSSceneLayoutWhitePointAdaptationController::_whitePointAdaptivityStyleForLayoutElement(
    const std::shared_ptr<KSLayoutElement>& element) {
    const auto application = _applicationForLayoutElement(element);
    return application ? application->whitePointAdaptivityStyle() : -1;
}

std::shared_ptr<KSApplication> KSSceneLayoutWhitePointAdaptationController::_applicationForLayoutElement(
    const std::shared_ptr<KSLayoutElement>& element) {
    const auto controller = KSShellServices::current().applications().applicationControllerIfExists();
    if (!element || !element->identifier() || !controller) {
        return nullptr;
    }
    return controller->applicationWithBundleIdentifier(*element->identifier());
}

void KSSceneLayoutWhitePointAdaptationController::
    updateWhitePointAdaptationStrengthWithWorkspaceTransitionRequestAnimationTransitionContext(
        const std::shared_ptr<KSWorkspaceTransitionRequest>& request,
        const std::shared_ptr<KSViewControllerTransitionContext>& context) {
    KS_ASSERT_MAIN_THREAD();
    const Trace trace("UPDATE WHITE POINT ADAPTATION STRENGTH FOR APPLICATION TRANSITION");
    if (!context) {
        return;
    }
    const bool interactive = context->isInteractive();
    const bool cancelled = context->isCancelled();
    double from = 0;
    double to = 1;
    if (interactive) {
        from = to = context->percentComplete();
    } else if (cancelled) {
        from = 1;
        to = 0;
    }
    const auto& factory = context->transitionAnimationFactory();
    _updateWhitePointAdaptationStrengthWithWorkspaceTransitionRequestFromPercentageToPercentageAnimationSettingsCancelledInteractive(
        request, from, to, factory ? factory->settings() : nullptr, cancelled, interactive);
}

void KSSceneLayoutWhitePointAdaptationController::
    updateWhitePointAdaptationStrengthWithWorkspaceTransitionRequestFromPercentageToPercentageAnimationSettingsInteractive(
        const std::shared_ptr<KSWorkspaceTransitionRequest>& request, double fromPercentage,
        double toPercentage, const std::shared_ptr<const SWAnimationSettings>& settings, bool interactive) {
    KS_ASSERT_MAIN_THREAD();
    const Trace trace("UPDATE WHITE POINT ADAPTATION STRENGTH FOR APPLICATION TRANSITION");
    _updateWhitePointAdaptationStrengthWithWorkspaceTransitionRequestFromPercentageToPercentageAnimationSettingsCancelledInteractive(
        request, fromPercentage, toPercentage, settings, false, interactive);
}

void KSSceneLayoutWhitePointAdaptationController::
    _updateWhitePointAdaptationStrengthWithWorkspaceTransitionRequestFromPercentageToPercentageAnimationSettingsCancelledInteractive(
        const std::shared_ptr<KSWorkspaceTransitionRequest>& request, double fromPercentage,
        double toPercentage, const std::shared_ptr<const SWAnimationSettings>& settings, bool cancelled,
        bool interactive) {
    if (!request) {
        return;
    }
    std::optional<ApplicationSet> fromApplications;
    std::optional<ApplicationSet> toApplications;
    if (const auto& applicationContext = request->applicationContext()) {
        fromApplications = applicationsOf(applicationContext->previousApplications());
        toApplications = applicationsOf(applicationContext->applications());
    }
    std::shared_ptr<KSFullScreenAlert> fromAlert;
    std::shared_ptr<KSFullScreenAlert> toAlert;
    if (const auto& alertContext = request->alertContext()) {
        fromAlert = alertOf(alertContext->alertToDeactivate());
        toAlert = alertOf(alertContext->alertToActivate());
    }
    // A cancelled animation runs back: what it brought is what it leaves.
    if (cancelled && !interactive) {
        std::swap(fromApplications, toApplications);
        std::swap(fromAlert, toAlert);
    }
    _updateWhitePointAdaptationStrengthWithFromApplicationsToApplicationsFromAlertToAlertFromPercentageToPercentageAnimationSettingsInteractive(
        fromApplications, toApplications, fromAlert, toAlert, fromPercentage, toPercentage, settings,
        interactive);
}

void KSSceneLayoutWhitePointAdaptationController::
    _updateWhitePointAdaptationStrengthWithFromApplicationsToApplicationsFromAlertToAlertFromPercentageToPercentageAnimationSettingsInteractive(
        const std::optional<ApplicationSet>& fromApplications,
        const std::optional<ApplicationSet>& toApplications,
        const std::shared_ptr<KSFullScreenAlert>& fromAlert,
        const std::shared_ptr<KSFullScreenAlert>& toAlert, double fromPercentage, double toPercentage,
        const std::shared_ptr<const SWAnimationSettings>& settings, bool interactive) {
    if (interactive && !_isInteractiveUpdateEnabled()) {
        return;
    }
    const std::vector<std::int64_t> fromStyles = stylesOf(fromAlert, fromApplications);
    const std::vector<std::int64_t> toStyles = stylesOf(toAlert, toApplications);
    const Trace trace("TRANSITION WHITE POINT ADAPTIVITY STYLE");
    if (isTracing()) {
        traceLine(0, "TYPE", interactive ? "INTERACTIVE" : "STANDARD");
        traceLine(0, "FROM", "");
        traceLine(1, "FROM APPLICATIONS", bundleIdentifiers(fromApplications));
        traceLine(1, "FROM ALERT", alertName(fromAlert));
        traceLine(1, "WHITE POINT ADAPTIVITY STYLE", styleNames(fromStyles));
        traceNumber(1, "PERCENTAGE", fromPercentage);
        traceLine(0, "TO", "");
        traceLine(1, "TO APPLICATIONS", bundleIdentifiers(toApplications));
        traceLine(1, "TO ALERT", alertName(toAlert));
        traceLine(1, "WHITE POINT ADAPTIVITY STYLE", styleNames(toStyles));
        traceNumber(1, "PERCENTAGE", toPercentage);
        traceSettings(0, settings);
    }
    whitePoint().transitionWhitePointAdaptivityStyles(fromStyles, toStyles, fromPercentage, toPercentage, settings);
}

void KSSceneLayoutWhitePointAdaptationFollowAnimation(
    const std::shared_ptr<KSUIAnimationController>& animation,
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    const auto& coordinator = animation ? animation->transitionCoordinator() : nullptr;
    if (!coordinator || !KSShellServices::current().scenes().sceneLayoutWhitePointAdaptationController()) {
        return;
    }
    const std::weak_ptr<KSViewControllerTransitionContext> weakCoordinator = coordinator;
    coordinator->animateAlongsideTransitionCompletion(
        [weakCoordinator, request](const TKViewControllerTransitionCoordinator&) {
            const auto whitePoint = KSShellServices::current().scenes().sceneLayoutWhitePointAdaptationController();
            if (const auto context = weakCoordinator.lock(); context && whitePoint) {
                whitePoint
                    ->updateWhitePointAdaptationStrengthWithWorkspaceTransitionRequestAnimationTransitionContext(
                        request, context);
            }
        },
        nullptr);
}
