/*
 * Hosts an app's view controller as a child that fills this view and steers its mode: Live when
 * the view appears, Static once it has disappeared, None when the cover deactivates. Appearance
 * callbacks and cover events feed _setModeFromClientForReason, which may ask the delegate before
 * passing the mode to the child. Two assertions go along with this: one sustains authentication
 * while the app is shown or active, the other makes the app's scene resign active while the cover
 * is inactive. The second also delays the change to Static, so viewDidDisappear and
 * _setResignActiveAssertionEnabled have to be changed together. The sliding variant adds only its
 * own fade.
 */
#include "cover/KSFoyerHostedAppViewController.h"

#include "base/KSShellServices.h"
#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerComponent.h"
#include "workspace/KSFoyerBehavior.h"
#include "workspace/KSFoyerEvent.h"

#include "base/KSLog.h"
#include "lock/KSUserAuthenticationController.h"
#include "scenes/KSAppView.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSWorkspaceApplication.h"

#include "kestrinefoundation/KSFAuthenticationAssertion.h"
#include "sillwork/SWChildViewControllers.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "welkin/WKSDisplayLayoutElement.h"
#include "welkin/WKScene.h"
#include "welkin/TKApplicationSceneDeactivationAssertion.h"

namespace {

// Why the hosted scene resigns active while the cover is covered.
constexpr TKApplicationSceneDeactivationReason kResignActiveReason = 7;

const char* yesOrNoText(bool value) { return value ? "YES" : "NO"; }

// Prefers the controller of the workspace's device access host and falls back to the shared one if
// the host or its controller is missing. It is looked up anew for each assertion, not cached.
std::shared_ptr<KSFUserAuthenticationController> authenticationController() {
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    return host && host->authenticationController() ? host->authenticationController()
                                                  : KSUserAuthenticationController::sharedInstance();
}

std::string basicPublicDescription(const KSFoyerHostedAppViewController* controller, const KSWorkspaceApplication& app) {
    SWDescriptionBuilder builder(controller);
    // The bundle identifier goes into the text only if debug logging is on at this moment. The
    // constructor caches the result, so turning debug logging on later doesn't add it to the log
    // lines of an existing controller.
    if (KSLogFoyerHostedAppViewController().isEnabled(LogLevel::Debug)) {
        builder.appendStringWithName(app.bundleIdentifier().value_or(""), "bundleIdentifier");
    }
    return builder.build();
}

} // namespace

std::shared_ptr<KSFoyerHostedAppViewController>
KSFoyerHostedAppViewController::withApplication(const std::shared_ptr<KSWorkspaceEntity>& app) {
    // Instances have to be owned by a shared_ptr, because viewDidLoad and the resign-active
    // predicate call sharedFromThis.
    return _makeWithApplication<KSFoyerHostedAppViewController>(app);
}

KSFoyerHostedAppViewController::KSFoyerHostedAppViewController(const std::shared_ptr<KSWorkspaceEntity>& app) {
    // Turns the general entity into an application; the result is dereferenced right away, so it
    // must not be null.
    const auto application = KSAppViewController::checkedApplicationEntity(app);
    _cachedBasicPublicDescription = basicPublicDescription(this, *application);
    _appViewController = std::make_shared<KSAppViewController>(_cachedBasicPublicDescription, application);
    // With automation off, the mode is driven from this class: by setMode for clients and by the
    // appearance callbacks and cover events below.
    _appViewController->setAutomatesLifecycle(false);
    _appViewController->setIgnoresOcclusions(true);
    KSLogFoyerHostedAppViewController().debug("<%@> created", _cachedBasicPublicDescription);
}

KSFoyerHostedAppViewController::~KSFoyerHostedAppViewController() {
    KSLogFoyerHostedAppViewController().debug("<%@> dealloc", _cachedBasicPublicDescription);
    _invalidateAuthenticationAssertion();
    _appViewController->invalidate();
    // Released directly and not through _setResignActiveAssertionEnabled(false), which could also
    // request Static from the app controller that was invalidated just above.
    if (_resignActiveAssertion) {
        _resignActiveAssertion->relinquish();
        _resignActiveAssertion = nullptr;
    }
}

void KSFoyerHostedAppViewController::setMode(KSAppViewControllerMode mode) {
    // Passing true for fromClient skips the delegate's veto: an explicit request is not put up for
    // discussion.
    _setModeFromClientForReason(mode, true, "client requested");
}

