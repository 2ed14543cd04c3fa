#include "cover/KSFoyerMainPageContentViewController.h"

#include "base/KSShellServices.h"
#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerComponent.h"
#include "cover/KSFoyerMainPageView.h"
#include "cover/KSFoyerNowPlayingController.h"
#include "cover/KSFoyerStatusTextView.h"
#include "cover/KSFoyerUserPictureViewController.h"
#include "cover/KSFoyerVibrantWallpaperButton.h"
#include "icons/KSIconStrings.h"
#include "legacylock/KSLockScreenLogoutButtonViewController.h"
#include "legacylock/KSSlideUpAppGrabberView.h"
#include "lock/KSUserAuthenticationController.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "statusbar/KSMediaController.h"
#include "workspace/KSFoyerAction.h"
#include "workspace/KSFoyerBehavior.h"
#include "workspace/KSFoyerEvent.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Locale.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "kestrineuiservices/KSUIBiometricResource.h"
#include "kestrineuiservices/KSUICallToActionLabel.h"
#include "sillwork/SWChildViewControllers.h"
#include "usernotifications/NCNotificationDispatcher.h"
#include "usernotifications/NCNotificationShortLookViewController.h"

#include <algorithm>

namespace {

constexpr double kBacklightFadeInLevel = 0.01;

// Fingerprint-failure shakes of every main page in the process; only the last one's timer restores the text.
std::uint64_t gShakeGeneration = 0;

bool isAuthenticated() { return KSUserAuthenticationController::sharedInstance()->isAuthenticated(); }

std::string currentLanguageCode() {
    const std::string identifier = Locale::currentLocale().localeIdentifier();
    return identifier.substr(0, identifier.find_first_of("_-"));
}

} // namespace

KSFoyerMainPageContentViewController::KSFoyerMainPageContentViewController()
    : _notificationViewController(std::make_shared<KSFoyerNotificationListViewController>()),
      _testSettings(KSShellServices::current().settings().prototypeController()->rootSettings()->lockScreenSettings()),
      _cachedTesselFailureText(KSIconLocalizedString("AWAY_LOCK_TRY_AGAIN")) {}

KSFoyerMainPageContentViewController::~KSFoyerMainPageContentViewController() {
    _testSettings->removeKeyObserver(this);
    if (_nowPlayingController) {
        _nowPlayingController->setDelegate(nullptr);
        _nowPlayingController->setEnabled(false);
    }
}

std::shared_ptr<KSFoyerMainPageContentViewController> KSFoyerMainPageContentViewController::_self() {
    return std::dynamic_pointer_cast<KSFoyerMainPageContentViewController>(shared_from_this());
}

std::weak_ptr<KSFoyerMainPageContentViewController> KSFoyerMainPageContentViewController::_weakSelf() { return _self(); }

KSFoyerViewControllerBase::ViewClass KSFoyerMainPageContentViewController::viewClass() const {
    return [](const Rect& frame) { return KSFoyerMainPageView::withFrame(frame); };
}

std::shared_ptr<KSFoyerMainPageView> KSFoyerMainPageContentViewController::_foyerMainPageView() {
    return std::static_pointer_cast<KSFoyerMainPageView>(view());
}

std::shared_ptr<KSSlideUpAppGrabberView> KSFoyerMainPageContentViewController::slideUpAppGrabberView() {
    return _foyerMainPageView()->slideUpAppGrabberView();
}

// --- Life cycle

void KSFoyerMainPageContentViewController::viewDidLoad() {
    _testSettings->addKeyObserverIfPrototyping(_weakSelf().lock());
    _addCallToAction();
    _addSlideUpAppGrabberView();
    _nowPlayingController =
        std::make_shared<KSFoyerNowPlayingController>(KSShellServices::current().statusBar().mediaController());
    _nowPlayingController->setDelegate(_weakSelf().lock());
    _nowPlayingState = 0;
    registerViewForRole(view(), KSFoyerRegionRole::Accessory);
    KSFoyerPresentationViewController::viewDidLoad();
}

