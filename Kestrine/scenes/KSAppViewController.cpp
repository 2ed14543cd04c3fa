#include "scenes/KSAppViewController.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "base/KSLog.h"
#include "scenes/KSOrientationTransformWrapperView.h"
#include "workspace/KSActivationSource.h"
#include "workspace/KSApplicationSceneUpdateTransaction.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKDrawingFence.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKViewControllerTransitioning.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKSSceneTransitionContext.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneMonitor.h"

#include <algorithm>

#include <utility>

namespace {

// The app view asks for the live scene under the controller's identifier,
// below every other owner, so the display's own layout keeps the live scene
// while both show the application. The view asks only while it is made.
class OutsideLayoutRequester final : public KSAppViewHostRequester {
public:
    explicit OutsideLayoutRequester(const std::string& identifier) : _identifier(identifier) {}
    std::string appViewRequesterIdentifier(const KSAppView&) const override { return _identifier; }
    std::int64_t appViewRequesterPriority(const KSAppView&) const override { return 1; }

private:
    const std::string& _identifier;
};

} // namespace

std::string_view KSAppViewControllerModeDescription(KSAppViewControllerMode mode) {
    switch (mode) {
    case KSAppViewControllerMode::None:
        return "None";
    case KSAppViewControllerMode::Static:
        return "Static";
    case KSAppViewControllerMode::Live:
        return "Live";
    }
    return "(unknown)";
}

std::shared_ptr<KSWorkspaceApplication>
KSAppViewController::checkedApplicationEntity(const std::shared_ptr<KSWorkspaceEntity>& entity) {
    if (!entity) {
        RaiseInternalInconsistency("Invalid condition not satisfying: app != nil");
    }
    auto application = std::dynamic_pointer_cast<KSWorkspaceApplication>(entity);
    if (!application) {
        RaiseInternalInconsistency("Invalid condition not satisfying: [app isKindOfClass: KSWorkspaceApplicationClass]");
    }
    return application;
}

KSAppViewController::KSAppViewController(std::string identifier, const std::shared_ptr<KSWorkspaceEntity>& entity)
    : _identifier(std::move(identifier)) {
    const auto application = checkedApplicationEntity(entity);
    _application = application->application();
    _bundleIdentifier = application->bundleIdentifier().value_or("");
    _actionsToDeliver = application->actions();
}

KSAppViewController::~KSAppViewController() {
    if (!_invalidated) {
        // The application would stay in the foreground with nothing showing it.
        KSLogCommon().error("AppViewController must be explicitly invalidated before it can deallocate.");
        _deactivateHostedApp();
    }
    _dropAppView();
}

void KSAppViewController::setActionsToDeliver(Actions actions) {
    if (_invalidated || actions == _actionsToDeliver) {
        return;
    }
    _actionsToDeliver = std::move(actions);
    if (_currentMode == KSAppViewControllerMode::Live && !_actionsToDeliver.empty()) {
        _sendActions(std::exchange(_actionsToDeliver, {}));
    }
}

void KSAppViewController::setAutomatesLifecycle(bool automates) {
    if (_automatesLifecycle == automates) {
        return;
    }
    _automatesLifecycle = automates;
    if (automates) {
        _updateForAppearance(appearState() != TKViewControllerAppearState::Disappeared);
    } else {
        _applyMode(_requestedMode);
    }
}

void KSAppViewController::setRequestedMode(KSAppViewControllerMode mode) {
    if (_invalidated) {
        return;
    }
    _requestedMode = mode;
    if (!_automatesLifecycle) {
        _applyMode(mode);
    }
}

void KSAppViewController::hostedAppWillRotateToInterfaceOrientation(TKInterfaceOrientation orientation) {
    if (_orientationWrapperView) {
        _orientationWrapperView->setContentOrientation(orientation);
        _orientationWrapperView->setContainerOrientation(TKInterfaceOrientation::Portrait);
    }
}

void KSAppViewController::invalidate() {
    if (_invalidated) {
        return;
    }
    _applyMode(KSAppViewControllerMode::None);
    _requestedMode = KSAppViewControllerMode::None;
    _invalidated = true;
    _delegate.reset();
    _actionsToDeliver.clear();
}

void KSAppViewController::viewDidLoad() {
    const auto container = view();
    _orientationWrapperView = std::make_shared<KSOrientationTransformWrapperView>(container->bounds());
    _orientationWrapperView->setBackgroundColor(TKColor::blackColor());
    _orientationWrapperView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth |
                                                 TKViewAutoresizingFlexibleHeight);
    container->addSubview(_orientationWrapperView);
    TKViewController::viewDidLoad();
}