// The single route by which this class requests a mode. The reason is used only for the log.
void KSFoyerHostedAppViewController::_setModeFromClientForReason(KSAppViewControllerMode mode, bool fromClient,
                                                                 const std::string& reason) {
    // An unchanged mode returns before the log and the delegate, so callers can repeat a request
    // freely, as viewWillAppear and viewDidAppear both do with Live.
    if (mode == this->mode()) {
        return;
    }
    auto& log = KSLogFoyerHostedAppViewController();
    log.debug("<%@> mode change request to %@ (fromClient: %@) for reason: %@", _cachedBasicPublicDescription,
              KSAppViewControllerModeDescription(mode), yesOrNoText(fromClient), reason);
    const auto delegate = this->delegate();
    // The delegate is consulted only for changes that start inside this class, including the
    // change to None on deactivation. Without a delegate they go through.
    if (!fromClient && delegate && !delegate->foyerHostedAppViewControllerShouldTransitionToMode(*this, mode)) {
        log.debug("<%@> mode change request vetoed by delegate", _cachedBasicPublicDescription);
        return;
    }
    log.debug("<%@> mode changed to %@", _cachedBasicPublicDescription, KSAppViewControllerModeDescription(mode));
    _appViewController->setRequestedMode(mode);
}

// Safe to repeat in either direction: the pointer itself records whether the assertion is held, so
// it is taken once and released once.
void KSFoyerHostedAppViewController::_setResignActiveAssertionEnabled(bool enabled) {
    auto& log = KSLogFoyerHostedAppViewController();
    if (enabled) {
        if (_resignActiveAssertion) {
            return;
        }
        log.debug("<%@> taking resign active assertion", _cachedBasicPublicDescription);
        _resignActiveAssertion =
            std::make_shared<TKApplicationSceneDeactivationAssertion>(kResignActiveReason);
        // This object owns the assertion, which holds the predicate; a strong reference would form
        // a cycle and the destructor would never run.
        const std::weak_ptr<KSFoyerHostedAppViewController> weakSelf =
            sharedFromThis<KSFoyerHostedAppViewController>();
        _resignActiveAssertion->acquireWithPredicate([weakSelf](const std::shared_ptr<WKScene>& scene) {
            const auto self = weakSelf.lock();
            // Limits the assertion to the hosted app: the scene's identifier has to equal its
            // bundle identifier. A missing scene, or a controller that is already gone, matches
            // nothing.
            return self && scene && scene->identifier() == self->bundleIdentifier();
        });
        return;
    }
    if (!_resignActiveAssertion) {
        return;
    }
    log.debug("<%@> releasing resign active assertion", _cachedBasicPublicDescription);
    _resignActiveAssertion->relinquish();
    _resignActiveAssertion = nullptr;
    // Makes up for the step that viewDidDisappear skips while the assertion is held. Example: the
    // cover resigns active, the view disappears and the mode stays Live; when the cover becomes
    // active again, the assertion is released and Static is requested here. None is left alone, so
    // an app already shut down isn't brought back to Static.
    if (isDisappeared() && mode() != KSAppViewControllerMode::None) {
        _setModeFromClientForReason(KSAppViewControllerMode::Static, false, "resign active released");
    }
}

// Called both when the view is about to appear and when the app is about to activate, in whichever
// order they come; the check keeps it to one assertion at a time.
void KSFoyerHostedAppViewController::_takeAuthenticationAssertionIfNeeded() {
    if (_authenticationAssertion) {
        return;
    }
    _authenticationAssertion = std::make_shared<KSFAuthenticationAssertion>(
        appearanceIdentifier(), KSFAuthenticationAssertion::SustainAuthentication, authenticationController());
}

// Shared by the destructor, viewDidDisappear and the app's deactivation. Clearing the pointer lets
// a later appearance take a fresh assertion.
void KSFoyerHostedAppViewController::_invalidateAuthenticationAssertion() {
    if (_authenticationAssertion) {
        _authenticationAssertion->invalidate();
        _authenticationAssertion = nullptr;
    }
}

void KSFoyerHostedAppViewController::configureDisplayLayoutElement(WKSDisplayLayoutElement& element) {
    // The base class fills in the element first; the app's details are then written over it.
    KSFoyerViewControllerBase::configureDisplayLayoutElement(element);
    element.setTKApplicationElement(true);
    element.setBundleIdentifier(bundleIdentifier());
}

void KSFoyerHostedAppViewController::aggregateAppearance(KSFoyerAppearance& appearance) {
    KSFoyerViewControllerBase::aggregateAppearance(appearance);
    // The status bar is hidden whatever mode the app is in.
    appearance.addComponent(KSFoyerComponent::statusBar()->hidden(true)->flag(SWSettingFlagYes));
}

