/*
 * Runs an application's layout element from configuration to reuse, and turns scene changes into
 * updates of the published display element and the side grabber. The first configuration fixes the
 * application, derives its scene identifier, starts a scene monitor and asks the layout controller
 * for an app view; later ones only refresh geometry and options until prepareForReuse clears that
 * state. Monitor callbacks hand their diffs to three inspectors, which exist only while a valid
 * scene is held and whose blocks call back into the update methods. Blocks capture the controller
 * weakly, so it must already be owned by a shared_ptr when it is configured.
 */
#include "scenes/KSAppContainerViewController.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "base/KSShellServices.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutRole.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceEntity.h"
#include "workspace/KSWorkspaceTransitionContext.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "kestrineservices/KSSDisplayLayoutElement.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "welkin/WKDisplayLayoutElement.h"
#include "welkin/WKDisplayLayoutTransition.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSDisplayTypeNumber.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKSSceneSettingsDiffInspector.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneMonitor.h"
#include "welkin/WKTKApplicationSceneClientSettingsDiffInspector.h"

#include <utility>

namespace {

void assertContainer(bool condition, const char* message) {
    if (!condition) {
        RaiseInternalInconsistency(message);
    }
}

} // namespace

// --- KSAppContainerView

void KSAppContainerView::setAppView(const std::shared_ptr<KSAppView>& appView) {
    // Runs even when appView is the current one, so the content view is put back in place in that
    // case too.
    setContentView(appView);
    // Without this return, setting the same view again would invalidate the view that stays in
    // use.
    if (appView == _appView) {
        return;
    }
    // The old view is invalidated only after the new one has become the content view. KSAppView
    // requires invalidate before its owner drops it, and the assignment below drops this
    // reference.
    if (_appView) {
        _appView->invalidate();
    }
    _appView = appView;
    setNeedsLayout();
}

KSAppViewDisplayMode KSAppContainerView::displayMode() const {
    return _appView ? _appView->displayMode() : KSAppViewDisplayMode::Placeholder;
}

void KSAppContainerView::setDisplayMode(KSAppViewDisplayMode mode) {
    // Without an app view the mode is not remembered: a view set later keeps its own mode. The
    // call used here passes options 0.
    if (_appView) {
        _appView->setDisplayModeWithAnimationFactoryCompletion(mode, KSAppView::defaultDisplayModeAnimationFactory(),
                                                               nullptr);
    }
}

// Fades the app view and not the container. The value is not stored, so an app view set afterwards
// does not receive it.
void KSAppContainerView::setLayoutElementViewAlpha(double alpha) {
    if (_appView) {
        _appView->setAlpha(alpha);
    }
}

void KSAppContainerView::prepareForReuse() {
    KSLayoutElementContainerView::prepareForReuse();
    // The member is emptied before invalidate runs, so code reached from that call already sees a
    // container without an app view.
    if (const auto appView = std::exchange(_appView, nullptr)) {
        appView->invalidate();
    }
}

Size KSAppContainerView::sizeThatFits(const Size&) const {
    return _appView ? _appView->frame().size : bounds().size;
}

std::shared_ptr<TKView> KSAppContainerView::snapshotView() const {
    return _appView ? _appView->liveSnapshotView() : nullptr;
}

// --- KSAppContainerViewController

KSAppContainerViewController::~KSAppContainerViewController() {
    // The last shared reference is gone here, so weakSelf.lock() in any block still registered
    // yields nullptr and the block does nothing. The registrations themselves still have to be
    // ended, which these steps do.
    _stopObservingLayoutTransitions();
    _invalidateSceneDerivedObjects();
    if (_monitor) {
        _monitor->setDelegate({});
        _monitor->invalidate();
    }
}

// Decides the container's class. appContainerView casts to KSAppContainerView, and configuring
// uses the result without a null check, so an override has to return that class or one derived
// from it.
std::shared_ptr<KSLayoutElementContainerView> KSAppContainerViewController::_newContainerView() const {
    return std::make_shared<KSAppContainerView>(Rect{});
}

