/*
 * Assembles a two-page lock screen, the main page and the passcode page side by side in a paging
 * scroll view, and keeps layout, tint, blur and legibility in agreement as the user moves between
 * them. Scroll callbacks turn the content offset into a fraction, 0 on the main page and 1 on the
 * passcode page, that drives the grabbers, text blur, tints and status bars. Sets of requester
 * names decide what is hidden or disabled, so independent callers do not undo one another. Helper
 * objects run the slider, grabbers, status bars, HUD and plugin, some calling back when colours
 * must be refreshed.
 */
#include "legacylock/KSLockScreenView.h"

#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "legacylock/KSLockScreenBatteryChargingView.h"
#include "legacylock/KSLockScreenBounceAnimator.h"
#include "legacylock/KSLockScreenDateViewController.h"
#include "legacylock/KSLockScreenDeviceInformationTextView.h"
#include "legacylock/KSLockScreenEmergencyCallViewController.h"
#include "legacylock/KSLockScreenPlugin.h"
#include "legacylock/KSLockScreenScrollView.h"
#include "legacylock/KSLockScreenTimerView.h"
#include "legacylock/KSLockScreenViewDelegate.h"
#include "legacylock/KSSlideUpAppGrabberView.h"
#include "lock/KSDeviceLockOutController.h"
#include "settings/KSLegibilitySettings.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperEffectView.h"
#include "wallpaper/KSWallpaperLegibilitySettingsProvider.h"
#include "workspace/KSDeviceAccessHost.h"

#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "kestrinefoundation/KSFLockScreenMetrics.h"
#include "kestrinefoundation/KSFTouchPassThroughView.h"
#include "kestrinefoundation/KSFVibrantSettings.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineuiservices/KSLockOverlayStylePropertiesFactory.h"
#include "kestrineuiservices/KSUIChevronView.h"
#include "kestrineuiservices/KSUICommon.h"
#include "kestrineuiservices/KSUILegibilityLabel.h"
#include "kestrineuiservices/KSUIPasscodeLockView.h"
#include "kestrineuiservices/KSUIVibrantButton.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKPropertyAnimation.h"
#include "toolkit/TKScreen.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// Requester sets match by string, so a hold and its release must pass the same name.
constexpr const char* kNotificationCenterRequester = "KSNotificationCenterIsPresentedRequester";
constexpr const char* kEmergencyCallRequester = "EmergencyCall";
constexpr const char* kTemporaryHysteresisRequester = "TemporaryPasscodeButtonHysteresis";
constexpr std::int64_t kLockVariant = 0;
constexpr double kDefaultHysteresis = 10;

using KSLockScreenViewSupport::applyHiddenForRequester;
using KSLockScreenViewSupport::centeredHorizontally;
using KSLockScreenViewSupport::isNearZero;
using KSLockScreenViewSupport::kEpsilon;
using KSLockScreenViewSupport::setViewAlphaHidden;

// A null, hidden or fully transparent view counts as not visible; its ancestors are not consulted.
bool isVisible(const std::shared_ptr<TKView>& view) { return view && !view->isHidden() && view->alpha() > 0; }

std::shared_ptr<KSLockScreenSettings> lockScreenSettings() {
    return KSShellServices::current().settings().prototypeController()->rootSettings()->lockScreenSettings();
}

std::shared_ptr<KSLegibilitySettings> tunableLegibilitySettings() {
    return KSShellServices::current().settings().prototypeController()->rootSettings()->legibilitySettings();
}

// The names a and b give "{(a, b)}", and an empty set gives "{()}".
std::string describeSet(const std::set<std::string>& set) {
    std::string text = "{(";
    bool first = true;
    for (const auto& requester : set) {
        text += first ? "" : ", ";
        text += requester;
        first = false;
    }
    return text + ")}";
}

std::shared_ptr<TKView> makeView(const Rect& frame = Rect{}) { return std::make_shared<TKView>(frame); }

} // namespace

// --- Construction

KSLockScreenView::KSLockScreenView(const Rect& frame)
    : KSAlertView(frame), _statusBars(std::make_unique<KSLockScreenStatusBars>(*this)),
      _hudContent(std::make_unique<KSLockScreenHUDContent>(
          *this,
          [](std::int64_t style) {
              return tunableLegibilitySettings()->logoutButtonTextStrengthForStyle(style);
          })),
      _pluginHost(std::make_unique<KSLockScreenPluginHost>(
          *this, KSLockScreenPluginHost::Hooks{[this] { _evaluateOverlaysForChange(); },
                                               [this] { _updateVibrantViewBackgrounds(); }})) {}

std::shared_ptr<KSLockScreenView> KSLockScreenView::withFrame(const Rect& frame) {
    auto view = std::make_shared<KSLockScreenView>(frame);
    // Building the tree needs sharedFromThis, which works once a shared pointer owns the view, so
    // it happens here and not in the constructor.
    view->_addViews();
    view->_legibilitySettings = std::make_shared<const TKLegibilitySettings>(1, nullptr);
    // _evaluateOverlaysForChange returns at once while this factory is null, so no tint is worked
    // out before this point.
    view->_defaultUnderlayPropertiesFactory = KSLockOverlayStylePropertiesFactory::overlayPropertiesFactoryWithStyle(1);
    view->_observeNotifications();
    return view;
}

KSLockScreenView::~KSLockScreenView() {
    if (_observerToken)
        NotificationCenter::defaultCenter()->removeObserver(_observerToken);
}

void KSLockScreenView::_addViews() {
    const Rect screen = TKScreen::mainScreen() ? TKScreen::mainScreen()->bounds() : bounds();
    const auto self = sharedFromThis<KSLockScreenView>();

    // The blur is a sibling behind the foreground, not a child of it, so it stays in place when
    // slideForegroundVerticallyBy moves the foreground.
    _wallpaperBlurView = std::make_shared<TKBackdropView>(screen);
    _wallpaperBlurView->setAlpha(0);
    _wallpaperBlurView->setBlurRadius(0);
    addSubview(_wallpaperBlurView);

    _foregroundView = makeView();
    addSubview(_foregroundView);

    // Added before the scroll view, the white layer lies beneath both pages.
    _whiteUnderlayView = makeView(screen);
    _whiteUnderlayView->setBackgroundColor(TKColor::whiteColor());
    _whiteUnderlayView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    _whiteUnderlayView->setAlpha(0);
    _foregroundView->addSubview(_whiteUnderlayView);

    _foregroundScrollView = std::make_shared<KSLockScreenScrollView>();
    _foregroundScrollView->setPagingEnabled(true);
    _foregroundScrollView->setShowsHorizontalScrollIndicator(false);
    _foregroundScrollView->setShowsVerticalScrollIndicator(false);
    _foregroundScrollView->setBounces(true);
    _foregroundScrollView->setDelegate(self);
    // The tint layers reach beyond the scroll view's frame to cover overscroll, and clipping would
    // cut them off.
    _foregroundScrollView->setClipsToBounds(false);
    _foregroundScrollView->setLockScreenView(self);
    _foregroundView->addSubview(_foregroundScrollView);

    // These two tint layers go in before the lock page and so lie beneath it. They stand behind
    // the passcode page and the area past its outer edge.
    _passcodeOverlayView = makeView();
    _passcodeOverlayView->setAlpha(0);
    _foregroundScrollView->addSubview(_passcodeOverlayView);
    _passcodeOverscrollBackgroundView = makeView();
    _passcodeOverscrollBackgroundView->setAlpha(0);
    _passcodeOverscrollBackgroundView->setHidden(true);
    _foregroundScrollView->addSubview(_passcodeOverscrollBackgroundView);

    _foregroundLockView = makeView();
    _foregroundScrollView->addSubview(_foregroundLockView);
    const auto flexible = TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight;
    // The order of adding sets the stacking within the page: tint, content, overlays, then the HUD
    // on top.
    _foregroundLockUnderlayView = makeView();
    _foregroundLockUnderlayView->setAlpha(0);
    _foregroundLockUnderlayView->setUserInteractionEnabled(false);
    _foregroundLockUnderlayView->setAutoresizingMask(flexible);
    _foregroundLockView->addSubview(_foregroundLockUnderlayView);
    _foregroundLockContentView = makeView();
    _foregroundLockContentView->setAutoresizingMask(flexible);
    _foregroundLockView->addSubview(_foregroundLockContentView);
    // The overlays' and the HUD's layers lie over the page's content: only
    // what they hold takes touches, the rest reach the content (the
    // notification rows) below.
    _foregroundLockContentOverlaysView = std::make_shared<KSFTouchPassThroughView>();
    _foregroundLockContentOverlaysView->setAutoresizingMask(flexible);
    _foregroundLockView->addSubview(_foregroundLockContentOverlaysView);
    _foregroundLockHUDView = std::make_shared<KSFTouchPassThroughView>();
    _foregroundLockHUDView->setAutoresizingMask(flexible);
    _foregroundLockView->addSubview(_foregroundLockHUDView);

    // A callback during this construction does nothing, as _updateVibrantViewBackgrounds returns
    // while _slideToUnlock is still null.
    _slideToUnlock =
        std::make_unique<KSLockScreenSlideToUnlock>(*this, [this] { _updateVibrantViewBackgrounds(); });
    // The background views must exist before the first _updateVibrantViewBackgrounds, which hands
    // them to the views they back.
    _slideToUnlockBackgroundView = KSWallpaperEffectView::withWallpaperVariant(kLockVariant);
    _slideToUnlockBackgroundView->setStyle(6);
    for (auto* background : {&_topGrabberBackgroundView, &_bottomGrabberBackgroundView, &_cameraGrabberBackgroundView,
                             &_bottomLeftGrabberBackgroundView, &_logoutButtonBackgroundView}) {
        *background = KSWallpaperEffectView::withWallpaperVariant(kLockVariant);
        (*background)->setStyle(10);
    }
    _updateVibrantViewBackgrounds();
    // If the helper calls back while it is being made, _updateLegibility returns early because no
    // legibility settings are set yet. Past that check it would read _grabbers, which is still
    // null.
    _grabbers =
        std::make_unique<KSLockScreenGrabbers>(*this, _shouldUseVibrancy(), [this] { _updateLegibility(); });
    _addBounceAnimator();
}

