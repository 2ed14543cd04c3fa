#pragma once

#include "alerts/KSAlertView.h"
#include "hardware/KSCoordinatedPresenting.h"
#include "hardware/KSLockScreenForeground.h"
#include "legacylock/KSLockScreenGrabbers.h"
#include "legacylock/KSLockScreenHUDContent.h"
#include "legacylock/KSLockScreenPluginHost.h"
#include "legacylock/KSLockScreenRelinquishedGeometry.h"
#include "legacylock/KSLockScreenSlideToUnlock.h"
#include "legacylock/KSLockScreenStatusBars.h"
#include "legacylock/KSPresentingDelegate.h"

#include "foundation/Object.h"
#include "toolkit/TKAnimation.h"
#include "toolkit/TKGlintyStringView.h"
#include "toolkit/TKPropertyAnimating.h"
#include "toolkit/TKScrollViewDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class KSLockOverlayStylePropertiesFactory;
class KSLockScreenBounceAnimator;
class KSLockScreenEmergencyCallViewController;
class KSLockScreenScrollView;
class KSLockScreenViewDelegate;
class KSUIPasscodeLockView;
class KSWallpaperEffectView;
class TKBackdropView;
class TKLegibilitySettings;
struct KSLockOverlayStyleProperties;

// The root view of the older lock screen (the one shown while the cover
// pages are off). A horizontally paging scroll view holds two pages: the
// passcode page and the main page (time and date, notifications, slide to
// unlock, corner grabbers). The chevron grabbers and the wallpaper blur lie
// outside it and stay put. The controller hands in the views other
// controllers own and hides or freezes elements through named requesters:
// an element is hidden while any requester asks, and an element whose
// geometry is taken over is left alone by layout.
//
// Page 99 is the passcode page and page 100 the main page; right-to-left
// layouts put the passcode page on the right. Main thread only.
//
// The view coordinates the pages, the underlays and the tints; the parts
// with a job of their own are its collaborators, made with it and reached
// through one accessor each: slideToUnlock(), grabbers(), hudContent() (the
// date, timer, texts, batteries and logout button), pluginHost(),
// statusBars() and relinquishedGeometry().
class KSLockScreenView final : public KSAlertView,
                               public TKScrollViewDelegate,
                               public TKGlintyStringViewDelegate,
                               public TKAnimationDelegate,
                               public KSPresentingDelegate,
                               public KSLockScreenForeground,
                               public KSCoordinatedPresenting,
                               public TKPropertyAnimating {
public:
    static constexpr std::int64_t kPasscodePage = 99;
    static constexpr std::int64_t kMainPage = 100;
    static constexpr std::int64_t kInvalidPageNumber = 2147483647;
    // A drag from the main page counts as the threshold past this share.
    static constexpr double kThresholdPercentage = 0.75;

    using Completion = std::function<void()>;

    static std::shared_ptr<KSLockScreenView> withFrame(const Rect& frame);
    // Use withFrame, which also builds the view tree.
    explicit KSLockScreenView(const Rect& frame);
    ~KSLockScreenView() override;

    // --- Delegate and direction
    std::shared_ptr<KSLockScreenViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSLockScreenViewDelegate>& delegate) { _delegate = delegate; }
    bool isLayoutRightToLeft() const { return _rightToLeft; }
    void setLayoutRightToLeft(bool rightToLeft);

    // --- Hosted content (each setter takes the previous view out first)
    // The main page's date, timer, texts, batteries and logout button.
    KSLockScreenHUDContent& hudContent() { return *_hudContent; }
    const std::shared_ptr<TKView>& notificationView() const { return _notificationView; }
    void setNotificationView(std::shared_ptr<TKView> view);
    const std::shared_ptr<KSUIPasscodeLockView>& passcodeView() const { return _passcodeView; }
    void setPasscodeView(std::shared_ptr<KSUIPasscodeLockView> view);

    const std::shared_ptr<KSLockScreenScrollView>& scrollView() const { return _foregroundScrollView; }
    const std::shared_ptr<TKView>& foregroundView() const { return _foregroundView; }
    const std::shared_ptr<TKBackdropView>& wallpaperBlurView() const { return _wallpaperBlurView; }
    const std::shared_ptr<TKView>& passcodeOverlayView() const { return _passcodeOverlayView; }
    const std::shared_ptr<TKView>& lockUnderlayView() const { return _foregroundLockUnderlayView; }
    const std::shared_ptr<TKView>& whiteUnderlayView() const { return _whiteUnderlayView; }
    const std::shared_ptr<TKView>& lockHUDView() const { return _foregroundLockHUDView; }
    const std::shared_ptr<TKView>& lockContentView() const { return _foregroundLockContentView; }
    const std::shared_ptr<TKView>& lockView() const { return _foregroundLockView; }
    bool hasTransparentUnderlay() const;

    // --- Pages and scrolling
    std::int64_t currentPage() const { return _currentPage; }
    void scrollToPageAnimated(std::int64_t page, bool animated) { scrollToPageAnimatedCompletion(page, animated, {}); }
    // The completion runs once the scroll settles, at once when the page is
    // the current one or not a page.
    void scrollToPageAnimatedCompletion(std::int64_t page, bool animated, Completion completion);
    void resetContentOffsetToCurrentPage();
    bool isScrolling() const { return _scrolling; }
    std::int64_t pageNumberForLockScreenPage(std::int64_t page) const;
    std::int64_t lockScreenPageForPageNumber(std::int64_t number) const;
    double horizontalOffsetForLockScreenPage(std::int64_t page) const;
    // Vertical slide of everything above the blur (slide-up to an application).
    void slideForegroundVerticallyBy(double translation);
    double foregroundTranslationY() const { return _foregroundTranslationY; }
    void abortAnimatedForegroundSlide();
    void slideUpGestureDidBegin();
    void slideUpGestureDidCleanup();
    // The moving-photo wallpaper's press recognizer, on the scroll view
    // while set; a change resets the hint manager's hold on this view.
    const std::shared_ptr<TKGestureRecognizer>& shimraGestureRecognizer() const { return _shimraGestureRecognizer; }
    void setShimraGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer);
    // Where a press plays the moving photo: from the bottom of the date to
    // the top of slide to unlock, across the view (its own coordinates).
    Rect shimraGestureZone() const;
    // The sideways bounce that hints, on a tap, that the main page moves.
    const std::shared_ptr<KSLockScreenBounceAnimator>& bounceAnimator() const { return _bounceAnimator; }
    // Who coordinates the lock screen's gestures (the hint manager); held weakly.
    std::shared_ptr<KSPresentingDelegate> presentingDelegate() const override { return _presentingDelegate.lock(); }
    void setPresentingDelegate(const std::shared_ptr<KSPresentingDelegate>& delegate) override;
    // Its guest gesture is the bounce animator's tap.
    bool respondsToCoordinatedPresentingOperation(KSCoordinatedPresentingOperation operation) const override;
    std::vector<std::shared_ptr<TKGestureRecognizer>> gestures() const override;
    std::vector<std::shared_ptr<TKView>> tapExcludedViews() const override;
    void cancelGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    void reenableGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    // KSCoordinatedPresenting: hint gestures drag the main page sideways (identifier 5, left edge).
    std::int64_t coordinatedPresentingControllerIdentifier() const override { return 5; }
    double hintDisplacement() const override;
    std::uint64_t hintEdge() const override { return 2; }
    bool isPresentingControllerTransitioning() const override { return !_isScrollOffsetOnPage(); }
    void beginPresentationWithTouchLocationPresentationBegunHandler(const Point& location,
                                                                    std::function<void()> handler) override;
    void updateTransitionWithTouchLocationVelocity(const Point& location, const Point& velocity) override;
    void endTransitionWithVelocityWasCancelledCompletion(const Point& velocity, bool cancelled,
                                                         std::function<void(bool)> completion) override;
    void abortAnimatedTransition() override;
    // KSPresentingDelegate: the bounce animator's questions, passed on with this view as the presenter.
    bool presentingControllerGestureRecognizerShouldReceiveTouch(
        KSCoordinatedPresenting* controller, const std::shared_ptr<TKGestureRecognizer>& recognizer,
        const std::shared_ptr<TKTouch>& touch) override;
    bool presentingControllerGestureRecognizerShouldBegin(
        KSCoordinatedPresenting* controller, const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    void presentingControllerWillHandleGesture(KSCoordinatedPresenting* controller,
                                               const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    void presentingControllerDidFinishPresentation(KSCoordinatedPresenting* controller) override;

    // --- Slide to unlock
    KSLockScreenSlideToUnlock& slideToUnlock() { return *_slideToUnlock; }

    // --- Grabbers: the chevrons and the main page's corner grabbers.
    KSLockScreenGrabbers& grabbers() { return *_grabbers; }
    // --- Hidden elements
    void setForegroundHiddenForRequester(bool hidden, const std::string& requester) override;
    void setLockContentHiddenForRequester(bool hidden, const std::string& requester);
    void setLockHUDHiddenForRequester(bool hidden, const std::string& requester);
    void setLockContentOverlaysHiddenForRequester(bool hidden, const std::string& requester);
    void setPasscodeHiddenForRequester(bool hidden, const std::string& requester);
    void setNotificationsHiddenForRequester(bool hidden, const std::string& requester);
    void setScrollingDisabledForRequester(bool disabled, const std::string& requester);
    void setScrollViewInteractionDisabledForRequester(bool disabled, const std::string& requester);
    void setDimmingOverlaysHiddenForZoomDownForRequestor(bool hidden, const std::string& requester);
    bool notificationsViewHidden() const;
    const std::set<std::string>& notificationsHiddenRequesters() const { return _notificationsHiddenRequesters; }
    bool _lockContentOverlaysShouldBeHidden() const { return !_foregroundContentOverlaysHiddenRequesters.empty(); }

    // --- Geometry taken over by animations
    KSLockScreenRelinquishedGeometry& relinquishedGeometry() { return _relinquishedGeometry; }

    // --- Underlays, overlays and the passcode tint
    void addLockContentUnderlayWithRequester(const std::string& requester);
    void removeLockContentUnderlayWithRequester(const std::string& requester);
    bool hasLockContentUnderlayRequesterOtherThanRequester(const std::string& requester) const;
    bool hasLockContentUnderlayRequester(const std::string& requester) const {
        return _contentUnderlayRequesters.contains(requester);
    }
    void setLockContentUnderlayPropertiesFactoryOverride(std::shared_ptr<KSLockOverlayStylePropertiesFactory> factory);
    // Whether a factory overrides the content underlay's properties.
    bool isContentUnderlayOverridden() const { return _contentUnderlayOverride != nullptr; }
    void addLockContentOverlay(const std::shared_ptr<TKView>& view);
    void removeLockContentOverlay(const std::shared_ptr<TKView>& view);
    const std::shared_ptr<const TKColor>& _effectivePasscodeTintColor() const { return _effectivePasscodeTint; }
    double _effectivePasscodeTintAlpha() const { return _effectivePasscodeAlpha; }
    double currentBlurRadius() const { return _currentBlurRadius; }
    // Whether the page on screen lets what lies behind the lock screen show through.
    bool isCurrentPageTransparent() const;

    // --- Plug-in and emergency call
    // Places a plug-in's view at the depth its presentation style (1-4) asks.
    KSLockScreenPluginHost& pluginHost() { return *_pluginHost; }
    void setEmergencyCallViewControllerWithDurationCompletion(
        const std::shared_ptr<KSLockScreenEmergencyCallViewController>& controller, double duration,
        Completion completion);
    const std::shared_ptr<TKView>& emergencyCallView() const { return _emergencyCallView; }
    bool isShowingEmergencyCall() const { return _showingEmergencyCall; }

    // --- Legibility
    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings);
    bool legibilitySettingsOverrideVibrancy() const { return _legibilitySettingsOverrideVibrancy; }
    void setLegibilitySettingsOverrideVibrancy(bool overrides);

    // --- The application's status bar and the fake bars crossfaded while the pages scroll.
    KSLockScreenStatusBars& statusBars() { return *_statusBars; }

    // --- Window and appearance
    void willMoveToWindow(const std::shared_ptr<TKWindow>& newWindow) override;
    void didMoveToWindow() override;
    void _noteAppearing() { _evaluateOverlaysForChange(); }
    void layoutSubviews() override;

    // TKScrollViewDelegate
    void scrollViewWillBeginDragging(const std::shared_ptr<TKScrollView>& scrollView) override;
    void scrollViewDidScroll(const std::shared_ptr<TKScrollView>& scrollView) override;
    void scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<TKScrollView>& scrollView,
                                                                  const Point& velocity,
                                                                  Point* targetContentOffset) override;
    void scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<TKScrollView>& scrollView,
                                                bool decelerate) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<TKScrollView>& scrollView) override;
    void scrollViewDidEndScrollingAnimation(const std::shared_ptr<TKScrollView>& scrollView) override;

    // TKGlintyStringViewDelegate
    void glintyFadeOutAnimationDidStop() override { _slideToUnlock->fadeOutAnimationDidStop(); }
    // TKAnimationDelegate: the shake's spring came to rest.
    void animationDidStopFinished(const std::shared_ptr<TKAnimation>&, bool) override {
        _slideToUnlock->shakeAnimationDidStop();
    }

    // Posted with the view as object around each change of window.
    static constexpr const char* kWillMoveToWindowNotification = "KSLockScreenWillMoveToWindow";
    static constexpr const char* kDidMoveToWindowNotification = "KSLockScreenDidMoveToWindow";

    void setEnableTemporaryPasscodeButtonHysteresis(bool enable);
    void noteWillDisappear();