void KSFoyerMainPageContentViewController::viewWillAppear(bool animated) {
    KSFoyerPresentationViewController::viewWillAppear(animated);
    _nowPlayingController->setEnabled(true);
    _notificationViewController->setDelegate(_weakSelf().lock());
    _addOrRemoveViewsAsAppropriate();
    rebuildBehavior();
}

void KSFoyerMainPageContentViewController::viewDidAppear(bool animated) {
    KSFoyerPresentationViewController::viewDidAppear(animated);
    _updateCallToActionTextAnimated(false);
    _foyerMainPageView()->callToActionLabel()->fadeIn();
}

void KSFoyerMainPageContentViewController::viewDidDisappear(bool animated) {
    KSFoyerPresentationViewController::viewDidDisappear(animated);
    _notificationViewController->setDelegate(nullptr);
    _foyerMainPageView()->callToActionLabel()->fadeOut();
}

void KSFoyerMainPageContentViewController::_addCallToAction() {
    _foyerMainPageView()->setCallToActionLabel(KSUICallToActionLabel::withFrame(Rect{}));
    _updateCallToActionTextAnimated(false);
}

void KSFoyerMainPageContentViewController::_addSlideUpAppGrabberView() {
    _foyerMainPageView()->setSlideUpAppGrabberView(
        KSSlideUpAppGrabberView::withAdditionalTopPaddingInvertVerticalInsets(0, true));
}

void KSFoyerMainPageContentViewController::updateSlideUpAppGrabberViewForApplicationWithBundleIdentifier(
    const std::string& bundleIdentifier) {
    slideUpAppGrabberView()->setGrabberImageFromAppWithBundleIdentifier(bundleIdentifier);
    _foyerMainPageView()->setNeedsLayout();
}

void KSFoyerMainPageContentViewController::setUseFakeBlur(bool useFakeBlur) {
    if (useFakeBlur == _useFakeBlur) return;
    _useFakeBlur = useFakeBlur;
    rebuildAppearance();
}

// --- What the page shows

bool KSFoyerMainPageContentViewController::_activeBehaviorRestricts(std::uint64_t capability) const {
    const auto behavior = activeBehavior();
    return behavior && (behavior->restrictedCapabilities() & capability) != 0;
}

void KSFoyerMainPageContentViewController::_addOrRemoveViewsAsAppropriate() {
    if (!isViewLoaded()) return;
    _updateMediaControlsVisibility();
    _addOrRemoveUserPictureViewController();
    _addOrRemoveLogoutButtonViewController();
    _addStatusTextViewControllerIfNecessary();
    _addOrRemoveNotificationsListIfNecessary();
    _updateSlideUpGrabberViewVisibilityIfNecesary();
}

bool KSFoyerMainPageContentViewController::isShowingMediaControls() const {
    return _nowPlayingController && _nowPlayingController->isEnabled() && _nowPlayingState != 0;
}

void KSFoyerMainPageContentViewController::_updateMediaControlsVisibility() {
    if (!_nowPlayingController) return;
    const bool hidden = _activeBehaviorRestricts(KSFoyerCapabilityMediaControls) || !isShowingMediaControls();
    const bool animated = appearState() == TKViewControllerAppearState::Appeared;
    if (hidden) {
        dismissContentViewControllersAnimatedCompletion(_nowPlayingController->viewControllers(), animated, nullptr);
    } else {
        presentContentViewControllersAnimatedCompletion(_nowPlayingController->viewControllers(), animated, nullptr);
    }
}

void KSFoyerMainPageContentViewController::nowPlayingControllerDidChangeToState(KSLockScreenNowPlayingController&,
                                                                                std::int64_t state) {
    if (state == 1 && _nowPlayingState != 2) return;
    _nowPlayingState = state;
    _updateMediaControlsVisibility();
}

void KSFoyerMainPageContentViewController::_addOrRemoveUserPictureViewController() {
    const bool wanted = KSFoyerUserPictureViewController::isUserPictureSupported() || _testSettings->showUserPicture();
    if (wanted && !_userPictureViewController) {
        _userPictureViewController = std::make_shared<KSFoyerUserPictureViewController>();
        presentContentViewControllerAnimated(_userPictureViewController, false);
    } else if (!wanted && _userPictureViewController) {
        dismissContentViewControllerAnimated(_userPictureViewController, false);
        _userPictureViewController = nullptr;
    }
}