void KSLockScreenView::_addBounceAnimator() {
    _bounceAnimator = KSLockScreenBounceAnimator::withView(_foregroundLockView);
    _bounceAnimator->setSettings(lockScreenSettings()->horizontalBounceSettings());
    _bounceAnimator->setPresentingDelegate(sharedFromThis<KSLockScreenView>());
    // The animator belongs to this view, so its blocks hold the view weakly; a strong pointer
    // would form a cycle and keep both alive.
    const std::weak_ptr<KSLockScreenView> weakSelf = sharedFromThis<KSLockScreenView>();
    _bounceAnimator->setShouldBeginBlock([weakSelf](const std::shared_ptr<TKGestureRecognizer>& recognizer) {
        const auto self = weakSelf.lock();
        return self && self->presentingControllerGestureRecognizerShouldBegin(nullptr, recognizer);
    });
    // The displacement becomes an offset that uncovers the passcode page's edge. With a width of
    // 320, left to right, a displacement of 24 gives 320 - 24 = 296; right to left, the main
    // page's offset is 0 and it gives 24.
    _bounceAnimator->setTranslateBlock([weakSelf](double x) {
        if (const auto self = weakSelf.lock())
            self->_scrollBy(self->_rightToLeft ? x : -x);
    });
    // Completion and cancellation end alike: the page returns to its resting offset and the
    // presenting delegate hears that the presentation is over.
    const auto settle = [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_scrollBy(0);
            self->presentingControllerDidFinishPresentation(nullptr);
        }
    };
    _bounceAnimator->setCompletedBlock(settle);
    _bounceAnimator->setCanceledBlock(settle);
}

void KSLockScreenView::setPresentingDelegate(const std::shared_ptr<KSPresentingDelegate>& delegate) {
    _presentingDelegate = delegate;
    // The animator keeps reporting to this view and not to the new delegate. The view passes the
    // calls on with itself as the controller, so the delegate deals with one controller.
    _bounceAnimator->setPresentingDelegate(sharedFromThis<KSLockScreenView>());
}

bool KSLockScreenView::respondsToCoordinatedPresentingOperation(KSCoordinatedPresentingOperation operation) const {
    switch (operation) {
    case KSCoordinatedPresentingOperation::PresentingDelegate:
    case KSCoordinatedPresentingOperation::Gestures:
    case KSCoordinatedPresentingOperation::CancelGestureRecognizer:
    case KSCoordinatedPresentingOperation::ReenableGestureRecognizer:
    case KSCoordinatedPresentingOperation::TapExcludedViews:
        return true;
    default:
        return false;
    }
}

std::vector<std::shared_ptr<TKGestureRecognizer>> KSLockScreenView::gestures() const {
    // The page's own drag is one of them, so that the hint manager's pan
    // leaves a drag across the pages to the scroll view.
    auto gestures = _bounceAnimator->gestures();
    gestures.push_back(_foregroundScrollView->panGestureRecognizer());
    return gestures;
}

std::vector<std::shared_ptr<TKView>> KSLockScreenView::tapExcludedViews() const {
    return _bounceAnimator->tapExcludedViews();
}

void KSLockScreenView::cancelGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    // The page's pan belongs to the scroll view and is cancelled by disabling it; other
    // recognisers are the animator's business.
    const auto pan = _foregroundScrollView->panGestureRecognizer();
    if (recognizer == pan)
        pan->setEnabled(false);
    else
        _bounceAnimator->cancelGestureRecognizer(recognizer);
}

void KSLockScreenView::reenableGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    // The page's pan is enabled whichever recogniser is named, which undoes an earlier cancel.
    _foregroundScrollView->panGestureRecognizer()->setEnabled(true);
    _bounceAnimator->reenableGestureRecognizer(recognizer);
}

bool KSLockScreenView::presentingControllerGestureRecognizerShouldReceiveTouch(
    KSCoordinatedPresenting* controller, const std::shared_ptr<TKGestureRecognizer>& recognizer,
    const std::shared_ptr<TKTouch>& touch) {
    const auto delegate = presentingDelegate();
    (void)controller;
    // Without a delegate the touch is accepted. The delegate is given this view as the controller
    // in place of the one that asked.
    return !delegate || delegate->presentingControllerGestureRecognizerShouldReceiveTouch(this, recognizer, touch);
}

bool KSLockScreenView::presentingControllerGestureRecognizerShouldBegin(
    KSCoordinatedPresenting* controller, const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    const auto delegate = presentingDelegate();
    (void)controller;
    // Here too a missing delegate means yes, so the gestures work before a coordinator is
    // attached.
    return !delegate || delegate->presentingControllerGestureRecognizerShouldBegin(this, recognizer);
}

void KSLockScreenView::presentingControllerWillHandleGesture(KSCoordinatedPresenting* controller,
                                                             const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    (void)controller;
    if (const auto delegate = presentingDelegate())
        delegate->presentingControllerWillHandleGesture(this, recognizer);
}

void KSLockScreenView::presentingControllerDidFinishPresentation(KSCoordinatedPresenting* controller) {
    (void)controller;
    if (const auto delegate = presentingDelegate())
        delegate->presentingControllerDidFinishPresentation(this);
}

// The sign points towards the passcode page once updateTransitionWithTouchLocationVelocity has
// negated it: 24 lowers the offset in left-to-right layout, and -24 raises it in right-to-left
// layout.
double KSLockScreenView::hintDisplacement() const {
    const double displacement = _isTablet() ? 30 : 24;
    return _rightToLeft ? -displacement : displacement;
}

void KSLockScreenView::beginPresentationWithTouchLocationPresentationBegunHandler(const Point&,
                                                                                  std::function<void()> handler) {
    // Paging is off while the transition sets the offset, so the scroll view does not snap to a
    // page in between. endTransitionWithVelocityWasCancelledCompletion turns it on again.
    _foregroundScrollView->setPagingEnabled(false);
    if (handler)
        handler();
}

void KSLockScreenView::updateTransitionWithTouchLocationVelocity(const Point& location, const Point&) {
    _scrollBy(-location.x);
}

void KSLockScreenView::endTransitionWithVelocityWasCancelledCompletion(const Point&, bool,
                                                                       std::function<void(bool)> completion) {
    // The page goes back to its resting offset before paging returns. The completion receives true
    // for a cancelled transition as well.
    _scrollBy(0);
    _foregroundScrollView->setPagingEnabled(true);
    if (completion)
        completion(true);
}

// Stops a running page animation. Scrolling animates the layer's bounds, so animations on "bounds"
// or a path beneath it, such as "bounds.origin", are removed, and the scroll view takes over the
// presentation layer's bounds when there is one. Other animations on the layer carry on.
void KSLockScreenView::abortAnimatedTransition() {
    const auto layer = _foregroundScrollView->layer();
    bool removed = false;
    for (const auto& key : layer->animationKeys()) {
        const auto animation = std::dynamic_pointer_cast<const TKPropertyAnimation>(layer->animationForKey(key));
        if (animation && animation->keyPath().rfind("bounds", 0) == 0) {
            layer->removeAnimationForKey(key);
            removed = true;
        }
    }
    if (removed) {
        const auto presentation = layer->presentationLayer();
        if (presentation)
            _foregroundScrollView->setBounds(presentation->bounds());
    }
}

void KSLockScreenView::_observeNotifications() {
    const auto center = NotificationCenter::defaultCenter();
    const std::weak_ptr<KSLockScreenView> weakSelf = sharedFromThis<KSLockScreenView>();
    // One token serves the three subscriptions, so a single removeObserver in the destructor ends
    // them together.
    _observerToken = std::make_shared<Object>();
    const std::weak_ptr<Object> token = _observerToken;
    center->addObserver(token, "KSNotificationCenterControllerDidPresent", nullptr, [weakSelf](const Notification&) {
        if (const auto self = weakSelf.lock())
            self->_notificationCenterDidPresent();
    });
    // Both names lead to the same handler. If both arrive for one dismissal, the second finds the
    // flag cleared and does nothing.
    for (const char* name : {"KSNotificationCenterControllerMayDismiss", "KSNotificationCenterControllerWillDismiss"}) {
        center->addObserver(token, name, nullptr, [weakSelf](const Notification&) {
            if (const auto self = weakSelf.lock())
                self->_notificationCenterWillDismiss();
        });
    }
}

void KSLockScreenView::_notificationCenterDidPresent() {
    if (_isPresentingNotificationCenter)
        return;
    // The flag pairs one hide with one release, however often the notices repeat.
    _isPresentingNotificationCenter = true;
    _slideToUnlock->setSlideToUnlockHiddenForRequester(true, kNotificationCenterRequester);
}

void KSLockScreenView::_notificationCenterWillDismiss() {
    if (!_isPresentingNotificationCenter)
        return;
    _isPresentingNotificationCenter = false;
    _slideToUnlock->setSlideToUnlockHiddenForRequester(false, kNotificationCenterRequester);
}

bool KSLockScreenView::_isTablet() const { return KSDeviceIsTablet(); }