std::shared_ptr<KSAppContainerView> KSAppContainerViewController::appContainerView() {
    return std::dynamic_pointer_cast<KSAppContainerView>(view());
}

std::shared_ptr<KSAppView> KSAppContainerViewController::appView() {
    // Checking isViewLoaded first keeps a mere query from asking view() for a view that has not
    // been loaded; the answer is then nullptr.
    const auto container = isViewLoaded() ? appContainerView() : nullptr;
    return container ? container->appView() : nullptr;
}

KSAppViewDisplayMode KSAppContainerViewController::displayMode() {
    const auto view = appView();
    return view ? view->displayMode() : KSAppViewDisplayMode::Placeholder;
}

void KSAppContainerViewController::setDisplayModeOptionsWithAnimationFactoryCompletion(
    KSAppViewDisplayMode displayMode, std::uint64_t options, const std::shared_ptr<SWUIAnimationFactory>& factory,
    std::function<void()> completion) {
    if (const auto view = appView()) {
        view->setDisplayModeOptionsWithAnimationFactoryCompletion(displayMode, options, factory, std::move(completion));
    } else if (completion) {
        completion();
    }
}

std::shared_ptr<TKView> KSAppContainerViewController::snapshotView() {
    const auto container = isViewLoaded() ? appContainerView() : nullptr;
    return container ? container->snapshotView() : nullptr;
}