void KSFoyerMainPageContentViewController::_addOrRemoveLogoutButtonViewController() {
    const bool hidden = _activeBehaviorRestricts(KSFoyerCapabilityLogout) ||
                        (!KSLockScreenLogoutButtonViewController::isLogoutSupported() && !_testSettings->showLogoutButton());
    const auto pageView = _foyerMainPageView();
    if (hidden && _logoutButtonViewController) {
        sw_removeChildViewControllerAnimatedTransitionBlock(
            _self(), _logoutButtonViewController, false, [pageView](std::function<void()> completion) {
                pageView->setLogoutButtonView(nullptr);
                completion();
            });
        _logoutButtonViewController = nullptr;
    } else if (!hidden && !_logoutButtonViewController) {
        _logoutButtonViewController = std::make_shared<KSLockScreenLogoutButtonViewController>();
        const auto button = _logoutButtonViewController;
        sw_addChildViewControllerAnimatedTransitionBlock(
            _self(), button, false, [pageView, button](std::function<void()> completion) {
                pageView->setLogoutButtonView(button->button());
                completion();
            });
    }
}

void KSFoyerMainPageContentViewController::_addStatusTextViewControllerIfNecessary() {
    if (_statusTextViewController) return;
    _statusTextViewController = std::make_shared<KSFoyerStatusTextViewController>();
    _statusTextViewController->setDelegate(_weakSelf().lock());
    _statusTextViewController->setPresenter(_weakSelf().lock());
    const auto pageView = _foyerMainPageView();
    const auto status = _statusTextViewController;
    sw_addChildViewControllerAnimatedTransitionBlock(
        _self(), status, false, [pageView, status](std::function<void()> completion) {
            pageView->setStatusTextView(status->statusTextView());
            completion();
        });
}

void KSFoyerMainPageContentViewController::_addOrRemoveNotificationsListIfNecessary() {
    const auto behavior = activeBehavior();
    const bool disabled = behavior && behavior->notificationBehavior() == KSFoyerNotificationBehavior::Disabled;
    if (_notificationViewController->hasContent() && !disabled) {
        presentContentViewControllerAnimated(_notificationViewController, true);
    } else {
        dismissContentViewControllerAnimated(_notificationViewController, false);
    }
}

void KSFoyerMainPageContentViewController::_updateSlideUpGrabberViewVisibilityIfNecesary() {
    _foyerMainPageView()->setSlideUpAppGrabberViewVisible(!_activeBehaviorRestricts(KSFoyerCapabilityPellis));
}

// --- The call to action

void KSFoyerMainPageContentViewController::_updateCallToActionTextAnimated(bool animated) {
    std::string text;
    if (isAuthenticated()) {
        text = KSIconLocalizedString("PRESS_HOME_TO_OPEN");
    } else if (_temporaryTesselFailureTextActive) {
        text = _cachedTesselFailureText;
    } else {
        text = KSIconLocalizedString("PRESS_HOME_TO_UNLOCK");
    }
    _foyerMainPageView()->callToActionLabel()->setTextForLanguageAnimated(text, currentLanguageCode(), animated);
    rebuildAppearance();
}

void KSFoyerMainPageContentViewController::updateCallToActionForTesselMatchFailure() {
    _temporaryTesselFailureTextActive = true;
    _updateCallToActionTextAnimated(false);
    const auto pageView = _foyerMainPageView();
    pageView->callToActionLabel()->fadeInImmediately(true);
    const std::uint64_t generation = ++gShakeGeneration;
    const auto weakSelf = _weakSelf();
    pageView->shakeCallToActionWithCompletion([weakSelf, generation] {
        DispatchQueue::main()->after(kTesselFailureTextDuration, [weakSelf, generation] {
            const auto self = weakSelf.lock();
            if (!self || gShakeGeneration != generation) return;
            self->_temporaryTesselFailureTextActive = false;
            if (self->_foyerMainPageView()->callToActionLabel()->text() == self->_cachedTesselFailureText) {
                self->_updateCallToActionTextAnimated(true);
            }
        });
    });
}

// --- Destination