void KSLockScreenView::setLayoutRightToLeft(bool rightToLeft) {
    if (_rightToLeft == rightToLeft)
        return;
    _rightToLeft = rightToLeft;
    setNeedsLayout();
}

// --- Hosted content

void KSLockScreenView::setNotificationView(std::shared_ptr<TKView> view) {
    // The old view leaves the tree before the pointer is replaced; passing null just removes it.
    if (_notificationView)
        _notificationView->removeFromSuperview();
    _notificationView = std::move(view);
    if (!_notificationView)
        return;
    _foregroundLockContentView->addSubview(_notificationView);
    // Hide requests outlive the view they were made for, so a view that arrives while one is held
    // starts out hidden.
    setViewAlphaHidden(_notificationView, !_notificationsHiddenRequesters.empty());
}

void KSLockScreenView::setPasscodeView(std::shared_ptr<KSUIPasscodeLockView> view) {
    if (_passcodeView == view)
        return;
    // The changed drag threshold, or the scrolling hold, was set up for the keypad that is
    // leaving, so it is dropped first.
    setEnableTemporaryPasscodeButtonHysteresis(false);
    if (_passcodeView)
        _passcodeView->removeFromSuperview();
    _passcodeView = std::move(view);
    if (_passcodeView) {
        _passcodeView->setBackgroundLegibilitySettingsProvider(
            std::make_shared<KSWallpaperLegibilitySettingsProvider>(kLockVariant));
        _foregroundScrollView->addSubview(_passcodeView);
    }
    _foregroundScrollView->setPasscodeView(_passcodeView);
    // Applies the hide requests and the current tint to the new view, and brings the tint layers
    // in line with whether a passcode view is there.
    _passcodePropertiesChanged();
    setNeedsLayout();
}

bool KSLockScreenView::hasTransparentUnderlay() const { return isNearZero(_foregroundLockUnderlayView->alpha()); }

// --- Window and appearance

void KSLockScreenView::willMoveToWindow(const std::shared_ptr<TKWindow>& newWindow) {
    KSAlertView::willMoveToWindow(newWindow);
    NotificationCenter::defaultCenter()->post(kWillMoveToWindowNotification, sharedFromThis<KSLockScreenView>());
}

void KSLockScreenView::didMoveToWindow() {
    KSAlertView::didMoveToWindow();
    // Moving to or from a window can leave a scroll animation without its end callback, so waiting
    // completions run here and are not left pending.
    _runScrollCompletions();
    NotificationCenter::defaultCenter()->post(kDidMoveToWindowNotification, sharedFromThis<KSLockScreenView>());
}

// From here on the scroll callbacks no longer reach this view, so scrolling does not tint, blur or
// change the current page.
void KSLockScreenView::noteWillDisappear() { _foregroundScrollView->setDelegate(nullptr); }

// The requester sets are written out by name, so a part that stays hidden or a scroll that stays
// disabled can be traced to whoever still holds it.
std::string KSLockScreenView::_debugDescription() const {
    std::ostringstream text;
    const Rect f = frame();
    const Rect b = bounds();
    text << "<KSLockScreenView:" << static_cast<const void*>(this) << " - alpha:" << alpha()
         << ", hidden:" << (isHidden() ? "YES" : "NO") << ", frame:{{" << f.origin.x << ", " << f.origin.y << "}, {"
         << f.size.width << ", " << f.size.height << "}}, bounds:{{" << b.origin.x << ", " << b.origin.y << "}, {"
         << b.size.width << ", " << b.size.height << "}}>:";
    const auto line = [&text](const char* label, const std::string& value) {
        text << "\n            \t" << label << ": " << value;
    };
    line("foregroundHiddenRequesters", describeSet(_foregroundHiddenRequesters));
    line("foregroundContentHiddenRequesters", describeSet(_foregroundContentHiddenRequesters));
    line("foregroundContentOverlaysHiddenRequesters", describeSet(_foregroundContentOverlaysHiddenRequesters));
    line("foregroundHUDHiddenRequesters", describeSet(_foregroundHUDHiddenRequesters));
    line("zoomDownOverlaysHiddenRequesters", describeSet(_zoomDownOverlaysHiddenRequesters));
    line("contentUnderlayRequesters", describeSet(_contentUnderlayRequesters));
    line("contentUnderlayColorOverride", _contentUnderlayOverride ? _contentUnderlayOverride->description() : "(null)");
    line("modalAlertRequesters", describeSet(_modalAlertRequesters));
    line("notificationsHiddenRequesters", describeSet(_notificationsHiddenRequesters));
    line("passcodeHiddenRequesters", describeSet(_passcodeHiddenRequesters));
    line("topGrabberHiddenRequesters", describeSet(_grabbers->topGrabberHiddenRequesters()));
    line("bottomGrabberHiddenRequesters", describeSet(_grabbers->bottomGrabberHiddenRequesters()));
    line("cameraGrabberHiddenRequesters", describeSet(_grabbers->cameraGrabberHiddenRequesters()));
    line("bottomLeftGrabberHiddenRequesters", describeSet(_grabbers->bottomLeftGrabberHiddenRequesters()));
    line("statusTextHiddenRequesters", describeSet(_hudContent->statusTextHiddenRequesters()));
    line("overlaysHiddenRequesters", describeSet(_foregroundContentOverlaysHiddenRequesters));
    line("slideToUnlockHiddenRequesters", describeSet(_slideToUnlock->hiddenRequesters()));
    line("logoutButtonHiddenRequesters", describeSet(_hudContent->logoutButtonHiddenRequesters()));
    line("deviceInformationTextHiddenRequesters",
         describeSet(_hudContent->deviceInformationTextHiddenRequesters()));
    line("pluginHiddenRequesters", describeSet(_pluginHost->hiddenRequesters()));
    line("scrollingDisabledRequesters", describeSet(_scrollingDisabledRequesters));
    line("scrollViewInteractionDisabledRequesters", describeSet(_scrollViewInteractionDisabledRequesters));
    const auto props = _defaultUnderlayPropertiesFactory->propertiesWithDeviceDefaultGraphicsQuality();
    std::ostringstream underlay;
    underlay << "{tintAlpha = " << props.tintAlpha << "; blurRadius = " << props.blurRadius << "}";
    line("defaultUnderlayProperties", underlay.str());
    line("wallpaperView", _wallpaperBlurView->description());
    return text.str();
}

// --- Layout

bool KSLockScreenView::_shouldAnimatePropertyWithKey(const std::string& key) const {
    // zPosition is animated in addition to the properties that animate by default.
    return key == "zPosition" || TKViewAnimatesPropertyByDefault(key);
}

void KSLockScreenView::layoutSubviews() {
    KSAlertView::layoutSubviews();
    _wallpaperBlurView->setFrame(bounds());
    _layoutForegroundView();
}

void KSLockScreenView::_layoutForegroundView() {
    const Rect b = bounds();
    // The slide's translation is part of the frame, so a layout pass in mid-slide leaves the
    // foreground where the transform has put it: a translation of -100 gives y = -100.
    _foregroundView->setFrame(Rect::make(b.origin.x, _foregroundTranslationY, b.size.width, b.size.height));
    // The scroll view is laid out before the chevrons, because _percentScrolled divides by its
    // width.
    _layoutScrollView();
    // Backgrounds are sampled from the wallpaper at the views' positions on screen, so they are
    // refreshed when the helper returns true.
    if (_grabbers->layoutChevronsForPercentScrolled(_percentScrolled()))
        _updateVibrantViewBackgrounds();
    _pluginHost->layoutPluginView();
    if (_bounceAnimator && _bounceAnimator->view())
        _bounceAnimator->addTapExcludedZone(convertRectToView(shimraGestureZone(), _bounceAnimator->view()));
}

void KSLockScreenView::setShimraGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    // Setting the same recogniser again changes nothing, while null just detaches the old one.
    // After a change the delegate is asked to reset its coordination, since the set of gestures is
    // different.
    if (recognizer == _shimraGestureRecognizer)
        return;
    if (_shimraGestureRecognizer)
        _foregroundScrollView->removeGestureRecognizer(_shimraGestureRecognizer);
    _shimraGestureRecognizer = recognizer;
    if (recognizer)
        _foregroundScrollView->addGestureRecognizer(recognizer);
    if (const auto delegate = this->delegate())
        delegate->resetCoordinatedPresentingController(sharedFromThis<KSLockScreenView>());
}

// The zone is the full-width band between the bottom of the date and the top of the slider. A date
// that ends at 180 and a slider that starts at 500 give a height of 320; if they overlap, the
// height is 0. Without a date in the tree the band starts at 0.
Rect KSLockScreenView::shimraGestureZone() const {
    const auto self = std::const_pointer_cast<KSLockScreenView>(sharedFromThis<const KSLockScreenView>());
    const auto& date = _hudContent->dateView();
    const double top =
        date && date->superview() ? date->superview()->convertRectToView(date->frame(), self).maxY() : 0;
    const double bottom = _slideToUnlock->frameInView(self).origin.y;
    return Rect::make(0, top, bounds().size.width, std::max(bottom - top, 0.0));
}

void KSLockScreenView::_layoutScrollView() {
    const Rect foreground = _foregroundView->bounds();
    // An unchanged frame is not set again, so a layout pass during a scroll leaves the scroll
    // view's geometry alone.
    if (_foregroundScrollView->frame() != foreground)
        _foregroundScrollView->setFrame(foreground);
    // Two page widths, one for the passcode and one for the main page, in either layout direction.
    _foregroundScrollView->setContentSize(Size{foreground.size.width * 2, foreground.size.height});
    // The lock page comes first because _layoutOverlayViews measures its content view.
    _layoutLockView();
    _layoutPasscodeView();
    _layoutEmergencyCallView();
    _layoutOverlayViews();
}