void KSAppContainerViewController::configureWithEntityForElementLayoutState(
    const std::shared_ptr<KSWorkspaceEntity>& entity, const std::shared_ptr<KSLayoutElement>& element,
    const std::shared_ptr<KSLayoutState>& layoutState) {
    assertContainer(entity && entity->isApplicationEntity(),
                    "Invalid parameter not satisfying: [entity isApplicationEntity]");
    const auto workspaceApplication = entity->workspaceApplication();
    const auto& application = workspaceApplication->application();
    // A new record of the same application: start over with it.
    if (_application && application && application != _application &&
        application->bundleIdentifier() == _application->bundleIdentifier()) {
        // Clears _application, so the assertion below passes and the first-configuration branch
        // runs for the new record. It has to come before the base class is configured, because it
        // also runs the base class's prepareForReuse.
        prepareForReuse();
    }
    KSLayoutElementViewController::configureWithEntityForElementLayoutState(entity, element, layoutState);
    // Compares records by pointer. A new record with the same bundle identifier was handled above,
    // so what fails here is a configured controller given another application without
    // prepareForReuse in between.
    assertContainer(!_application || _application == application, "cannot be configured for a different application");

    // Used only in the first-configuration branch; a controller that already shows its application
    // keeps the app view's current mode.
    const auto firstMode = workspaceApplication->boolForActivationSetting(kKSAppActivationSettingAnimateWithoutPNG)
                               ? KSAppViewDisplayMode::LiveContent
                               : KSAppViewDisplayMode::Automatic;
    std::uint64_t options = workspaceApplication->boolForActivationSetting(kKSAppActivationSettingPreferSceneSnapshots)
                                ? KSAppViewDisplayModeOptionAnyStaticContent
                                : 0;
    const auto coordinator = KSShellServices::current().scenes().sceneManagerCoordinator();
    const auto sceneManager = coordinator->sceneManagerForDisplay(display());
    // Stays nullptr when the display has no scene manager. No app view is made then, but the
    // monitor, the published element and the transition observer are still set up.
    const auto layoutController = sceneManager ? sceneManager->layoutController() : nullptr;
    loadView();
    const auto container = appContainerView();

    if (_application) {
        // The reference frame is looked up by element identifier, so an element without one leaves
        // the app view's size, orientation and options as they were.
        if (const auto view = container->appView(); view && layoutController && element->identifier()) {
            const auto frame = layoutController->referenceFrameForIdentifierInLayoutState(*element->identifier(), layoutState);
            view->updateReferenceSizeAndOrientation(frame.size, layoutState->interfaceOrientation());
            // Options are added to those already set, never removed: a view with 0x80 configured
            // with 0x40 ends up with 0xC0. Passing the current displayMode keeps the mode
            // unchanged.
            view->setDisplayModeOptionsWithAnimationFactoryCompletion(view->displayMode(),
                                                                      view->displayModeOptions() | options, nullptr,
                                                                      nullptr);
        }
    } else {
        _application = application;
        // Derived from the application and this controller's display, so the monitor follows the
        // scene on that display only. The same identifier names the published element below.
        _sceneIdentifier = KSAppView::sceneIdentifierForApplicationOnDisplay(*application, display());
        _monitor = std::make_shared<WKSceneMonitor>(_sceneIdentifier);
        _monitor->setDelegate(std::static_pointer_cast<WKSceneMonitorDelegate>(
            sharedFromThis<KSAppContainerViewController>()));
        const auto displayType = display() ? display()->type() : WKSDisplayType::Main;
        // Set before _configureWithScene, whose update of the published element returns early when
        // there is none.
        _setDisplayLayoutElement(std::make_shared<WKDisplayLayoutElement>(
            displayType, _sceneIdentifier, WKSDisplayLayoutElementClass::forClass<KSSDisplayLayoutElement>()));
        // Picks up a scene that already exists. If there is none yet, this does nothing and
        // sceneMonitorSceneWasCreated supplies it later.
        _configureWithScene(_monitor->scene());
        if (layoutController) {
            container->setAppView(layoutController->appViewForApplicationInLayoutRoleWithLayoutContext(
                application, element->layoutRole(), *layoutState));
            // An application opened alone from a screen without applications
            // shows its placeholder rather than a stale snapshot.
            const auto& from = layoutController->_transitioningFromLayoutState();
            const auto& context = layoutController->_transitionContext();
            const auto request = context ? context->request() : nullptr;
            const auto& alertContext = request ? request->alertContext() : nullptr;
            if (layoutState->elements().size() == 1 && layoutController->_isCurrentlyTransitioning() && from &&
                from->elements().empty() && !(alertContext && alertContext->alertToDeactivate())) {
                // For example, going from an empty layout state to one with a single element, with
                // 0x40 already chosen, gives 0x40 | 0x80 = 0xC0. An alert to deactivate, or any
                // element in the state being left, keeps 0x40.
                options |= KSAppViewDisplayModeOptionFallBackToPlaceholder;
            }
        }
        _updateDisplayLayoutElementToVisible(true);
        if (const auto view = container->appView()) {
            // Comes after the layout controller's state has been examined, so that the first mode
            // request already carries the placeholder fallback.
            view->setDisplayModeOptionsWithAnimationFactoryCompletion(firstMode, options, nullptr, nullptr);
        }
        std::weak_ptr<KSAppContainerViewController> weakSelf = sharedFromThis<KSAppContainerViewController>();
        // _updateEffectiveLayoutElementVisibility does nothing while the display is in a
        // transition, so the check is repeated when a transition ends. The returned observation is
        // kept because removing the observer needs it.
        _layoutTransitionObservation = NotificationCenter::defaultCenter()->addObserverForName(
            std::string(WKDisplayLayoutTransitionDidEndNotification), WKSDisplayTypeNumber::forDisplayType(displayType),
            nullptr, [weakSelf](const Notification&) {
                if (const auto self = weakSelf.lock()) {
                    self->_updateEffectiveLayoutElementVisibility();
                }
            });
    }
    const auto bundleIdentifier = _application->bundleIdentifier();
    const bool focus = _hasKeyboardFocus();
    // Reached by both branches, so a reconfigured controller publishes these values again and the
    // delegate gets another chance to fill in the element.
    _updateDisplayLayoutElement([&](WKSDisplayLayoutElement& published) {
        published.setTKApplicationElement(true);
        published.setBundleIdentifier(bundleIdentifier);
        published.setHasKeyboardFocus(focus);
    });
    if (const auto view = container->appView()) {
        // A side application's status bar is never shown.
        view->setForcesStatusBarHidden(element->layoutRole() == KSLayoutRole::Side);
    }
}