void KSFoyerMainPageContentViewController::postNotificationRequest(const NCNotificationRequestRef& request) {
    NCLogDispatch().log("Destination %{public}@ posting notification %@ to %{public}@", className(),
                        NCLogDigest(request->notificationIdentifier()), _notificationViewController->className());
    _notificationViewController->postNotificationRequest(request);
}

std::shared_ptr<KSFoyerNotificationDispatcher> KSFoyerMainPageContentViewController::dispatcher() const {
    return _notificationViewController->dispatcher();
}

void KSFoyerMainPageContentViewController::setDispatcher(const std::shared_ptr<KSFoyerNotificationDispatcher>& dispatcher) {
    _notificationViewController->setDispatcher(dispatcher);
}

void KSFoyerMainPageContentViewController::updateNotificationRequest(const NCNotificationRequestRef& request) {
    NCLogDispatch().log("Destination %{public}@ updating notification %{public}@", className(),
                        NCLogDigest(request->notificationIdentifier()));
    _notificationViewController->updateNotificationRequest(request);
}

void KSFoyerMainPageContentViewController::withdrawNotificationRequest(const NCNotificationRequestRef& request) {
    NCLogDispatch().log("Destination %{public}@ withdrawing notification %{public}@", className(),
                        NCLogDigest(request->notificationIdentifier()));
    _notificationViewController->withdrawNotificationRequest(request);
}

bool KSFoyerMainPageContentViewController::isNotificationContentExtensionVisible(
    const NCNotificationRequestRef& request) const {
    if (participantState() != KSFoyerParticipantState::Active) return false;
    const auto content = contentViewControllers();
    const bool listed = std::find(content.begin(), content.end(), _notificationViewController) != content.end();
    return listed && _notificationViewController->isNotificationContentExtensionVisible(request);
}

// --- Delegates

void KSFoyerMainPageContentViewController::foyerStatusTextViewControllerContentDidChange(KSFoyerStatusTextViewController&) {
    view()->setNeedsLayout();
    rebuildAppearance();
}

void KSFoyerMainPageContentViewController::notificationListViewControllerHasContent(
    KSFoyerNotificationListViewController&, bool) {
    _addOrRemoveNotificationsListIfNecessary();
}

void KSFoyerMainPageContentViewController::settingsChangedValueForKey(const std::shared_ptr<TKSettings>&,
                                                                      const std::string&) {
    _addOrRemoveViewsAsAppropriate();
}

// --- Participant answers

void KSFoyerMainPageContentViewController::aggregateAppearance(KSFoyerAppearance& appearance) {
    KSFoyerPresentationViewController::aggregateAppearance(appearance);
    if (const auto presented = kitPresentedViewController()) {
        if (const auto* provider = dynamic_cast<const KSFoyerAppearanceProviding*>(presented.get())) {
            appearance.unionAppearance(KSFoyerAppearance::appearanceForProvider(provider).get());
        } else {
            const auto modal = KSFoyerAppearance::appearanceWithIdentifier("MainPageViewkitModal:" + presented->description());
            if (presented->modalPresentationStyle() == TKModalPresentationStyle::FullScreen) {
                modal->addComponent(KSFoyerComponent::statusBar()->flag(SWSettingFlagYes)->value(Value(1)));
            }
            appearance.unionAppearance(modal.get());
        }
    }
    if (_useFakeBlur) appearance.setBackgroundStyle(KSFoyerBackgroundStyle::MediumDark);
}

void KSFoyerMainPageContentViewController::aggregateBehavior(KSFoyerBehavior& behavior) {
    KSFoyerPresentationViewController::aggregateBehavior(behavior);
    const auto presented = kitPresentedViewController();
    if (!presented) return;
    KSFoyerBehavior presentedBehavior;
    if (const auto* provider = dynamic_cast<const KSFoyerBehaviorProviding*>(presented.get())) {
        presentedBehavior.unionBehavior(provider);
    } else {
        presentedBehavior.setIdleTimerMode(KSFoyerIdleTimerMode::Automatic);
        if (presented->modalPresentationStyle() == TKModalPresentationStyle::FullScreen) {
            presentedBehavior.setScrollingStrategy(KSFoyerScrollingStrategy::Disabled);
            presentedBehavior.setIdleTimerDuration(KSFoyerIdleTimerDuration::DeepInteraction);
            presentedBehavior.setIdleWarnMode(KSFoyerIdleWarnMode::Warn);
        } else {
            presentedBehavior.setIdleTimerDuration(KSFoyerIdleTimerDuration::UserAction);
        }
        if (std::dynamic_pointer_cast<NCNotificationShortLookViewController>(presented)) {
            presentedBehavior.addRestrictedCapabilities(KSFoyerCapabilityNotificationCenter);
        }
    }
    behavior.unionBehavior(&presentedBehavior);
}