void KSLockScreenView::_layoutLockView() {
    // With a width of 320 the main page lies at x = 320 in left-to-right layout and at 0 in
    // right-to-left layout; the passcode page takes the other place.
    Rect page = bounds();
    if (!_rightToLeft)
        page.origin.x += page.size.width;
    _foregroundLockView->setFrame(page);
    _layoutLockContentView();
    _layoutLockHUDView();
}

void KSLockScreenView::_layoutLockContentView() {
    if (_grabbers->layoutCornerGrabbers())
        _updateVibrantViewBackgrounds();
    // While the list's geometry is relinquished its frame is left alone, so that this pass does
    // not overwrite a frame set elsewhere.
    if (_notificationView && !_relinquishedGeometry.isRelinquishingNotificationListViewGeometry()) {
        _notificationView->setFrame(_foregroundLockContentView->bounds());
        _notificationView->layoutIfNeeded();
    }
}

void KSLockScreenView::_layoutLockHUDView() {
    _hudContent->layoutDateView();
    // The slider is placed before layoutAroundSlideToUnlock, which arranges other HUD parts around
    // it.
    if (_slideToUnlock->layoutInHUD(_foregroundLockHUDView->bounds(), !_contentUnderlayRequesters.empty()))
        _updateVibrantViewBackgrounds();
    _hudContent->layoutAroundSlideToUnlock();
    _statusBars->layoutFakeStatusBars();
}

void KSLockScreenView::_layoutPasscodeView() {
    if (!_passcodeView)
        return;
    // A frame is not dependable while a transform is in force, so the transform is taken off, the
    // frame set and the transform put back. The passcode view has one while the emergency call
    // screen has pushed it aside.
    const AffineTransform transform = _passcodeView->transform();
    _passcodeView->setTransform(AffineTransform::identity());
    Rect frame = bounds();
    if (_rightToLeft)
        frame.origin.x += frame.size.width;
    _passcodeView->setFrame(frame);
    _passcodeView->setTransform(transform);
    _passcodeView->setNeedsLayout();
}

void KSLockScreenView::_layoutEmergencyCallView() {
    if (!_emergencyCallView)
        return;
    // The call view may be in mid-slide, so its transform is lifted and restored in the same way.
    const AffineTransform transform = _emergencyCallView->transform();
    _emergencyCallView->setTransform(AffineTransform::identity());
    _emergencyCallView->setFrame(bounds());
    _emergencyCallView->setTransform(transform);
}

// --- Requesters

void KSLockScreenView::setForegroundHiddenForRequester(bool hidden, const std::string& requester) {
    // The sets hold names and not counts: a caller that hides twice needs one release, while two
    // callers need one each before the view returns.
    applyHiddenForRequester(_foregroundHiddenRequesters, hidden, requester,
                            [this](bool h) { setViewAlphaHidden(_foregroundView, h); });
}

void KSLockScreenView::setLockContentHiddenForRequester(bool hidden, const std::string& requester) {
    applyHiddenForRequester(_foregroundContentHiddenRequesters, hidden, requester,
                            [this](bool h) { setViewAlphaHidden(_foregroundLockContentView, h); });
}

void KSLockScreenView::setLockHUDHiddenForRequester(bool hidden, const std::string& requester) {
    applyHiddenForRequester(_foregroundHUDHiddenRequesters, hidden, requester,
                            [this](bool h) { setViewAlphaHidden(_foregroundLockHUDView, h); });
}

void KSLockScreenView::setLockContentOverlaysHiddenForRequester(bool hidden, const std::string& requester) {
    // Hiding acts on the overlay views themselves, which include the zoom-down bars even though
    // those sit in the scroll view and not in the overlays' layer.
    applyHiddenForRequester(_foregroundContentOverlaysHiddenRequesters, hidden, requester, [this](bool h) {
        for (const auto& overlay : _contentOverlays)
            setViewAlphaHidden(overlay, h);
    });
}

void KSLockScreenView::setPasscodeHiddenForRequester(bool hidden, const std::string& requester) {
    applyHiddenForRequester(_passcodeHiddenRequesters, hidden, requester,
                            [this](bool h) { setViewAlphaHidden(_passcodeView, h); });
    // Runs after the set has changed, because it works out the passcode's alpha and the state of
    // the tint layers from whether the set is empty.
    _passcodePropertiesChanged();
}

void KSLockScreenView::setNotificationsHiddenForRequester(bool hidden, const std::string& requester) {
    applyHiddenForRequester(_notificationsHiddenRequesters, hidden, requester,
                            [this](bool h) { setViewAlphaHidden(_notificationView, h); });
    _updateVibrantViewBackgrounds();
}

void KSLockScreenView::setScrollingDisabledForRequester(bool disabled, const std::string& requester) {
    // Disabling is applied on each call, even for a name already held. Scrolling that was switched
    // on directly, as at the end of an emergency call, is thus switched off again.
    if (disabled) {
        _scrollingDisabledRequesters.insert(requester);
        _setScrollingEnabled(false);
        return;
    }
    applyHiddenForRequester(_scrollingDisabledRequesters, false, requester,
                            [this](bool) { _setScrollingEnabled(true); });
}

void KSLockScreenView::setScrollViewInteractionDisabledForRequester(bool disabled, const std::string& requester) {
    KSLogCommon().info("setting lock screen scroll view interaction disabled (%d) for reason %@", disabled ? 1 : 0,
                       requester);
    applyHiddenForRequester(_scrollViewInteractionDisabledRequesters, disabled, requester,
                            [this](bool d) { _foregroundScrollView->setUserInteractionEnabled(!d); });
}

void KSLockScreenView::setDimmingOverlaysHiddenForZoomDownForRequestor(bool hidden, const std::string& requester) {
    // Each hide rebuilds the bars, even for a name already held, so they take up the current tint
    // alpha.
    if (hidden) {
        _zoomDownOverlaysHiddenRequesters.insert(requester);
        _addZoomDownOverlayViews();
        return;
    }
    applyHiddenForRequester(_zoomDownOverlaysHiddenRequesters, false, requester,
                            [this](bool) { _removeZoomDownOverlayViews(); });
}

bool KSLockScreenView::notificationsViewHidden() const { return !_notificationsHiddenRequesters.empty(); }

// --- Pages and scrolling

std::int64_t KSLockScreenView::pageNumberForLockScreenPage(std::int64_t page) const {
    // Left to right, the passcode is number 0 and the main page number 1; right to left they swap.
    // Numbers follow the content offset, while page constants keep their meaning in both
    // directions.
    if (page == kPasscodePage)
        return _rightToLeft ? 1 : 0;
    if (page == kMainPage)
        return _rightToLeft ? 0 : 1;
    return kInvalidPageNumber;
}

// Any number that is not the main page's counts as the passcode page, so callers that start from a
// raw offset clamp it to 0 or 1 first.
std::int64_t KSLockScreenView::lockScreenPageForPageNumber(std::int64_t number) const {
    return number == (_rightToLeft ? 0 : 1) ? kMainPage : kPasscodePage;
}

double KSLockScreenView::horizontalOffsetForLockScreenPage(std::int64_t page) const {
    // With a width of 320, left to right, the main page rests at 320 and the passcode page at 0.
    return static_cast<double>(pageNumberForLockScreenPage(page)) * bounds().size.width;
}

// The fraction is 0 on the main page and 1 on the passcode page in both directions. With a width
// of 320 and x = 80 it is 0.75 left to right and 0.25 right to left. It is not clamped: overscroll
// to x = -32, left to right, gives 1.1. Before the first layout the width is 0 and so is the
// result.
double KSLockScreenView::_percentScrolledForOffset(double x) const {
    const double width = _foregroundScrollView->frame().size.width;
    if (width <= 0)
        return 0;
    return _rightToLeft ? x / width : 1 - x / width;
}

double KSLockScreenView::_percentScrolled() const {
    return _percentScrolledForOffset(_foregroundScrollView->contentOffset().x);
}

bool KSLockScreenView::_isScrollOffsetOnPage() const {
    const double expected =
        static_cast<double>(pageNumberForLockScreenPage(_currentPage)) * _foregroundScrollView->bounds().size.width;
    // Less than a point away counts as on the page, which absorbs rounding in the offset.
    return std::fabs(_foregroundScrollView->contentOffset().x - expected) < 1;
}

void KSLockScreenView::scrollToPageAnimatedCompletion(std::int64_t page, bool animated, Completion completion) {
    // When there is nothing to scroll, the completion runs at once and is not queued for an end
    // that would not come.
    if (page == _currentPage || pageNumberForLockScreenPage(page) >= 2) {
        if (completion)
            completion();
        return;
    }
    // The completion is queued before the offset moves, because the path without animation
    // finishes, and runs the queue, within this call.
    if (completion)
        _scrollCompletionBlocks.push_back(std::move(completion));
    const Point offset{horizontalOffsetForLockScreenPage(page), _foregroundScrollView->bounds().origin.y};
    if (_foregroundScrollView->window() && animated) {
        _statusBars->beginCrossfadingFakeStatusBars(_percentScrolled());
        _foregroundScrollView->setContentOffsetAnimated(offset, true);
    } else {
        // Without a window or animation no end-of-animation callback is expected, so the finish is
        // called by hand. The animated path gets there through scrollViewDidEndScrollingAnimation.
        _foregroundScrollView->setContentOffset(offset);
        _scrollingDidFinish();
    }
}