// Returns the controller to the state in which configuring takes the first-configuration branch.
// Clearing _scene matters as much as clearing _application: _configureWithScene ignores a scene
// equal to _scene, so a leftover one would get no new inspectors.
void KSAppContainerViewController::prepareForReuse() {
    KSLayoutElementViewController::prepareForReuse();
    _stopObservingLayoutTransitions();
    _scene = nullptr;
    _application = nullptr;
    _sceneIdentifier.clear();
    if (isViewLoaded()) {
        if (const auto container = appContainerView()) {
            container->prepareForReuse();
        }
    }
    // The delegate is removed before the monitor is invalidated, so invalidation cannot report
    // back to a controller that is being reset.
    if (const auto monitor = std::exchange(_monitor, nullptr)) {
        monitor->setDelegate({});
        monitor->invalidate();
    }
    _invalidateSceneDerivedObjects();
    // Requests to hide the grabber were made about the application shown;
    // the next one starts with the grabber as its own status bar says.
    _sideSwitcherHiddenRequesters.clear();
}

void KSAppContainerViewController::_stopObservingLayoutTransitions() {
    // Emptying the member as it is read makes a second call harmless, for instance destruction
    // after prepareForReuse.
    if (const auto observation = std::exchange(_layoutTransitionObservation, nullptr)) {
        NotificationCenter::defaultCenter()->removeObserver(observation);
    }
}

void KSAppContainerViewController::_configureWithScene(const std::shared_ptr<WKScene>& scene) {
    // A repeated report of the same scene keeps the existing inspectors and does not register
    // their blocks twice.
    if (scene == _scene) {
        return;
    }
    // An invalid scene counts as no scene: the old inspectors are dropped and none are made, so
    // later diffs are ignored.
    _scene = scene && scene->isValid() ? scene : nullptr;
    _invalidateSceneDerivedObjects();
    if (!_scene) {
        return;
    }
    const bool focus = _hasKeyboardFocus();
    _updateDisplayLayoutElement([focus](WKSDisplayLayoutElement& published) { published.setHasKeyboardFocus(focus); });

    std::weak_ptr<KSAppContainerViewController> weakSelf = sharedFromThis<KSAppContainerViewController>();
    // Frame and level changes add no values of their own. The null extra leaves just the delegate
    // to fill in the element again.
    const auto updateElement = [weakSelf](const std::shared_ptr<Object>&) {
        if (const auto self = weakSelf.lock()) {
            self->_updateDisplayLayoutElement(nullptr);
        }
    };
    _settingsInspector = std::make_shared<WKSSceneSettingsDiffInspector>();
    _settingsInspector->observeFrameWithBlock(updateElement);
    _settingsInspector->observeLevelWithBlock(updateElement);

    // Kept apart from the inspector above because the monitor reports settings and effective
    // settings through separate callbacks. Here a level change goes to the delegate as a new
    // preferred layout level, and a background change may deactivate the published element.
    _effectiveSettingsInspector = std::make_shared<WKSSceneSettingsDiffInspector>();
    _effectiveSettingsInspector->observeBackgroundedWithBlock([weakSelf](const std::shared_ptr<Object>&) {
        if (const auto self = weakSelf.lock()) {
            self->_updateEffectiveLayoutElementVisibility();
        }
    });
    _effectiveSettingsInspector->observeLevelWithBlock([weakSelf](const std::shared_ptr<Object>&) {
        const auto self = weakSelf.lock();
        if (const auto delegate = self ? self->delegate() : nullptr) {
            delegate->appContainerViewControllerPreferredLayoutLevelDidChange(*self);
        }
    });

    _clientSettingsInspector = std::make_shared<WKTKApplicationSceneClientSettingsDiffInspector>();
    // The grabber depends on both the status bar's style and its hidden flag, so either change
    // recomputes it from the scene's client settings.
    const auto updateGrabber = [weakSelf](const std::shared_ptr<Object>&) {
        if (const auto self = weakSelf.lock()) {
            self->_updateSideSwitcherGrabber();
        }
    };
    _clientSettingsInspector->observeStatusBarStyleWithBlock(updateGrabber);
    _clientSettingsInspector->observeStatusBarHiddenWithBlock(updateGrabber);
}

