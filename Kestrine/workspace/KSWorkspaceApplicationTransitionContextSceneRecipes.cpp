// What the scene host is handed for one application of a transition: the
// scene's identifier, its settings and client settings, and what travels with
// the change.
#include "base/KSShellServices.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "applications/KSApplication.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "applications/KSActivationSettings.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceTransitionLayoutDelegate.h"

#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSMutableSceneClientSettings.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKSSceneTransitionContext.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"

#include <vector>

namespace {

std::shared_ptr<WKSDisplay> displayOfContext(const KSWorkspaceTransitionContext& context) {
    if (auto display = context.display()) {
        return display;
    }
    return WKDisplayManager::sharedInstance()->mainDisplay();
}

} // namespace

std::string
KSWorkspaceApplicationTransitionContext::sceneIdentifierForApplication(const KSWorkspaceApplication& application) const {
    const auto& record = application.application();
    if (!record) {
        return {};
    }
    const auto display = displayOfContext(*this);
    if (display->isMainDisplay()) {
        return record->scenes().mainSceneID();
    }
    return record->scenes().mainSceneID() + " - " + WKSDisplay::nameForDisplayType(display->type());
}

std::shared_ptr<WKSMutableSceneSettings>
KSWorkspaceApplicationTransitionContext::sceneSettingsForApplication(const KSWorkspaceApplication& application) {
    const auto display = displayOfContext(*this);
    const auto scene = WKSceneManager::sharedInstance()->sceneWithIdentifier(sceneIdentifierForApplication(application));
    auto settings = scene ? scene->settings()->mutableCopy() : std::make_shared<WKSMutableSceneSettings>();
    settings->setDisplayIdentity(display);
    settings->setLevel(1.0);
    settings->setBackgrounded(isBackground());
    const auto delegate = layoutDelegate();
    settings->setFrame(delegate ? delegate->transitionContextReferenceFrameForEntity(*this, application)
                                : display->referenceBounds());
    TKInterfaceOrientation orientation = interfaceOrientation();
    if (orientation == TKInterfaceOrientation::Unknown) {
        const auto target = delegate ? layoutState() : nullptr;
        orientation = target ? target->interfaceOrientation() : TKInterfaceOrientation::Portrait;
    }
    settings->setInterfaceOrientation(orientation);
    return settings;
}

std::shared_ptr<WKSSceneTransitionContext>
KSWorkspaceApplicationTransitionContext::sceneTransitionContextForApplication(
    const KSWorkspaceApplication& application) const {
    auto context = std::make_shared<WKSSceneTransitionContext>();
    std::vector<std::shared_ptr<WKSAction>> actions(application.actions().begin(), application.actions().end());
    // What the display adds to the activation (a breadcrumb back to where the user came from).
    const auto coordinator = KSShellServices::current().scenes().sceneManagerCoordinatorIfExists();
    if (const auto sceneManager = coordinator ? coordinator->sceneManagerForDisplay(displayOfContext(*this)) : nullptr) {
        auto entity = std::const_pointer_cast<KSWorkspaceApplication>(application.sharedFromThis<KSWorkspaceApplication>());
        auto self = std::const_pointer_cast<KSWorkspaceApplicationTransitionContext>(
            sharedFromThis<KSWorkspaceApplicationTransitionContext>());
        for (auto& action : sceneManager->additionalActionsForApplicationWithTransitionContext(entity, self)) {
            actions.push_back(std::move(action));
        }
    }
    context->setActions(std::move(actions));
    if (animationSettings()) {
        context->setAnimationSettings(animationSettings());
    }
    context->setTakeKeyboardFocus(application.boolForActivationSetting(kKSAppActivationSettingFromCommandTab));
    context->setWatchdogScaleFactor(watchdogScaleFactor());
    context->setUserLaunchEventTime(
        application.objectForActivationSetting(kKSAppActivationSettingUserLaunchEventTime).doubleValue(0));
    return context;
}

std::shared_ptr<const WKSSceneClientSettings>
KSWorkspaceApplicationTransitionContext::sceneClientSettingsForApplicationWithSceneSettings(
    const KSWorkspaceApplication& application, const WKSSceneSettings& settings) const {
    const auto& record = application.application();
    if (!record || !displayOfContext(*this)->isMainDisplay()) {
        return std::make_shared<WKSSceneClientSettings>();
    }
    return record->scenes().mainSceneInitialClientSettingsWithSettings(settings);
}