void KSLockScreenView::resetContentOffsetToCurrentPage() {
    _foregroundScrollView->setContentOffset(
        Point{horizontalOffsetForLockScreenPage(_currentPage), _foregroundScrollView->bounds().origin.y});
}

// The displacement counts from the current page's resting offset and does not add up over calls,
// which is why _scrollBy(0) returns to the page.
void KSLockScreenView::_scrollBy(double x) {
    _foregroundScrollView->setContentOffset(
        Point{horizontalOffsetForLockScreenPage(_currentPage) + x, _foregroundScrollView->bounds().origin.y});
}

void KSLockScreenView::_setScrollingEnabled(bool enabled) { _foregroundScrollView->setScrollEnabled(enabled); }

void KSLockScreenView::_runScrollCompletions() {
    // The list is moved out before it is run, so a completion that starts another scroll adds to a
    // fresh list and not to the one being walked. The clear gives the moved-from vector a definite
    // empty state.
    auto completions = std::move(_scrollCompletionBlocks);
    _scrollCompletionBlocks.clear();
    for (auto& completion : completions)
        completion();
}

void KSLockScreenView::_setCurrentPage(std::int64_t page) {
    if (page == _currentPage)
        return;
    // The page is updated before the delegate is told, so a delegate that asks for it gets the new
    // one.
    _currentPage = page;
    if (const auto delegate = this->delegate())
        delegate->lockScreenViewDidScrollToPage(*this, page);
    // The drag threshold serves the keypad, so it goes when the passcode page is left.
    if (page != kPasscodePage)
        setEnableTemporaryPasscodeButtonHysteresis(false);
}

void KSLockScreenView::setEnableTemporaryPasscodeButtonHysteresis(bool enable) {
    const auto pan = _foregroundScrollView->panGestureRecognizer();
    if (!enable) {
        // Both possible effects are undone, whichever one was applied, because the behaviour
        // setting may have changed since.
        setScrollingDisabledForRequester(false, kTemporaryHysteresisRequester);
        pan->_setHysteresis(kDefaultHysteresis);
        return;
    }
    const auto settings = lockScreenSettings()->passcodeSettings();
    switch (settings->scrollBehavior()) {
    case 0:
        pan->_setHysteresis(kDefaultHysteresis);
        break;
    case 1:
        pan->_setHysteresis(settings->fixedHysteresis());
        break;
    case 3:
        // This behaviour holds scrolling under its own requester name, so holds by others stay in
        // force when it is released.
        setScrollingDisabledForRequester(true, kTemporaryHysteresisRequester);
        break;
    default: {
        // The drag must cross a key, two gaps and a share of the next key before it scrolls, so a
        // finger that slips a little on the keypad does not move the page. For a key of 75, a gap
        // of 15 and a share of 0.5, that is 75 + 30 + 37.5 = 142.5.
        const double circle = KSUIPasscodeLockView::kKeySize;
        const double spacing = KSUIPasscodeLockView::kKeySpacing;
        pan->_setHysteresis(circle + spacing + spacing + circle * settings->percentOfNextButtonIncluded());
        break;
    }
    }
}

// The common end of a scroll, reached from a drag without deceleration, from deceleration, from an
// animated scroll and from an unanimated page change.
void KSLockScreenView::_scrollingDidFinish() {
    const double width = _foregroundScrollView->frame().size.width;
    const double raw = width > 0 ? _foregroundScrollView->contentOffset().x / width : 0;
    // The nearest page wins: with a width of 320, an offset of 150 gives 0 and 170 gives 1. The
    // clamp keeps overscroll on a real page, as when -200 rounds to -1 and becomes 0.
    const auto number = std::clamp<std::int64_t>(std::lround(static_cast<float>(raw)), 0, 1);
    const std::int64_t page = lockScreenPageForPageNumber(number);
    // The delegate hears of the end before _setCurrentPage runs, so the view still reports the
    // page the scroll started from.
    if (const auto delegate = this->delegate())
        delegate->lockScreenViewDidEndScrollingOnPage(*this, page);
    presentingControllerDidFinishPresentation(nullptr);
    _setCurrentPage(page);
    _statusBars->endCrossfadingFakeStatusBars();
    // Completions run once the current page and the status bars have settled, so they see the
    // final state.
    _runScrollCompletions();
    // A zero point marks that no drag is recorded; scrollViewWillBeginDragging takes a new start
    // when it finds one.
    _startingContentOffset = Point{};
    _scrolling = false;
}

void KSLockScreenView::scrollViewWillBeginDragging(const std::shared_ptr<TKScrollView>&) {
    if (const auto delegate = this->delegate())
        delegate->lockScreenViewDidBeginScrolling(*this);
    presentingControllerWillHandleGesture(nullptr, _foregroundScrollView->panGestureRecognizer());
    // A hint transition may have left paging off, and this drag has to end on a page.
    _foregroundScrollView->setPagingEnabled(true);
    // The bounce also sets the content offset, so it has to stop before the finger takes over.
    if (_bounceAnimator->isAnimating())
        _bounceAnimator->cancelAnimation();
    // A second drag that begins before the first has settled keeps the first one's start, so both
    // count towards the distance that turns the page.
    if (_startingContentOffset == Point{})
        _startingContentOffset = _foregroundScrollView->contentOffset();
    _scrolling = true;
    _statusBars->beginCrossfadingFakeStatusBars(_percentScrolled());
}

void KSLockScreenView::scrollViewDidScroll(const std::shared_ptr<TKScrollView>&) {
    // One fraction is worked out and passed to each part below, so they agree for a given offset.
    const double p = _percentScrolled();
    _grabbers->adjustTopAndBottomGrabbersForPercentScrolled(p);
    _slideToUnlock->adjustTextBlurForPercentScrolled(p);
    _slideToUnlock->animateWhileVisible(
        Rect{_foregroundScrollView->contentOffset(), _foregroundScrollView->bounds().size},
        _foregroundLockView);
    _updateBlurAndPasscodeViewForPercentScrolled(p);
    _statusBars->updateFakeStatusBarsForPercentScrolled(p);
    if (const auto delegate = this->delegate())
        delegate->lockScreenViewDidScrollWithNewScrollPercentageTracking(p, _foregroundScrollView->isTracking());
}

void KSLockScreenView::scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<TKScrollView>&,
                                                                                const Point& velocity,
                                                                                Point* target) {
    const double w = _foregroundScrollView->frame().size.width;
    if (w <= 0 || !target)
        return;
    const double v = velocity.x;
    // The number of the page the drag started on: a start of 320 in a width of 320 gives 1, the
    // main page in left-to-right layout.
    const auto startNumber = static_cast<std::int64_t>(_startingContentOffset.x / w);
    const double c = _isTablet() ? lockScreenSettings()->mainToTodayViewSlideCompletionPercentage()
                                 : lockScreenSettings()->mainToCameraViewSlideCompletionPercentage();
    // The passcode page lies at the lower offset in left-to-right layout and at the higher one in
    // right-to-left layout, so the sign flips. A release without speed counts as towards it.
    const bool towardPasscode = _rightToLeft ? v >= 0 : v <= 0;
    if (lockScreenPageForPageNumber(startNumber) == kMainPage && towardPasscode) {
        // A drag from the main page turns the page by distance. With a width of 320 and a
        // threshold of 0.3, a drag from 320 to 200 covers 120, more than the 96 needed, so the
        // target becomes 0, the passcode page. A drag to 250 covers 70 and returns to 320. Other
        // drags keep the target that the scroll view chose.
        double dragged = _startingContentOffset.x - _foregroundScrollView->contentOffset().x;
        if (_rightToLeft)
            dragged = -dragged;
        std::int64_t number = dragged >= w * c ? pageNumberForLockScreenPage(kPasscodePage) : startNumber;
        number = std::clamp<std::int64_t>(number, 0, 1);
        target->x = w * static_cast<double>(number);
    }
    if (const auto delegate = this->delegate()) {
        const double velocityPercentage = _rightToLeft ? -v / w : 1 - v / w;
        delegate->lockScreenViewWillEndDraggingWithPercentScrolledPercentScrolledVelocityTargetScrollPercentage(
            _percentScrolled(), velocityPercentage, _percentScrolledForOffset(target->x));
    }
}

void KSLockScreenView::scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<TKScrollView>&, bool decelerate) {
    // Without deceleration no further callback follows the drag, so the scroll ends here;
    // otherwise scrollViewDidEndDecelerating ends it.
    if (!decelerate)
        _scrollingDidFinish();
}

void KSLockScreenView::scrollViewDidEndDecelerating(const std::shared_ptr<TKScrollView>&) { _scrollingDidFinish(); }

void KSLockScreenView::scrollViewDidEndScrollingAnimation(const std::shared_ptr<TKScrollView>&) {
    _scrollingDidFinish();
}

void KSLockScreenView::slideForegroundVerticallyBy(double translation) {
    // The value is stored as well as applied, because _layoutForegroundView puts it into the frame
    // on the next pass.
    _foregroundTranslationY = translation;
    _foregroundView->setTransform(AffineTransform::makeTranslation(0, translation));
}

void KSLockScreenView::abortAnimatedForegroundSlide() {
    const auto layer = _foregroundView->layer();
    for (const auto& key : layer->animationKeys()) {
        const auto animation = std::dynamic_pointer_cast<const TKPropertyAnimation>(layer->animationForKey(key));
        if (animation && animation->keyPath().rfind("transform", 0) == 0) {
            // The transform now on screen is read before the animation goes, then made the view's
            // own, so the foreground stops where it is seen instead of jumping to its end
            // position. Without a presentation layer the view's own transform is kept.
            const auto presentation = layer->presentationLayer();
            const auto shown = presentation ? presentation->affineTransform() : _foregroundView->transform();
            layer->removeAnimationForKey(key);
            _foregroundView->setTransform(shown);
        }
    }
}