void KSAppContainerViewController::_invalidateSceneDerivedObjects() {
    // The braced list is built before the loop starts, so both members are already null when the
    // first removeAllObservers runs. The client settings inspector has another pointer type and is
    // handled separately.
    for (const auto& inspector : {std::exchange(_settingsInspector, nullptr), std::exchange(_effectiveSettingsInspector, nullptr)}) {
        if (inspector) {
            inspector->removeAllObservers();
        }
    }
    if (const auto inspector = std::exchange(_clientSettingsInspector, nullptr)) {
        inspector->removeAllObservers();
    }
}

void KSAppContainerViewController::_updateDisplayLayoutElement(
    const std::function<void(WKSDisplayLayoutElement&)>& extra) {
    const auto& published = displayLayoutElement();
    if (!published) {
        return;
    }
    std::weak_ptr<KSAppContainerViewController> weakSelf = sharedFromThis<KSAppContainerViewController>();
    // The builder borrows extra by reference, so it relies on updateWithBuilder running it before
    // this method returns. The delegate comes second and can therefore override what extra wrote.
    published->updateWithBuilder([weakSelf, &extra](WKSDisplayLayoutElement& element) {
        if (extra) {
            extra(element);
        }
        const auto self = weakSelf.lock();
        const auto delegate = self ? self->delegate() : nullptr;
        // The delegate is asked only when the element is a KSSDisplayLayoutElement. If the
        // controller is gone, delegate is nullptr too, so *self is not reached.
        if (auto* shellElement = dynamic_cast<KSSDisplayLayoutElement*>(&element); delegate && shellElement) {
            delegate->layoutElementViewControllerConfigureDisplayLayoutElement(*self, *shellElement);
        }
    });
}

bool KSAppContainerViewController::_hasKeyboardFocus() const {
    // The toolkit has no keyboard arbiter whose scene an application could
    // be paired with, so no application holds the keyboard focus.
    return false;
}

void KSAppContainerViewController::_updateEffectiveLayoutElementVisibility() {
    if (!_scene || !displayLayoutElement()) {
        return;
    }
    const auto displayType = display() ? display()->type() : WKSDisplayType::Main;
    // A scene found backgrounded during a transition is left alone for now; the observer added
    // while configuring runs this check again once the transition has ended.
    if (WKDisplayLayoutTransition::isTransitioningForDisplayType(displayType)) {
        return;
    }
    // This only ever deactivates the element. A scene that is no longer backgrounded changes
    // nothing here.
    if (_scene->effectiveSettings() && _scene->effectiveSettings()->isBackgrounded()) {
        displayLayoutElement()->deactivate();
    }
}

// The requester pointer serves purely as a map key and is never dereferenced. Two hides from one
// requester make its count 2; one show leaves 1 and the grabber stays hidden, and the second show
// removes the entry. A show without an earlier hide is ignored.
void KSAppContainerViewController::setSideSwitcherGrabberHiddenForRequester(bool hidden, const void* requester) {
    const bool wasHidden = isSideSwitcherGrabberHidden();
    if (hidden) {
        ++_sideSwitcherHiddenRequesters[requester];
    } else if (const auto found = _sideSwitcherHiddenRequesters.find(requester);
               found != _sideSwitcherHiddenRequesters.end() && --found->second == 0) {
        // An entry left at 0 would keep the map non-empty, and isSideSwitcherGrabberHidden would
        // go on answering true.
        _sideSwitcherHiddenRequesters.erase(found);
    }
    // Restyles only when the overall answer flips, so a second requester's hide, or a show while
    // another requester still hides, costs nothing.
    if (wasHidden != isSideSwitcherGrabberHidden()) {
        _updateSideSwitcherGrabber();
    }
}