private:
    // The depth animates inside a view animation.
    bool _shouldAnimatePropertyWithKey(const std::string& key) const override;

    using RequesterSet = KSLockScreenViewSupport::RequesterSet;

    void _addViews();
    void _addBounceAnimator();
    void _observeNotifications();
    void _notificationCenterDidPresent();
    void _notificationCenterWillDismiss();
    void _setCurrentPage(std::int64_t page);
    void _scrollingDidFinish();
    void _scrollBy(double x);
    void _setScrollingEnabled(bool enabled);
    void _runScrollCompletions();
    bool _isTablet() const;


    // Layout.
    void _layoutForegroundView();
    void _layoutScrollView();
    void _layoutLockView();
    void _layoutLockContentView();
    void _layoutLockHUDView();
    void _layoutPasscodeView();
    void _layoutEmergencyCallView();
    void _layoutOverlayViews();

    // Tint and blur.
    KSLockOverlayStyleProperties _overlayStylePropertiesFromPropertiesFactory(
        const KSLockOverlayStylePropertiesFactory& factory) const;
    bool _needsRealBlur() const;
    void _setCurrentBlurRadius(double radius);
    void _applyDefaultUnderlay();
    void _updateOverlaysForScroll(double percentage);
    void _updateBlurAndPasscodeViewForPercentScrolled(double percentage);
    void _showFakeWallpaperBlurWithAlphaWithDuration(double alpha, std::optional<double> duration);
    void _addZoomDownOverlayViews();
    void _removeZoomDownOverlayViews();

    // Legibility.
    void _updateLegibility();
    void _updateVibrantViewBackgrounds();
    // Tints a vibrant element from the wallpaper under `screenRect` (window
    // coordinates) when the settings have a content colour, over `background`:
    // a vibrant view or the slide-to-unlock text.
    template <class VibrantView>
    void _updateVibrantViewScreenRectBackgroundView(VibrantView& view, const Rect& screenRect,
                                                    const std::shared_ptr<TKView>& background);
    std::shared_ptr<const TKColor> _averageWallpaperColorForFrame(const Rect& rect) const;

    std::weak_ptr<KSLockScreenViewDelegate> _delegate;
    bool _rightToLeft = false;

    std::shared_ptr<KSLockOverlayStylePropertiesFactory> _contentUnderlayOverride;
    RequesterSet _contentUnderlayRequesters;
    std::vector<std::shared_ptr<TKView>> _contentOverlays;
    std::shared_ptr<TKView> _passcodeOverlayView;
    std::shared_ptr<TKBackdropView> _wallpaperBlurView;
    std::shared_ptr<TKView> _foregroundView;
    std::shared_ptr<KSLockScreenScrollView> _foregroundScrollView;
    std::shared_ptr<TKView> _foregroundLockView;
    std::shared_ptr<TKView> _foregroundLockUnderlayView;
    std::shared_ptr<TKView> _foregroundLockContentView;
    std::shared_ptr<TKView> _foregroundLockContentOverlaysView;
    std::shared_ptr<TKView> _foregroundLockHUDView;
    std::shared_ptr<KSWallpaperEffectView> _slideToUnlockBackgroundView;
    std::shared_ptr<KSWallpaperEffectView> _topGrabberBackgroundView;
    std::shared_ptr<KSWallpaperEffectView> _bottomGrabberBackgroundView;
    std::shared_ptr<KSWallpaperEffectView> _cameraGrabberBackgroundView;
    std::shared_ptr<KSWallpaperEffectView> _bottomLeftGrabberBackgroundView;
    std::shared_ptr<KSWallpaperEffectView> _logoutButtonBackgroundView;
    std::shared_ptr<KSUIPasscodeLockView> _passcodeView;
    std::shared_ptr<TKView> _passcodeOverscrollBackgroundView;
    std::shared_ptr<TKView> _zoomDownOverlayTopBackgroundView;
    std::shared_ptr<TKView> _zoomDownOverlayBottomBackgroundView;
    std::shared_ptr<TKView> _notificationView;
    std::shared_ptr<TKView> _emergencyCallView;

    RequesterSet _foregroundHiddenRequesters;
    RequesterSet _foregroundContentHiddenRequesters;
    RequesterSet _foregroundContentOverlaysHiddenRequesters;
    RequesterSet _foregroundHUDHiddenRequesters;
    RequesterSet _zoomDownOverlaysHiddenRequesters;
    RequesterSet _modalAlertRequesters;
    RequesterSet _notificationsHiddenRequesters;
    RequesterSet _passcodeHiddenRequesters;
    RequesterSet _scrollingDisabledRequesters;
    RequesterSet _scrollViewInteractionDisabledRequesters;

    KSLockScreenRelinquishedGeometry _relinquishedGeometry;

    double _foregroundTranslationY = 0;
    std::shared_ptr<KSLockScreenBounceAnimator> _bounceAnimator;
    std::shared_ptr<TKGestureRecognizer> _shimraGestureRecognizer;
    std::weak_ptr<KSPresentingDelegate> _presentingDelegate;
    std::vector<Completion> _scrollCompletionBlocks;
    std::int64_t _currentPage = 0;
    Point _startingContentOffset{};
    bool _scrolling = false;
    double _currentBlurRadius = 0;
    std::shared_ptr<KSLockOverlayStylePropertiesFactory> _defaultUnderlayPropertiesFactory;
    std::shared_ptr<TKView> _whiteUnderlayView;
    bool _showingEmergencyCall = false;
    bool _isPresentingNotificationCenter = false;
    bool _legibilitySettingsOverrideVibrancy = false;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    std::unique_ptr<KSLockScreenStatusBars> _statusBars;
    std::unique_ptr<KSLockScreenHUDContent> _hudContent;
    std::unique_ptr<KSLockScreenPluginHost> _pluginHost;
    std::unique_ptr<KSLockScreenGrabbers> _grabbers;
    std::unique_ptr<KSLockScreenSlideToUnlock> _slideToUnlock;
    std::shared_ptr<const TKColor> _effectivePasscodeTint;
    double _effectivePasscodeAlpha = 0;
    std::shared_ptr<Object> _observerToken;

    friend class KSLockScreenViewTestApi;

    // 0 on the main page, 1 on the passcode page, in both directions.
    double _percentScrolledForOffset(double x) const;
    double _percentScrolled() const;
    bool _isScrollOffsetOnPage() const;
    void _passcodePropertiesChanged();
    void _evaluateOverlaysForChange();
    bool _shouldUseVibrancy() const;
    std::string _debugDescription() const;
};