// The slide-up gesture blurs the slider text as though the passcode page were fully scrolled in,
// and slideUpGestureDidCleanup takes it back to the main page's state.
void KSLockScreenView::slideUpGestureDidBegin() {
    TKView::animateWithDurationAnimations(0.2,
                                          [this] { _slideToUnlock->adjustTextBlurForPercentScrolled(1); });
}

void KSLockScreenView::slideUpGestureDidCleanup() {
    TKView::animateWithDurationAnimations(0.2,
                                          [this] { _slideToUnlock->adjustTextBlurForPercentScrolled(0); });
}

// --- Underlays, overlays and the passcode tint

void KSLockScreenView::addLockContentUnderlayWithRequester(const std::string& requester) {
    // insert reports whether the name was new, so a repeated request does not evaluate the
    // overlays again.
    if (_contentUnderlayRequesters.insert(requester).second)
        _evaluateOverlaysForChange();
}

void KSLockScreenView::removeLockContentUnderlayWithRequester(const std::string& requester) {
    if (_contentUnderlayRequesters.erase(requester) > 0)
        _evaluateOverlaysForChange();
}

bool KSLockScreenView::hasLockContentUnderlayRequesterOtherThanRequester(const std::string& requester) const {
    // Names in the set are unique, so with two or more at least one is someone else's. The set {a}
    // asked about a gives false, {a, b} asked about a gives true, and an empty set gives false.
    if (_contentUnderlayRequesters.size() >= 2)
        return true;
    return _contentUnderlayRequesters.size() == 1 && *_contentUnderlayRequesters.begin() != requester;
}

void KSLockScreenView::setLockContentUnderlayPropertiesFactoryOverride(
    std::shared_ptr<KSLockOverlayStylePropertiesFactory> factory) {
    // The override shows while at least one underlay requester is present; null returns to the
    // default look.
    _contentUnderlayOverride = std::move(factory);
    _evaluateOverlaysForChange();
}

void KSLockScreenView::addLockContentOverlay(const std::shared_ptr<TKView>& view) {
    if (!view)
        return;
    view->setFrame(_foregroundLockContentOverlaysView->bounds());
    view->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    // Membership in this list counts beyond hiding: _updateBlurAndPasscodeViewForPercentScrolled
    // checks whether it is empty before it lets a scroll change the tint.
    _contentOverlays.push_back(view);
    _foregroundLockContentOverlaysView->addSubview(view);
    setNeedsLayout();
}

void KSLockScreenView::removeLockContentOverlay(const std::shared_ptr<TKView>& view) {
    std::erase(_contentOverlays, view);
    if (view)
        view->removeFromSuperview();
}

void KSLockScreenView::_passcodePropertiesChanged() {
    // The passcode shows when there is a view and nobody asks to hide it. The overlay layer stands
    // in for its background when it does not show, except during an emergency call, while the
    // overscroll layer accompanies it when it does.
    const bool visible = _passcodeView && _passcodeHiddenRequesters.empty();
    if (_passcodeView)
        _passcodeView->setAlpha(visible ? 1 : 0);
    _passcodeOverlayView->setHidden(visible || _showingEmergencyCall);
    _passcodeOverscrollBackgroundView->setHidden(!visible);
    _evaluateOverlaysForChange();
}

bool KSLockScreenView::_needsRealBlur() const {
    // The backdrop view does the blurring just when the radius is above zero and the plugin uses
    // presentation style 3; in other cases _setCurrentBlurRadius hides it.
    return _currentBlurRadius > 0 && !isNearZero(_currentBlurRadius) &&
           _pluginHost->pluginPresentationStyle() == 3;
}

KSLockOverlayStyleProperties KSLockScreenView::_overlayStylePropertiesFromPropertiesFactory(
    const KSLockOverlayStylePropertiesFactory& factory) const {
    // The choice rests on the radius in force at the time of the call, since callers fetch the
    // properties first and set the new radius afterwards.
    return _needsRealBlur() ? factory.propertiesWithDeviceDefaultGraphicsQuality()
                            : factory.propertiesWithGraphicsQuality(100);
}

void KSLockScreenView::_setCurrentBlurRadius(double radius) {
    // The radius is stored first because _needsRealBlur reads it on the next line.
    _currentBlurRadius = radius;
    _wallpaperBlurView->setHidden(!_needsRealBlur());
    _wallpaperBlurView->setBlurRadius(radius);
}

// Chooses between two looks. A requested override, unless it has style 4, gives a tint and blur
// that stay the same across both pages. Otherwise the default look applies, whose strength follows
// the scroll, with the white layer behind it when the requested override has style 4. An override
// without a requester, or a requester without an override, leads to the default look.
void KSLockScreenView::_evaluateOverlaysForChange() {
    if (!_defaultUnderlayPropertiesFactory)
        return;
    if (!_contentUnderlayRequesters.empty() && _contentUnderlayOverride && _contentUnderlayOverride->style() != 4) {
        const auto props = _overlayStylePropertiesFromPropertiesFactory(*_contentUnderlayOverride);
        _whiteUnderlayView->setAlpha(0);
        _foregroundLockUnderlayView->setBackgroundColor(props.tintColor);
        _foregroundLockUnderlayView->setAlpha(props.tintAlpha);
        _wallpaperBlurView->setAlpha(1);
        _setCurrentBlurRadius(props.blurRadius);
        // Called after the radius is set, because it returns early for a zero radius unless an
        // emergency call is showing.
        _showFakeWallpaperBlurWithAlphaWithDuration(1, std::nullopt);
        if (_passcodeView) {
            _passcodeView->setCustomBackgroundColor(props.tintColor);
            _passcodeView->setBackgroundAlpha(props.tintAlpha);
        }
        for (const auto& layer : {_passcodeOverlayView, _passcodeOverscrollBackgroundView}) {
            layer->setBackgroundColor(props.tintColor);
            layer->setAlpha(props.tintAlpha);
        }
        _effectivePasscodeTint = props.tintColor;
        _effectivePasscodeAlpha = props.tintAlpha;
    } else {
        const bool white = !_contentUnderlayRequesters.empty() && _contentUnderlayOverride &&
                           _contentUnderlayOverride->style() == 4;
        _whiteUnderlayView->setAlpha(white ? 1 : 0);
        _applyDefaultUnderlay();
    }
    // Comes last, when the tint and blur have been decided in either branch.
    _slideToUnlock->updateBlurVisibility();
}

void KSLockScreenView::_applyDefaultUnderlay() {
    const auto props = _overlayStylePropertiesFromPropertiesFactory(*_defaultUnderlayPropertiesFactory);
    // The radius goes first: _updateOverlaysForScroll, called at the end, chooses its properties
    // and its wallpaper blur by it.
    _setCurrentBlurRadius(props.blurRadius);
    for (const auto& layer : {_foregroundLockUnderlayView, _passcodeOverlayView, _passcodeOverscrollBackgroundView})
        layer->setBackgroundColor(props.tintColor);
    if (_passcodeView)
        _passcodeView->setCustomBackgroundColor(props.tintColor);
    _effectivePasscodeTint = props.tintColor;
    _effectivePasscodeAlpha = 0;
    _updateOverlaysForScroll(_percentScrolled());
}

void KSLockScreenView::_updateOverlaysForScroll(double percentage) {
    const auto props = _overlayStylePropertiesFromPropertiesFactory(*_defaultUnderlayPropertiesFactory);
    // The tint grows with the scroll up to its full alpha and no further. For a tint alpha of 0.6,
    // a fraction of 0.25 gives 0.25, 0.9 gives 0.6 and an overscrolled -0.1 gives 0.
    const double a = std::max(std::min(props.tintAlpha, percentage), 0.0);
    if (_passcodeView)
        _passcodeView->setBackgroundAlpha(a);
    for (const auto& layer : {_passcodeOverlayView, _foregroundLockUnderlayView, _passcodeOverscrollBackgroundView})
        layer->setAlpha(a);
    // The blur view follows the fraction over its whole range and is not capped by the tint's
    // alpha.
    _wallpaperBlurView->setAlpha(std::clamp(percentage, 0.0, 1.0));
    const auto delegate = this->delegate();
    // The wallpaper is shared with other parts of the shell, so its blur follows the scroll when a
    // delegate exists and allows it.
    if (delegate && delegate->isAllowingWallpaperBlurUpdates())
        _showFakeWallpaperBlurWithAlphaWithDuration(percentage, std::nullopt);
}

// Decides whether a scroll may change the tint, which must not happen while a fixed look is in
// force. With the passcode showing, no underlay requester and no overlays, it follows the scroll.
// An added overlay stops that.
void KSLockScreenView::_updateBlurAndPasscodeViewForPercentScrolled(double percentage) {
    const auto delegate = this->delegate();
    const bool active = delegate && delegate->lockScreenViewPhonePluginIsActive() &&
                        _contentUnderlayRequesters.empty() && _contentOverlays.empty();
    bool apply = false;
    if (!_passcodeView) {
        apply = active;
    } else if (!_passcodeHiddenRequesters.empty()) {
        apply = active;
    } else if (_contentUnderlayOverride && _contentUnderlayOverride->style() == 4) {
        // A style 4 override uses the default tint over white, and that tint follows the scroll.
        apply = true;
    } else if (!_contentUnderlayRequesters.empty()) {
        // Active requires that there be no underlay requesters, so it is false here and the scroll
        // leaves the requested tint as it is.
        apply = active;
    } else {
        apply = active || _contentOverlays.empty();
    }
    if (apply)
        _updateOverlaysForScroll(percentage);
}