void KSAppViewController::viewWillTransitionToSizeWithTransitionCoordinator(
    const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) {
    TKViewController::viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
    const auto scene = _sceneMonitor ? _sceneMonitor->scene() : nullptr;
    const auto window = isViewLoaded() ? view()->window() : nullptr;
    if (!scene || !window || (scene->settings() && scene->settings()->deviceOrientationEventsEnabled())) {
        return;
    }
    const TKInterfaceOrientation orientation = window->interfaceOrientation();
    const double duration = coordinator ? coordinator->transitionDuration() : 0;
    scene->updateSettingsWithTransitionBlock([orientation, duration](WKSMutableSceneSettings& settings) {
        settings.setInterfaceOrientation(orientation);
        auto context = std::make_shared<WKSSceneTransitionContext>();
        context->setAnimationSettings(SWAnimationSettings::settingsWithDuration(duration));
        context->setAnimationFence(TKDrawingFence::synchronizedDrawingFence());
        return context;
    });
}

void KSAppViewController::viewWillAppear(bool animated) {
    TKViewController::viewWillAppear(animated);
    _updateForAppearance(true);
}

void KSAppViewController::viewDidAppear(bool animated) {
    TKViewController::viewDidAppear(animated);
    _updateForAppearance(true);
}

void KSAppViewController::viewWillDisappear(bool animated) {
    TKViewController::viewWillDisappear(animated);
    _updateForAppearance(true);
}

void KSAppViewController::viewDidDisappear(bool animated) {
    TKViewController::viewDidDisappear(animated);
    _updateForAppearance(false);
}

void KSAppViewController::willMoveToParentViewController(const std::shared_ptr<TKViewController>& parent) {
    TKViewController::willMoveToParentViewController(parent);
    if (!parent && _automatesLifecycle) {
        _applyMode(KSAppViewControllerMode::None);
    }
}

void KSAppViewController::sceneMonitorSceneWasDestroyed(const std::shared_ptr<WKSceneMonitor>& monitor,
                                                        const std::shared_ptr<WKScene>&) {
    if (monitor == _sceneMonitor && _currentMode == KSAppViewControllerMode::Live) {
        _reallyActivateApp();
    }
}

void KSAppViewController::sceneMonitorSceneSettingsDidChangeWithDiffPreviousSettings(
    const std::shared_ptr<WKSceneMonitor>& monitor, const std::shared_ptr<const WKSSceneSettingsDiff>&,
    const std::shared_ptr<const WKSSceneSettings>&) {
    const auto scene = monitor == _sceneMonitor && _currentMode == KSAppViewControllerMode::Live
                           ? _sceneMonitor->scene()
                           : nullptr;
    const auto& settings = scene ? scene->settings() : nullptr;
    if (!settings) {
        return;
    }
    if (settings->isBackgrounded()) {
        const auto window = isViewLoaded() ? view()->window() : nullptr;
        KSLogCommon().error("Something changed the app's (%@) foreground status out from underneath us (current "
                            "mode: %@, window: %@).",
                            _bundleIdentifier, KSAppViewControllerModeDescription(_currentMode),
                            window ? window->description() : std::string("(null)"));
    }
    if (_ignoresOcclusions && !settings->ignoreOcclusionReasons().contains(_identifier)) {
        KSLogCommon().error("Invalid condition not satisfying: %@",
                            "[[sceneSettings ignoreOcclusionReasons] containsObject:_identifier]");
    }
}

void KSAppViewController::_updateForAppearance(bool visible) {
    // Live from the start of the appearance until the view has gone.
    if (_automatesLifecycle) {
        _applyMode(visible ? KSAppViewControllerMode::Live : KSAppViewControllerMode::None);
    }
}

void KSAppViewController::_applyMode(KSAppViewControllerMode mode) {
    const KSAppViewControllerMode from = _currentMode;
    if (_invalidated || from == mode) {
        return;
    }
    const auto delegate = this->delegate();
    _currentMode = mode;
    switch (mode) {
    case KSAppViewControllerMode::None:
        _deactivateHostedApp();
        _dropAppView();
        _resetOrientationWrapperView();
        break;
    case KSAppViewControllerMode::Static:
        _makeAppViewIfNeeded();
        _deactivateHostedApp();
        break;
    case KSAppViewControllerMode::Live:
        _activateApp();
        break;
    }
    if (delegate) {
        delegate->appViewControllerDidTransitionFromModeToMode(*this, from, mode);
    }
}

void KSAppViewController::_makeAppViewIfNeeded() {
    KS_ASSERT(!_invalidated, "Cannot create an app view on an invalidated appViewController");
    if (_appView) {
        return;
    }
    const auto display = WKDisplayManager::sharedInstance()->mainDisplay();
    const OutsideLayoutRequester requester(_identifier);
    view();
    _appView = KSAppView::make(_application, TKScreen::mainScreen()->bounds().size, TKInterfaceOrientation::Portrait,
                               display, &requester);
    _appView->setDisplayModeOptionsWithAnimationFactoryCompletion(KSAppViewDisplayMode::StaticContent,
                                                                  _options, nullptr, nullptr);
    _appView->setFrame(_orientationWrapperView->bounds());
    _appView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    _orientationWrapperView->addContentView(_appView);
}