void KSFoyerHostedAppViewController::aggregateBehavior(KSFoyerBehavior& behavior) {
    // Base class first, so that these idle settings are the ones that remain.
    KSFoyerViewControllerBase::aggregateBehavior(behavior);
    behavior.setIdleTimerDuration(KSFoyerIdleTimerDuration::Unlocked);
    behavior.setIdleTimerMode(KSFoyerIdleTimerMode::Automatic);
    behavior.setIdleWarnMode(KSFoyerIdleWarnMode::Warn);
}

bool KSFoyerHostedAppViewController::handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) {
    // Only an event that the base class both handled and may consume stops here; any other goes on
    // to the switch.
    if (KSFoyerViewControllerBase::handleEvent(event) && event->isConsumable()) {
        return event->isConsumable();
    }
    auto& log = KSLogFoyerHostedAppViewController();
    switch (event->type()) {
    case KSFoyerEventType::DidBecomeActive:
        log.debug("<%@> didBecomeActive", _cachedBasicPublicDescription);
        _setResignActiveAssertionEnabled(false);
        break;
    case KSFoyerEventType::DidResignActive:
        log.debug("<%@> didResignActive", _cachedBasicPublicDescription);
        // After the view has disappeared the assertion isn't taken. viewDidDisappear has by then
        // made its own decision about Static.
        if (!isDisappeared()) {
            _setResignActiveAssertionEnabled(true);
        }
        break;
    case KSFoyerEventType::DidDeactivate:
        log.debug("<%@> didDeactivate", _cachedBasicPublicDescription);
        // Release comes before the None request because releasing may itself request Static for a
        // view that has disappeared. In this order None is the last request made.
        _setResignActiveAssertionEnabled(false);
        _setModeFromClientForReason(KSAppViewControllerMode::None, false, "Foyer deactivated");
        break;
    default:
        break;
    }
    // The events handled above are only observed; none is reported as consumed.
    return false;
}

void KSFoyerHostedAppViewController::appViewControllerWillActivateApplication(KSAppViewController&) {
    auto& log = KSLogFoyerHostedAppViewController();
    log.debug("<%@> willActivateApplication", _cachedBasicPublicDescription);
    // This check only keeps the log line truthful; the helper makes the same check itself.
    if (!_authenticationAssertion) {
        log.debug("<%@> taking authentication sustain assertion", _cachedBasicPublicDescription);
        _takeAuthenticationAssertionIfNeeded();
    }
}

// The assertion can end here while the view is still visible. It is taken again at the next
// activation or appearance.
void KSFoyerHostedAppViewController::appViewControllerDidDeactivateApplication(KSAppViewController&) {
    auto& log = KSLogFoyerHostedAppViewController();
    log.debug("<%@> didDeactivateApplication", _cachedBasicPublicDescription);
    if (_authenticationAssertion) {
        log.debug("<%@> releasing authentication sustain assertion", _cachedBasicPublicDescription);
        _invalidateAuthenticationAssertion();
    }
}

void KSFoyerHostedAppViewController::appViewControllerDidTransitionFromModeToMode(KSAppViewController&,
                                                                                 KSAppViewControllerMode,
                                                                                 KSAppViewControllerMode) {
    // Both are rebuilt after each transition, whichever modes it was between.
    rebuildBehavior();
    rebuildAppearance();
}

void KSFoyerHostedAppViewController::viewDidLoad() {
    KSFoyerViewControllerBase::viewDidLoad();
    const auto self = sharedFromThis<KSFoyerHostedAppViewController>();
    const auto child = _appViewController;
    // The child is added without animation. The block captures self and child strongly, so both
    // exist for as long as the block does.
    sw_addChildViewControllerAnimatedTransitionBlock(self, child, false,
                                                     [self, child](const std::function<void()>& completion) {
                                                         const auto container = self->view();
                                                         child->view()->setFrame(container->bounds());
                                                         // The frame is set once to the container's bounds;
                                                         // the flexible width and height keep the app filling
                                                         // it when the container is resized later.
                                                         child->view()->setAutoresizingMask(
                                                             TKViewAutoresizingFlexibleWidth |
                                                             TKViewAutoresizingFlexibleHeight);
                                                         container->addSubview(child->view());
                                                         // Called only after the child's view is in the
                                                         // hierarchy.
                                                         completion();
                                                     });
}