void KSLockScreenView::_showFakeWallpaperBlurWithAlphaWithDuration(double alpha, std::optional<double> duration) {
    // There is nothing to show without a blur radius, except during an emergency call, which blurs
    // the wallpaper regardless of it.
    if (!((_currentBlurRadius > 0 && !isNearZero(_currentBlurRadius)) || _showingEmergencyCall))
        return;
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists();
    if (!wallpaper)
        return;
    // Rasterization is disallowed in mid-transition, as at 0.5, when the picture changes from
    // frame to frame, and allowed again at either end.
    const bool between = alpha > kEpsilon && alpha < 1 - kEpsilon;
    wallpaper->setDisallowsRasterizationForVariantWithReason(between, kLockVariant, "LockScreenScroll");
    // During an emergency call the state is pinned to 1, so a scroll or layout change underneath
    // does not weaken the blur.
    const auto state = KSWallpaperStyleTransitionStateMake(0, 8, _showingEmergencyCall ? 1 : alpha);
    std::shared_ptr<SWUIAnimationFactory> factory;
    if (duration)
        factory = SWUIAnimationFactory::factoryWithDuration(*duration);
    wallpaper->setWallpaperStyleTransitionStateForPriorityForVariantWithAnimationFactory(state, 0, kLockVariant,
                                                                                        factory);
}

void KSLockScreenView::_addZoomDownOverlayViews() {
    const auto color =
        _defaultUnderlayPropertiesFactory->propertiesWithDeviceDefaultGraphicsQuality().tintColor;
    for (auto* bar : {&_zoomDownOverlayTopBackgroundView, &_zoomDownOverlayBottomBackgroundView}) {
        // A bar left from an earlier call is taken out of both the list and the tree before it is
        // replaced, so neither keeps a stale one.
        if (*bar) {
            std::erase(_contentOverlays, *bar);
            (*bar)->removeFromSuperview();
        }
        *bar = makeView();
        (*bar)->setBackgroundColor(color);
        (*bar)->setAlpha(_passcodeOverscrollBackgroundView->alpha());
        // Listing the bars with the content overlays makes the overlay hide requests cover them,
        // and counts them when a scroll asks whether overlays are present.
        _contentOverlays.push_back(*bar);
        _foregroundScrollView->addSubview(*bar);
    }
    // The bars were made with empty frames; _layoutOverlayViews gives them their size.
    setNeedsLayout();
}

void KSLockScreenView::_removeZoomDownOverlayViews() {
    for (auto* bar : {&_zoomDownOverlayTopBackgroundView, &_zoomDownOverlayBottomBackgroundView}) {
        if (!*bar)
            continue;
        // The list is searched by this pointer, so the entry goes before the pointer is reset.
        std::erase(_contentOverlays, *bar);
        (*bar)->removeFromSuperview();
        bar->reset();
    }
}

void KSLockScreenView::_layoutOverlayViews() {
    const Rect b = bounds();
    const double x = b.origin.x, y = b.origin.y, w = b.size.width, h = b.size.height;
    const Rect c = _foregroundLockContentView->bounds();
    const double cx = c.origin.x, cy = c.origin.y, cw = c.size.width, ch = c.size.height;
    // Covers the passcode page and one page width beyond it. With a width of 320 it spans -320 to
    // 320 in left-to-right layout and 320 to 960 in right-to-left layout.
    _passcodeOverlayView->setFrame(_rightToLeft ? Rect::make(w, y, 2 * w, h) : Rect::make(-w, y, 2 * w, h));
    if (_zoomDownOverlaysHiddenRequesters.empty()) {
        // One page width just past the passcode page's outer edge: -320 to 0 in left-to-right
        // layout, 640 to 960 in right-to-left layout, for a width of 320.
        _passcodeOverscrollBackgroundView->setFrame(_rightToLeft ? Rect::make(2 * b.maxX(), y, w, h)
                                                                 : Rect::make(x - w, y, w, h));
        // Measured in the lock page's own coordinates, it covers the page and one width past its
        // outer edge, so overscroll there stays tinted.
        _foregroundLockUnderlayView->setFrame(_rightToLeft ? Rect::make(cx - cw, cy, 2 * cw, ch)
                                                           : Rect::make(cx, cy, 2 * cw, ch));
        return;
    }
    // While the view is zoomed down, more than the two pages can come into sight, so the layers
    // are made wider and bars are laid above and below. For 320 by 568, left to right, the bars
    // run from x = -1280 to 640; the top one starts at y = -1136 and the bottom one at 568, both
    // 1136 high.
    const double far = _rightToLeft ? 4 * b.maxX() : x - 4 * w;
    _passcodeOverscrollBackgroundView->setFrame(Rect::make(far, y, 2 * w, h));
    _foregroundLockUnderlayView->setFrame(_rightToLeft ? Rect::make(cx - 3 * cw, cy, 3 * cw, ch)
                                                       : Rect::make(cx, cy, 3 * cw, ch));
    if (_zoomDownOverlayTopBackgroundView) {
        _zoomDownOverlayTopBackgroundView->setBounds(Rect::make(x, y, 6 * w, 2 * h));
        _zoomDownOverlayTopBackgroundView->setFrame(Rect::make(far, y - 2 * h, 6 * w, 2 * h));
    }
    if (_zoomDownOverlayBottomBackgroundView) {
        _zoomDownOverlayBottomBackgroundView->setBounds(Rect::make(x, y, 6 * w, 2 * h));
        _zoomDownOverlayBottomBackgroundView->setFrame(Rect::make(far, y + h, 6 * w, 2 * h));
    }
}

bool KSLockScreenView::isCurrentPageTransparent() const {
    // The order of the checks matters: an emergency call view makes the page transparent whatever
    // page is current, and the main page is otherwise never transparent.
    if (_emergencyCallView)
        return true;
    if (_currentPage != kPasscodePage)
        return false;
    if (isVisible(_pluginHost->pluginView()) && _pluginHost->pluginPresentationStyle() == 3)
        return false;
    const bool blurVisible = isVisible(_wallpaperBlurView);
    // The passcode page is transparent when neither the passcode view nor a backdrop with a radius
    // above zero can be seen.
    return !isVisible(_passcodeView) && (!blurVisible || _wallpaperBlurView->blurRadius() <= 0);
}

// --- Emergency call

void KSLockScreenView::setEmergencyCallViewControllerWithDurationCompletion(
    const std::shared_ptr<KSLockScreenEmergencyCallViewController>& controller, double duration,
    Completion completion) {
    // The lock-out state picks the transition. A blocked device fades the call screen in over the
    // passcode page and removes it without animation; otherwise the call screen slides in from the
    // passcode side and back out. A null controller, or one without a view, means removal.
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    const auto lockOut = host ? host->lockOutController() : nullptr;
    const bool blocked = lockOut && lockOut->isBlocked();
    // Signed so that one formula serves both directions. Left to right with a width of 320, the
    // call view starts at -320 and the passcode leaves towards 320; right to left both signs flip.
    const double width = _rightToLeft ? -bounds().size.width : bounds().size.width;
    const auto callView = controller ? controller->view() : nullptr;
    const auto finish = [completion](bool) {
        if (completion)
            completion();
    };
    if (callView) {
        if (_emergencyCallView)
            return;
        _emergencyCallView = callView;
        // Set before the blur call below, which reads it to blur fully even when the current
        // radius is zero.
        _showingEmergencyCall = true;
        if (blocked) {
            // On the main page the call view lies on the other page, out of sight, so there is no
            // fade to show.
            const double animation = _currentPage == kMainPage ? 0 : duration;
            _foregroundScrollView->addSubview(_emergencyCallView);
            _emergencyCallView->setAlpha(0);
            // Its frame starts at the scroll view's origin, which is the passcode page in
            // left-to-right layout. In right-to-left layout that page is one width further on.
            if (_rightToLeft)
                _emergencyCallView->setTransform(AffineTransform::makeTranslation(bounds().size.width, 0));
            _showFakeWallpaperBlurWithAlphaWithDuration(1, duration);
            TKView::animateWithDurationAnimationsCompletion(
                animation,
                [this] {
                    // Called inside the animation block so that the changes to the tint layers
                    // animate with the fade.
                    _passcodePropertiesChanged();
                    _emergencyCallView->setAlpha(1);
                },
                finish);
        } else {
            // Placed beside the scroll view and not in it, the call view does not move with the
            // pages.
            _foregroundView->insertSubviewAboveSubview(_emergencyCallView, _foregroundScrollView);
            if (_currentPage == kMainPage)
                _emergencyCallView->setBackgroundColor(TKColor::whiteColor());
            _emergencyCallView->setTransform(AffineTransform::makeTranslation(-width, 0));
            _showFakeWallpaperBlurWithAlphaWithDuration(1, duration);
            TKView::animateWithDurationAnimationsCompletion(
                duration,
                [this, width] {
                    _emergencyCallView->setTransform(AffineTransform::identity());
                    if (_passcodeView)
                        _passcodeView->setTransform(AffineTransform::makeTranslation(width, 0));
                    // Hiding inside the block lets the passcode fade while it slides aside. The
                    // requester name keeps it hidden until the call screen leaves.
                    setPasscodeHiddenForRequester(true, kEmergencyCallRequester);
                },
                finish);
        }
        setNeedsLayout();
        return;
    }
    if (!_emergencyCallView)
        return;
    // Cleared first, because the passcode and blur updates that follow read it.
    _showingEmergencyCall = false;
    if (blocked) {
        _passcodePropertiesChanged();
        setPasscodeHiddenForRequester(false, kEmergencyCallRequester);
        _evaluateOverlaysForChange();
        _emergencyCallView->removeFromSuperview();
        _emergencyCallView = nullptr;
        finish(true);
    } else {
        // The completion may run after this view is gone, so it holds the view weakly and the
        // departing call view strongly, to be able to take that out of the tree.
        const std::weak_ptr<KSLockScreenView> weakSelf = sharedFromThis<KSLockScreenView>();
        const auto leaving = _emergencyCallView;
        TKView::animateWithDurationAnimationsCompletion(
            duration,
            [this, leaving, width] {
                if (_passcodeView)
                    _passcodeView->setTransform(AffineTransform::identity());
                leaving->setTransform(AffineTransform::makeTranslation(-width, 0));
                setPasscodeHiddenForRequester(false, kEmergencyCallRequester);
            },
            [weakSelf, leaving, finish](bool finished) {
                const auto self = weakSelf.lock();
                leaving->removeFromSuperview();
                if (self) {
                    // The pointer is cleared only if it still names the departing view, so a call
                    // view put up in the meantime is not dropped.
                    if (self->_emergencyCallView == leaving)
                        self->_emergencyCallView = nullptr;
                    self->_setScrollingEnabled(true);
                }
                finish(finished);
            });
    }
    setNeedsLayout();
}

