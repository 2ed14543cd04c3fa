#include "scenes/KSAppViewController.h"

#include "applications/KSApplication.h"
#include "applications/KSActivationSettings.h"
#include "workspace/KSActivationSource.h"
#include "workspace/KSApplicationSceneUpdateTransaction.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKDisplayManager.h"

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

KSAppViewController::~KSAppViewController() { _dropAppView(); }

void KSAppViewController::setActionsToDeliver(Actions actions) {
    if (_invalidated) {
        return;
    }
    _actionsToDeliver = std::move(actions);
    if (_currentMode == KSAppViewControllerMode::Live && !_actionsToDeliver.empty()) {
        _updateSceneForeground(true);
    }
}

void KSAppViewController::setAutomatesLifecycle(bool automates) {
    if (_automatesLifecycle == automates) {
        return;
    }
    _automatesLifecycle = automates;
    if (!automates) {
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
    if (_appView) {
        _appView->setOrientation(orientation);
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

void KSAppViewController::viewWillAppear(bool animated) {
    TKViewController::viewWillAppear(animated);
    if (_automatesLifecycle) {
        _applyMode(_requestedMode);
    }
}

void KSAppViewController::viewDidDisappear(bool animated) {
    TKViewController::viewDidDisappear(animated);
    if (_automatesLifecycle) {
        _applyMode(KSAppViewControllerMode::None);
    }
}

void KSAppViewController::viewWillLayoutSubviews() {
    TKViewController::viewWillLayoutSubviews();
    if (_appView) {
        _appView->setFrame(view()->bounds());
    }
}

void KSAppViewController::_applyMode(KSAppViewControllerMode mode) {
    const KSAppViewControllerMode from = _currentMode;
    if (_invalidated || from == mode) {
        return;
    }
    const auto delegate = this->delegate();
    switch (mode) {
    case KSAppViewControllerMode::None:
        if (from == KSAppViewControllerMode::Live) {
            _updateSceneForeground(false);
        }
        _dropAppView();
        break;
    case KSAppViewControllerMode::Static:
        _makeAppViewIfNeeded();
        if (from == KSAppViewControllerMode::Live) {
            _updateSceneForeground(false);
        }
        _appView->setDisplayModeOptionsWithAnimationFactoryCompletion(KSAppViewDisplayMode::StaticContent, _options,
                                                                      nullptr, nullptr);
        break;
    case KSAppViewControllerMode::Live:
        _makeAppViewIfNeeded();
        if (delegate) {
            delegate->appViewControllerWillActivateApplication(*this);
        }
        _updateSceneForeground(true);
        _appView->setDisplayModeOptionsWithAnimationFactoryCompletion(KSAppViewDisplayMode::Automatic, _options,
                                                                      nullptr, nullptr);
        break;
    }
    _currentMode = mode;
    if (delegate && from == KSAppViewControllerMode::Live) {
        delegate->appViewControllerDidDeactivateApplication(*this);
    }
    if (delegate) {
        delegate->appViewControllerDidTransitionFromModeToMode(*this, from, mode);
    }
}

void KSAppViewController::_makeAppViewIfNeeded() {
    if (_appView) {
        return;
    }
    const auto display = WKDisplayManager::sharedInstance()->mainDisplay();
    const OutsideLayoutRequester requester(_identifier);
    _appView = KSAppView::make(_application, TKScreen::mainScreen()->bounds().size, TKInterfaceOrientation::Portrait,
                               display, &requester);
    _appView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    const auto container = view();
    _appView->setFrame(container->bounds());
    container->addSubview(_appView);
}

void KSAppViewController::_dropAppView() {
    if (!_appView) {
        return;
    }
    _appView->invalidate();
    _appView->removeFromSuperview();
    _appView = nullptr;
}

void KSAppViewController::_updateSceneForeground(bool foreground) {
    if (!_application || _bundleIdentifier.empty()) {
        return;
    }
    auto entity = KSWorkspaceApplication::entityForApplicationActions(
        _application, foreground ? _actionsToDeliver : KSWorkspaceApplication::Actions{});
    if (foreground) {
        _actionsToDeliver.clear();
        if (_ignoresOcclusions) {
            entity->setObjectForActivationSetting(Value(_identifier), kKSAppActivationSettingIgnoringOcclusionsReason);
        }
    }
    auto request = KSMainWorkspaceTransitionRequest::withDisplay(WKDisplayManager::sharedInstance()->mainDisplay());
    request->setSource(KSActivationSource::LockScreen);
    request->modifyApplicationContext([&entity, foreground](KSWorkspaceApplicationTransitionContext& context) {
        context.setBackground(!foreground);
        context.setEntityForLayoutRole(entity, KSLayoutRole::Primary);
    });
    _sceneUpdate = std::make_shared<KSApplicationSceneUpdateTransaction>(entity, request);
    _sceneUpdate->begin();
}