void KSFoyerHostedAppViewController::viewWillAppear(bool animated) {
    KSLogFoyerHostedAppViewController().debug("<%@> viewWillAppear", _cachedBasicPublicDescription);
    KSFoyerViewControllerBase::viewWillAppear(animated);
    // Live is requested before the view is on screen, so the app can get ready during the
    // transition.
    _setModeFromClientForReason(KSAppViewControllerMode::Live, false, "viewWillAppear");
    _takeAuthenticationAssertionIfNeeded();
}

void KSFoyerHostedAppViewController::viewDidAppear(bool animated) {
    KSLogFoyerHostedAppViewController().debug("<%@> viewDidAppear", _cachedBasicPublicDescription);
    KSFoyerViewControllerBase::viewDidAppear(animated);
    // Normally ends at the equality check. It matters when the earlier request was vetoed or the
    // mode has changed in between: the delegate is then asked again.
    _setModeFromClientForReason(KSAppViewControllerMode::Live, false, "viewDidAppear");
}

// The mode is not touched yet, so the app isn't switched to Static while it may still be visible;
// that waits for viewDidDisappear.
void KSFoyerHostedAppViewController::viewWillDisappear(bool animated) {
    KSLogFoyerHostedAppViewController().debug("<%@> viewWillDisappear", _cachedBasicPublicDescription);
    KSFoyerViewControllerBase::viewWillDisappear(animated);
}

void KSFoyerHostedAppViewController::viewDidDisappear(bool animated) {
    KSLogFoyerHostedAppViewController().debug("<%@> viewDidDisappear", _cachedBasicPublicDescription);
    KSFoyerViewControllerBase::viewDidDisappear(animated);
    // While the resign-active assertion is held, the change to Static is put off until its
    // release. Authentication is no longer sustained in either case.
    if (!_resignActiveAssertion) {
        _setModeFromClientForReason(KSAppViewControllerMode::Static, false, "viewDidDisappear");
    }
    _invalidateAuthenticationAssertion();
}

void KSFoyerHostedAppViewController::willMoveToParentViewController(const std::shared_ptr<TKViewController>& parent) {
    KSFoyerViewControllerBase::willMoveToParentViewController(parent);
    // A null parent means removal from the hierarchy, so the app's scene must no longer be held
    // inactive on behalf of this controller.
    if (!parent) {
        _setResignActiveAssertionEnabled(false);
    }
}

// MARK: - Sliding in below the cover

std::shared_ptr<KSFoyerSlidingAppViewController>
KSFoyerSlidingAppViewController::withApplication(const std::shared_ptr<KSWorkspaceEntity>& app) {
    return _makeWithApplication<KSFoyerSlidingAppViewController>(app);
}

// Fades instead of moving. Showing with an offset takes the whole view from 0 to 1; showing
// without one takes the app's view from 0.25 to 1; hiding takes the app's view from its present
// alpha to 0.25, offset or not.
void KSFoyerSlidingAppViewController::performCustomTransitionToVisibleWithAnimationSettingsCompletion(
    bool visible, const std::shared_ptr<const SWAnimationSettings>& settings, Completion completion) {
    const auto active = activeAppearance();
    const auto slideable = active ? active->componentForTypeProperty(KSFoyerComponentType::SlideableContent,
                                                                     KSFoyerComponentPropertyOffset)
                                  : nullptr;
    // True if the active appearance shifts the slideable content on either axis: an offset of (0,
    // -800) counts, (0, 0) does not. No active appearance or no such component counts as no
    // offset.
    const bool offset = slideable && (slideable->offset().x != 0 || slideable->offset().y != 0);
    // Falls back to the app controller's own view while there is no app view. The cast gives both
    // branches of the conditional the same pointer type.
    const std::shared_ptr<TKView> appView = this->appView() ? std::static_pointer_cast<TKView>(this->appView())
                                                            : appViewController()->view();
    const std::shared_ptr<TKView> target = offset && visible ? view() : appView;
    if (visible) {
        // The starting alpha is set outside the animation, so only the change to the final value
        // is animated. Hiding sets none and starts from the current alpha.
        target->setAlpha(offset ? 0 : 0.25);
    }
    SWUIAnimationFactory::animateWithSettingsActionsCompletion(
        settings, [target, visible] { target->setAlpha(visible ? 1 : 0.25); },
        [completion](bool) {
            // The finished flag is ignored, so the caller is told even if the animation was cut
            // short; an empty completion is allowed.
            if (completion) {
                completion();
            }
        });
}