// --- Legibility

bool KSLockScreenView::_shouldUseVibrancy() const {
    // Vibrancy needs the top graphics quality, 100, and no caller override.
    return KSUIGraphicsQuality() == 100 && !_legibilitySettingsOverrideVibrancy;
}

void KSLockScreenView::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    // Two sets of settings are compared by value. If either is null the pointers are compared, so
    // null equals null and nothing is updated.
    const bool same = settings && _legibilitySettings ? settings->isEqual(*_legibilitySettings)
                                                      : settings == _legibilitySettings;
    if (same)
        return;
    _legibilitySettings = std::move(settings);
    _updateLegibility();
}

void KSLockScreenView::setLegibilitySettingsOverrideVibrancy(bool overrides) {
    if (_legibilitySettingsOverrideVibrancy == overrides)
        return;
    _legibilitySettingsOverrideVibrancy = overrides;
    _updateLegibility();
    // Also covers the case without legibility settings, in which _updateLegibility returns before
    // it reaches the backgrounds.
    if (_shouldUseVibrancy())
        _updateVibrantViewBackgrounds();
}

// Pushes the current settings to the date, status bars, grabbers, timer, battery, logout button
// and texts. Parts that do not exist yet are skipped, so a part added later needs another call.
// Null settings leave everything as it is.
void KSLockScreenView::_updateLegibility() {
    if (!_legibilitySettings)
        return;
    const auto tunable = tunableLegibilitySettings();
    const std::int64_t style = _legibilitySettings->style();
    const auto& hud = *_hudContent;
    if (hud.dateView())
        hud.dateView()->setLegibilitySettings(_legibilitySettings);
    _statusBars->updateStatusBarLegibility();
    const bool vibrancy = _shouldUseVibrancy();
    for (const auto& grabber : {_grabbers->cameraGrabberView(), _grabbers->bottomLeftGrabberView()}) {
        if (!grabber)
            continue;
        grabber->setVibrancyAllowed(vibrancy);
        // With vibrancy on, the grabbers are coloured by _updateVibrantViewBackgrounds from the
        // wallpaper; without it they take a strength and the plain settings.
        if (!vibrancy) {
            grabber->setStrength(tunable->appIconGrabberStrengthForStyle(style));
            grabber->setLegibilitySettings(_legibilitySettings);
        }
    }
    if (!vibrancy) {
        const auto secondary = _legibilitySettings->secondaryColor();
        const auto color = secondary ? secondary : TKColor::whiteColor();
        for (const auto& chevron : {_grabbers->topGrabberView(), _grabbers->bottomGrabberView()}) {
            // Clears what an earlier vibrant pass may have left, so that the plain colour is what
            // shows.
            chevron->setVibrantSettings(nullptr);
            chevron->setBackgroundView(nullptr);
            chevron->setBackgroundColor(nullptr);
            chevron->setColor(color);
        }
    }
    const double textStrength = tunable->statusTextStrengthForStyle(style);
    // The text view is held by a general type; one of another kind is left alone.
    if (const auto statusText = std::dynamic_pointer_cast<KSUILegibilityLabel>(hud.statusTextView())) {
        statusText->setStrength(textStrength);
        statusText->setLegibilitySettings(_legibilitySettings);
    }
    if (hud.timerView())
        hud.timerView()->setLegibilitySettings(_legibilitySettings);
    if (hud.batteryChargingView())
        hud.batteryChargingView()->setLegibilitySettings(_legibilitySettings);
    _statusBars->addOrRemoveFakeStatusBars();
    // Comes after the grabbers' vibrancy has been switched, and gives the slider its colours in
    // both modes.
    _updateVibrantViewBackgrounds();
    if (const auto& logout = hud.logoutButtonView()) {
        logout->setLegibilitySettings(_legibilitySettings);
        logout->setStrength(tunable->logoutButtonTextStrengthForStyle(style));
    }
    if (const auto information = std::dynamic_pointer_cast<KSLockScreenDeviceInformationTextView>(
            hud.deviceInformationTextView())) {
        information->setStrength(textStrength);
        information->setLegibilitySettings(_legibilitySettings);
    }
}

// Samples the wallpaper behind each vibrant view and sets its background and vibrant settings. It
// depends on positions, so it has to run again when one of these views moves, and on the
// legibility settings. The slider is refreshed even without vibrancy; the grabbers and the logout
// button are not.
void KSLockScreenView::_updateVibrantViewBackgrounds() {
    if (!_slideToUnlock)
        return;
    const auto& slideToUnlockView = _slideToUnlock->slideToUnlockView();
    // A null target converts to window coordinates, which serve as the screen position for
    // sampling.
    const auto inWindow = [](const TKView& view) { return view.convertRectToView(view.bounds(), nullptr); };
    // The slider is sampled behind its label and, separately, behind its chevron, because the
    // wallpaper can differ across its width.
    _updateVibrantViewScreenRectBackgroundView(
        *slideToUnlockView, slideToUnlockView->convertRectToView(slideToUnlockView->labelFrame(), nullptr),
        _slideToUnlockBackgroundView);
    slideToUnlockView->setChevronBackgroundColor(_averageWallpaperColorForFrame(
        slideToUnlockView->convertRectToView(slideToUnlockView->chevronFrame(), nullptr)));
    _slideToUnlock->updateBlurVisibility();
    // The grabbers are made after the first pass.
    if (!_shouldUseVibrancy() || !_grabbers)
        return;
    for (const auto& [chevron, background] :
         {std::pair{_grabbers->topGrabberView(), _topGrabberBackgroundView},
          std::pair{_grabbers->bottomGrabberView(), _bottomGrabberBackgroundView}}) {
        if (chevron)
            _updateVibrantViewScreenRectBackgroundView(*chevron, inWindow(*chevron), background);
    }
    // The continuation grabber takes the camera grabber's place in the other corner.
    if (const auto& camera = _grabbers->cameraGrabberView()) {
        const Rect corner = inWindow(*camera);
        _updateVibrantViewScreenRectBackgroundView(*camera, corner, _cameraGrabberBackgroundView);
        if (const auto& bottomLeft = _grabbers->bottomLeftGrabberView())
            _updateVibrantViewScreenRectBackgroundView(*bottomLeft, corner, _bottomLeftGrabberBackgroundView);
    }
    if (const auto& logout = _hudContent->logoutButtonView())
        _updateVibrantViewScreenRectBackgroundView(*logout, inWindow(*logout), _logoutButtonBackgroundView);
}

std::shared_ptr<const TKColor> KSLockScreenView::_averageWallpaperColorForFrame(const Rect& rect) const {
    // Without a wallpaper controller the colour is null; none is created for the sake of a sample.
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists();
    return wallpaper ? wallpaper->averageColorInRectForVariant(rect, kLockVariant) : nullptr;
}

// Works for any view type that has the three setters. With a content colour in the legibility
// settings, the view gets the wallpaper's average colour as its background and a background view.
// Without one, both are cleared and the contrast is 0. The vibrant settings are set in either
// case.
template <class VibrantView>
void KSLockScreenView::_updateVibrantViewScreenRectBackgroundView(VibrantView& view, const Rect& screenRect,
                                                                  const std::shared_ptr<TKView>& background) {
    // A text on its own white background keeps it.
    bool keepsBackground = false;
    // Checked at compile time, so types without this method still compile and count as having no
    // background of their own.
    if constexpr (requires { view.usesCustomBackgroundColor(); })
        keepsBackground = view.usesCustomBackgroundColor();
    std::shared_ptr<const TKColor> reference;
    double contrast = 0;
    const bool tinted = _legibilitySettings && _legibilitySettings->contentColor();
    if (tinted) {
        reference = _averageWallpaperColorForFrame(screenRect);
        const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists();
        contrast = wallpaper ? wallpaper->contrastInRectForVariant(screenRect, kLockVariant) : 0;
    }
    if (!keepsBackground) {
        // The reference is null when the view is not tinted, so the colour of an earlier pass is
        // removed too.
        view.setBackgroundColor(reference);
        view.setBackgroundView(tinted ? background : nullptr);
    }
    view.setVibrantSettings(KSFVibrantSettings::vibrantSettingsWithReferenceColorReferenceContrastLegibilitySettings(
        reference, contrast, _legibilitySettings));
}