void KSFoyerMainPageContentViewController::updateForPresentation(
    const std::shared_ptr<const KSFoyerPresentation>& presentation) {
    _foyerMainPageView()->updateForPresentation(presentation);
    KSFoyerPresentationViewController::updateForPresentation(presentation);
}

bool KSFoyerMainPageContentViewController::handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) {
    if (KSFoyerPresentationViewController::handleEvent(event) && event->isConsumable()) return true;
    switch (event->type()) {
        case KSFoyerEventType::AppearanceChanged:
            _addOrRemoveViewsAsAppropriate();
            if (const auto active = activeAppearance()) {
                _foyerMainPageView()->updateForLegibilitySettings(active->legibilitySettings());
                const auto wallpaper =
                    active->componentForTypeProperty(KSFoyerComponentType::Wallpaper, KSFoyerComponentPropertyHidden);
                _foyerMainPageView()->setFakeWallpaperVisible(!(wallpaper && wallpaper->isHidden()));
            }
            break;
        case KSFoyerEventType::BehaviorChanged:
            _addOrRemoveViewsAsAppropriate();
            break;
        case KSFoyerEventType::DidDeactivate:
            _nowPlayingController->setEnabled(false);
            _nowPlayingState = 0;
            // The root dismisses every page's presentation next; a new picture is made next time.
            _userPictureViewController = nullptr;
            break;
        case KSFoyerEventType::AuthenticationChanged: {
            const bool authenticated = event->value().asBool().value_or(false);
            _updateCallToActionTextAnimated(authenticated);
            if (authenticated) {
                _temporaryTesselFailureTextActive = false;
                _authenticatedSinceFingerOn = true;
                handleActionFromSender(KSFoyerAction::actionWithType(KSFoyerActionType::ResetIdleTimer),
                                       _weakSelf().lock());
            }
            break;
        }
        case KSFoyerEventType::BacklightChanged: {
            const double level = event->value().asDouble().value_or(0);
            const auto label = _foyerMainPageView()->callToActionLabel();
            if (level <= 0) {
                label->fadeOut();
            } else if (level > kBacklightFadeInLevel) {
                _updateCallToActionTextAnimated(false);
                label->fadeIn();
            }
            break;
        }
        case KSFoyerEventType::ScreenOn:
            if (!_notificationViewController->hasContent()) {
                DispatchQueue::global(QualityOfService::Utility)->async([] {
                    SystemNotificationCenter::sharedInstance()->post(
                        kNotificationListEmptyAtScreenOnNotification);
                });
            }
            break;
        case KSFoyerEventType::ScreenOff:
            _temporaryTesselFailureTextActive = false;
            _updateCallToActionTextAnimated(false);
            break;
        case KSFoyerEventType::FingerOn: {
            const bool biometrics = KSUIBiometricResource::sharedInstance()->hasBiometricAuthenticationCapabilityEnabled();
            const auto weakSelf = _weakSelf();
            DispatchQueue::main()->after(biometrics ? kFingerOnDelayWithBiometrics : kFingerOnDelayWithoutBiometrics,
                                         [weakSelf] {
                                             const auto self = weakSelf.lock();
                                             if (!self) return;
                                             if (!self->_authenticatedSinceFingerOn) {
                                                 self->_updateCallToActionTextAnimated(true);
                                                 self->_foyerMainPageView()->callToActionLabel()->fadeInImmediately(true);
                                             }
                                             self->_authenticatedSinceFingerOn = false;
                                         });
            break;
        }
        default:
            break;
    }
    return false;
}