void KSAppContainerViewController::viewWillLayoutSubviews() {
    KSLayoutElementViewController::viewWillLayoutSubviews();
    _updateSideSwitcherGrabber();
}

// Starts from hidden and shows the grabber only for a side element with no hide requests whose
// status bar is not hidden. Status bar style 1 then gives kGrabberStyleLight; any other style, or
// no scene or client settings yet, gives kGrabberStyleDefault.
void KSAppContainerViewController::_updateSideSwitcherGrabber() {
    if (!isViewLoaded()) {
        return;
    }
    const auto& element = layoutElement();
    const auto clientSettings = _scene ? _scene->clientSettings() : nullptr;
    std::int64_t style = kGrabberStyleHidden;
    if (element && element->layoutRole() == KSLayoutRole::Side && !isSideSwitcherGrabberHidden() &&
        !(clientSettings && clientSettings->statusBarHidden())) {
        style = clientSettings && clientSettings->statusBarStyle() == 1 ? kGrabberStyleLight : kGrabberStyleDefault;
    }
    appContainerView()->setSideSwitcherGrabberStyle(style);
}

std::string KSAppContainerViewController::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_sceneIdentifier, "sceneID");
    if (const auto& element = layoutElement()) {
        builder.appendStringWithName(KSLayoutRoleDescription(element->layoutRole()), "layoutRole");
    }
    builder.appendIntegerWithName(static_cast<std::int64_t>(preferredLayoutLevel()), "level");
    // A loaded view is only read here.
    const auto container = isViewLoaded()
                               ? std::dynamic_pointer_cast<KSAppContainerView>(
                                     const_cast<KSAppContainerViewController*>(this)->view())
                               : nullptr;
    builder.appendStringWithName(
        KSAppViewDisplayModeDescription(container ? container->displayMode() : KSAppViewDisplayMode::Placeholder),
        "displayMode");
    return builder.build();
}

// --- Scene monitor

void KSAppContainerViewController::sceneMonitorSceneWasCreated(const std::shared_ptr<WKSceneMonitor>&,
                                                               const std::shared_ptr<WKScene>& scene) {
    _configureWithScene(scene);
}

void KSAppContainerViewController::sceneMonitorSceneSettingsDidChangeWithDiffPreviousSettings(
    const std::shared_ptr<WKSceneMonitor>&, const std::shared_ptr<const WKSSceneSettingsDiff>& diff,
    const std::shared_ptr<const WKSSceneSettings>&) {
    if (_settingsInspector) {
        // The context is nullptr because the registered blocks ignore their argument and read
        // current state from the controller instead.
        _settingsInspector->inspectDiffWithContext(diff, nullptr);
    }
}

void KSAppContainerViewController::sceneMonitorEffectiveSceneSettingsDidChangeWithDiffPreviousSettings(
    const std::shared_ptr<WKSceneMonitor>&, const std::shared_ptr<const WKSSceneSettingsDiff>& diff,
    const std::shared_ptr<const WKSSceneSettings>&) {
    if (_effectiveSettingsInspector) {
        _effectiveSettingsInspector->inspectDiffWithContext(diff, nullptr);
    }
}

void KSAppContainerViewController::sceneMonitorSceneClientSettingsDidChangeWithDiffTransitionContext(
    const std::shared_ptr<WKSceneMonitor>&, const std::shared_ptr<const WKSSceneClientSettingsDiff>& diff,
    const std::shared_ptr<WKSSceneTransitionContext>&) {
    if (_clientSettingsInspector) {
        _clientSettingsInspector->inspectDiffWithContext(diff, nullptr);
    }
}

void KSAppContainerViewController::sceneMonitorPairingStatusDidChangeForExternalSceneIDs(
    const std::shared_ptr<WKSceneMonitor>&, const std::set<std::string>&) {
    // Pairing can change without any settings diff, so the focus flag is published from here as
    // well as when configuring and when a scene arrives.
    const bool focus = _hasKeyboardFocus();
    _updateDisplayLayoutElement([focus](WKSDisplayLayoutElement& published) { published.setHasKeyboardFocus(focus); });
}