void KSAppViewController::_dropAppView() {
    if (!_appView) {
        return;
    }
    _appView->removeFromSuperview();
    _appView->invalidate();
    _appView = nullptr;
}

void KSAppViewController::_resetOrientationWrapperView() {
    if (_orientationWrapperView) {
        _orientationWrapperView->setContentOrientation(TKInterfaceOrientation::Portrait);
        _orientationWrapperView->setContainerOrientation(TKInterfaceOrientation::Portrait);
    }
}

void KSAppViewController::_activateApp() {
    if (_sceneMonitor || !_application || _bundleIdentifier.empty()) {
        return;
    }
    _sceneMonitor = std::make_shared<WKSceneMonitor>(_application->scenes().mainSceneID());
    _sceneMonitor->setDelegate(
        std::static_pointer_cast<WKSceneMonitorDelegate>(sharedFromThis<KSAppViewController>()));
    _reallyActivateApp();
}

void KSAppViewController::_reallyActivateApp() {
    KS_ASSERT(_sceneMonitor, "scene manager must exist");
    KS_ASSERT(!_invalidated, "Cannot activate an application on an invalidated appViewController");
    _resetOrientationWrapperView();
    auto entity = KSWorkspaceApplication::entityForApplicationActions(_application,
                                                                      std::exchange(_actionsToDeliver, {}));
    if (const auto delegate = this->delegate()) {
        delegate->appViewControllerWillActivateApplication(*this);
    }
    if (_ignoresOcclusions) {
        entity->setObjectForActivationSetting(Value(_identifier),
                                              kKSAppActivationSettingIgnoringOcclusionsReason);
    }
    auto request = KSMainWorkspaceTransitionRequest::withDisplay(WKDisplayManager::sharedInstance()->mainDisplay());
    request->setSource(KSActivationSource::LockScreen);
    request->modifyApplicationContext([&entity](KSWorkspaceApplicationTransitionContext& context) {
        context.setEntityForLayoutRole(entity, KSLayoutRole::Primary);
    });
    const auto update = std::make_shared<KSApplicationSceneUpdateTransaction>(entity, request);
    update->setWaitsForSceneCommits(false);
    update->setShouldSendActivationResult(true);
    std::weak_ptr<KSAppViewController> weakSelf = sharedFromThis<KSAppViewController>();
    std::weak_ptr<KSApplicationSceneUpdateTransaction> weakUpdate = update;
    update->setCompletionBlock([weakSelf, weakUpdate](bool) {
        const auto self = weakSelf.lock();
        const auto done = weakUpdate.lock();
        if (self && done) {
            std::erase(self->_activeTransitions, done);
        }
    });
    _activeTransitions.push_back(update);
    update->begin();
    _makeAppViewIfNeeded();
    _appView->setDisplayModeOptionsWithAnimationFactoryCompletion(
        KSAppViewDisplayMode::Automatic, _options, KSAppView::defaultDisplayModeAnimationFactory(), nullptr);
}

void KSAppViewController::_deactivateHostedApp() {
    if (!_sceneMonitor) {
        return;
    }
    for (const auto& update : std::exchange(_activeTransitions, {})) {
        update->interrupt();
    }
    _sceneMonitor->setDelegate({});
    if (const auto scene = _sceneMonitor->scene()) {
        scene->updateSettingsWithBlock([this](WKSMutableSceneSettings& settings) {
            settings.setBackgrounded(true);
            settings.removeIgnoreOcclusionReason(_identifier);
        });
    }
    if (const auto delegate = this->delegate()) {
        delegate->appViewControllerDidDeactivateApplication(*this);
    }
    if (_appView) {
        _appView->setDisplayModeOptionsWithAnimationFactoryCompletion(KSAppViewDisplayMode::StaticContent,
                                                                      _options, nullptr, nullptr);
    }
    std::exchange(_sceneMonitor, nullptr)->invalidate();
}

void KSAppViewController::_sendActions(Actions actions) {
    if (actions.empty()) {
        return;
    }
    KS_ASSERT(_currentMode == KSAppViewControllerMode::Live, "Current mode must be live.");
    KS_ASSERT(!_invalidated, "Cannot activate an application on an invalidated appViewController");
    const auto scene = _sceneMonitor ? _sceneMonitor->scene() : nullptr;
    if (scene) {
        scene->sendActions({actions.begin(), actions.end()});
    }
}
