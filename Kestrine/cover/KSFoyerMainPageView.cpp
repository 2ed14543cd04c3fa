#include "cover/KSFoyerMainPageView.h"

#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "cover/KSFoyerPageControl.h"
#include "cover/KSFoyerPresentation.h"
#include "cover/KSFoyerRegion.h"
#include "cover/KSFoyerStatusTextView.h"
#include "cover/KSFoyerVibrancyUtility.h"
#include "cover/KSFoyerVibrantWallpaperButton.h"
#include "legacylock/KSSlideUpAppGrabberView.h"
#include "settings/KSLegibilitySettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "wallpaper/KSWallpaperEffectView.h"

#include "kestrinefoundation/KSFFoyerViewMetrics.h"
#include "kestrinefoundation/KSFTouchPassThroughView.h"
#include "kestrineuiservices/KSUICallToActionLabel.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKMediaTimingFunction.h"
#include "toolkit/TKSpringAnimation.h"

namespace {

constexpr double kLogoutHugCornerBottomInset = 21;
constexpr double kLogoutHugCornerTrailingInset = 24;
constexpr double kLogoutBottomInset = 42;
constexpr double kLogoutTrailingInset = 48;
constexpr double kGrabberMarginPhone = 7;
constexpr double kGrabberMarginTablet = 10;
constexpr std::uint64_t kGrabberBackgroundTransformOptions = 2;
constexpr double kShakeDistance = 75;

std::int64_t styleOf(const std::shared_ptr<const TKLegibilitySettings>& settings) {
    return settings ? settings->style() : 0;
}

const KSLegibilitySettings& legibilityTunables() {
    return *KSShellServices::current().settings().prototypeController()->rootSettings()->legibilitySettings();
}

std::shared_ptr<TKView> makeShakeContainer() {
    auto container = std::make_shared<KSFTouchPassThroughView>(Rect{});
    container->setAutoresizingMask(TKViewAutoresizingFlexibleWidth);
    return container;
}

// Replaces `current` with `view`: the old one leaves its superview; answers whether anything changed.
template <class View> bool replaceAccessory(std::shared_ptr<View>& current, const std::shared_ptr<View>& view) {
    if (current == view) return false;
    if (current) current->removeFromSuperview();
    current = view;
    return true;
}

} // namespace

KSFoyerMainPageView::KSFoyerMainPageView(const Rect& frame)
    : KSFoyerViewBase(frame), _callToActionShakeContainerParentView(makeShakeContainer()),
      _callToActionShakeContainer(makeShakeContainer()) {}

std::shared_ptr<KSFoyerMainPageView> KSFoyerMainPageView::withFrame(const Rect& frame) {
    auto view = std::make_shared<KSFoyerMainPageView>(frame);
    view->_callToActionShakeContainerParentView->addSubview(view->_callToActionShakeContainer);
    view->addSubview(view->_callToActionShakeContainerParentView);
    return view;
}

KSFoyerMainPageView::~KSFoyerMainPageView() { _callShakeCompletion(); }

void KSFoyerMainPageView::setCallToActionLabel(const std::shared_ptr<KSUICallToActionLabel>& label) {
    if (!replaceAccessory(_callToActionLabel, label)) return;
    if (label) {
        label->setUserInteractionEnabled(false);
        _callToActionShakeContainer->addSubview(label);
        label->setLegibilitySettings(_legibilitySettings);
    }
    setNeedsLayout();
}

void KSFoyerMainPageView::setStatusTextView(const std::shared_ptr<KSFoyerStatusTextView>& view) {
    if (!replaceAccessory(_statusTextView, view)) return;
    if (view) {
        view->setUserInteractionEnabled(false);
        addSubview(view);
        view->setLegibilitySettings(_legibilitySettings);
    }
    setNeedsLayout();
}

void KSFoyerMainPageView::setLogoutButtonView(const std::shared_ptr<KSFoyerVibrantWallpaperButton>& button) {
    if (!replaceAccessory(_logoutButtonView, button)) return;
    if (button) {
        addSubview(button);
        button->sizeToFit();
        _updateLogoutButtonLegibility();
        _updateFullscreenEffectViews();
    }
    setNeedsLayout();
}

void KSFoyerMainPageView::setSlideUpAppGrabberView(const std::shared_ptr<KSSlideUpAppGrabberView>& grabber) {
    if (!replaceAccessory(_slideUpAppGrabberView, grabber)) return;
    if (grabber) {
        grabber->setUserInteractionEnabled(false);
        addSubview(grabber);
        grabber->sizeToFit();
        _updateSlideUpAppGrabberLegibility();
    }
    setNeedsLayout();
}

void KSFoyerMainPageView::setSlideUpAppGrabberViewVisible(bool visible) {
    if (!_slideUpAppGrabberView) return;
    const bool inView = _slideUpAppGrabberView->superview() != nullptr;
    if (visible && !inView) {
        addSubview(_slideUpAppGrabberView);
        setNeedsLayout();
    } else if (!visible && inView) {
        _slideUpAppGrabberView->removeFromSuperview();
    }
}

void KSFoyerMainPageView::setLayoutRightToLeft(bool rightToLeft) {
    if (rightToLeft == _layoutRightToLeft) return;
    _layoutRightToLeft = rightToLeft;
    setNeedsLayout();
}

void KSFoyerMainPageView::updateForLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& settings) {
    if (settings == _legibilitySettings || (settings && _legibilitySettings && settings->isEqual(*_legibilitySettings))) {
        return;
    }
    _legibilitySettings = settings;
    if (_statusTextView) _statusTextView->setLegibilitySettings(settings);
    _updateLogoutButtonLegibility();
    _updateSlideUpAppGrabberLegibility();
    if (_callToActionLabel) _callToActionLabel->setLegibilitySettings(settings);
}

void KSFoyerMainPageView::updateForPresentation(const std::shared_ptr<const KSFoyerPresentation>& presentation) {
    const bool hug = presentation && _logoutButtonView &&
                     !presentation->regionsIntersectingCoordinateSpace(_logoutButtonView).empty();
    if (hug == _logoutHugCorner) return;
    _logoutHugCorner = hug;
    setNeedsLayout();
}

void KSFoyerMainPageView::_updateLogoutButtonLegibility() {
    if (!_logoutButtonView) return;
    const std::int64_t style = styleOf(_legibilitySettings);
    _logoutButtonView->setStrength(_logoutButtonView->isVibrancyAllowed()
                                       ? legibilityTunables().logoutButtonTextStrengthForStyle(style)
                                       : legibilityTunables().logoutButtonGlyphStrengthForStyle(style));
    _logoutButtonView->setLegibilitySettings(_legibilitySettings);
}

void KSFoyerMainPageView::_updateSlideUpAppGrabberLegibility() {
    if (!_slideUpAppGrabberView) return;
    _slideUpAppGrabberView->setStrength(legibilityTunables().appIconGrabberStrengthForStyle(styleOf(_legibilitySettings)));
    _slideUpAppGrabberView->setLegibilitySettings(_legibilitySettings);
    if (!_slideUpAppGrabberView->isVibrancyAllowed()) return;
    if (!_slideUpAppGrabberBackgroundView) {
        _slideUpAppGrabberBackgroundView = KSWallpaperEffectView::withWallpaperVariant(
            KSFoyerVibrancyWallpaperVariant, kGrabberBackgroundTransformOptions);
        _slideUpAppGrabberBackgroundView->setStyle(KSFoyerVibrancyBackgroundStyle);
        _updateFullscreenEffectViews();
    }
    KSFoyerVibrancyUtility::updateVibrantViewBackgroundView(*_slideUpAppGrabberView, _slideUpAppGrabberBackgroundView);
}

void KSFoyerMainPageView::setFakeWallpaperVisible(bool visible) {
    if (visible == _fakeWallpaperVisible) return;
    _fakeWallpaperVisible = visible;
    _updateFullscreenEffectViews();
}

void KSFoyerMainPageView::_updateFullscreenEffectViews() {
    if (_logoutButtonView && _logoutButtonView->effectView()) {
        _logoutButtonView->effectView()->setFullscreen(_fakeWallpaperVisible);
    }
    if (_slideUpAppGrabberBackgroundView) {
        _slideUpAppGrabberBackgroundView->setFullscreen(_fakeWallpaperVisible);
    }
}

void KSFoyerMainPageView::shakeCallToActionWithCompletion(Completion completion) {
    _callShakeCompletion();
    const std::shared_ptr<TKLayer> inner = _callToActionShakeContainer->layer();
    // The running shake stops before the new completion is kept, so that its stop cannot run it.
    inner->removeAnimationForKey("position");
    _callToActionShakeCompletion = std::move(completion);

    auto spring = TKSpringAnimation::animationWithKeyPath("position.x");
    spring->setMass(1.2);
    spring->setStiffness(1200);
    spring->setDamping(12);
    spring->setTimingFunction(TKMediaTimingFunction::functionWithControlPoints(0.0498, 0.002, 0.6638, 1));
    spring->setDuration(0.86);
    spring->setInitialVelocity(0);
    spring->setFillMode(TKMediaTimingFillMode::Backwards);
    spring->setFromValue(inner->position().x + kShakeDistance);
    spring->setDelegate(std::dynamic_pointer_cast<TKAnimationDelegate>(sharedFromThis<KSFoyerMainPageView>()));
    inner->addAnimationForKey(spring, "position");

    const std::shared_ptr<TKLayer> outer = _callToActionShakeContainerParentView->layer();
    auto force = TKBasicAnimation::animationWithKeyPath("position.x");
    force->setTimingFunction(TKMediaTimingFunction::functionWithControlPoints(0.25, 0.1, 0.25, 1));
    force->setDuration(0.07);
    force->setFillMode(TKMediaTimingFillMode::Backwards);
    force->setFromValue(outer->position().x - kShakeDistance);
    outer->addAnimationForKey(force, "force");
}

void KSFoyerMainPageView::animationDidStopFinished(const std::shared_ptr<TKAnimation>&, bool) {
    _callShakeCompletion();
}

void KSFoyerMainPageView::_callShakeCompletion() {
    if (!_callToActionShakeCompletion) return;
    const Completion completion = std::move(_callToActionShakeCompletion);
    _callToActionShakeCompletion = nullptr;
    completion();
}

EdgeInsets KSFoyerMainPageView::_logoutButtonInsets() const {
    return _logoutHugCorner ? EdgeInsets{0, 0, kLogoutHugCornerBottomInset, kLogoutHugCornerTrailingInset}
                            : EdgeInsets{0, 0, kLogoutBottomInset, kLogoutTrailingInset};
}

void KSFoyerMainPageView::layoutSubviews() {
    KSFoyerViewBase::layoutSubviews();
    _layoutLogoutButton();
    _layoutSlideUpAppGrabber();
    _layoutStatusText();
    _layoutCallToAction();
    if (_logoutButtonView) bringSubviewToFront(_logoutButtonView);
    _updateSlideUpAppGrabberLegibility();
}

void KSFoyerMainPageView::_layoutLogoutButton() {
    if (!_logoutButtonView) return;
    const Rect area = bounds();
    const EdgeInsets insets = _logoutButtonInsets();
    const Size size = _logoutButtonView->frame().size;
    const double x = _layoutRightToLeft ? insets.right : area.size.width - size.width - insets.right;
    const Rect frame = Rect::make(x, area.size.height - size.height - insets.bottom, size.width, size.height);
    if (frame != _logoutButtonView->frame()) _logoutButtonView->setFrame(frame);
}

void KSFoyerMainPageView::_layoutSlideUpAppGrabber() {
    if (!_slideUpAppGrabberView) return;
    _slideUpAppGrabberView->sizeToFit();
    const Rect area = bounds();
    const Size size = _slideUpAppGrabberView->frame().size;
    const double margin = KSDeviceIsTablet() ? kGrabberMarginTablet : kGrabberMarginPhone;
    const double x = _layoutRightToLeft ? area.size.width - size.width - margin : margin;
    _slideUpAppGrabberView->setFrame(Rect::make(x, area.size.height - size.height - margin, size.width, size.height));
}

void KSFoyerMainPageView::_layoutStatusText() {
    if (!_statusTextView) return;
    const Rect area = bounds();
    const Rect dots =
        KSFFoyerViewMetrics::suggestedFrameForPageControlForPageBoundsDesiredSize(area, KSFoyerPageControl::defaultSize());
    EdgeInsets insets;
    insets.bottom = area.size.height - dots.origin.y;
    // The text keeps clear of the grabber in the leading corner and the
    // button in the trailing one, each measured from the edge it sits at.
    const auto fromLeft = [](const std::shared_ptr<TKView>& view) {
        return view ? view->frame().maxX() : 0.0;
    };
    const auto fromRight = [&area](const std::shared_ptr<TKView>& view) {
        return view ? area.size.width - view->frame().minX() : 0.0;
    };
    const std::shared_ptr<TKView> leading = _slideUpAppGrabberView;
    const std::shared_ptr<TKView> trailing = _logoutButtonView;
    insets.left = fromLeft(_layoutRightToLeft ? trailing : leading);
    insets.right = fromRight(_layoutRightToLeft ? leading : trailing);
    _statusTextView->setFrame(KSFFoyerViewMetrics::suggestedFrameForStatusViewInViewWithInsets(*_statusTextView, *this, insets));
}

void KSFoyerMainPageView::_layoutCallToAction() {
    if (!_callToActionLabel) return;
    const Rect area = bounds();
    const double statusY = _statusTextView ? _statusTextView->frame().origin.y : 0;
    const double yOffset = area.maxY() - statusY + _callToActionLabel->baselineOffset();
    const Rect frame = KSFFoyerViewMetrics::suggestedFrameForCallToActionLabelYOffsetInBounds(*_callToActionLabel, yOffset, area);
    _callToActionShakeContainerParentView->setFrame(frame);
    _callToActionShakeContainer->setFrame(_callToActionShakeContainerParentView->bounds());
    _callToActionLabel->setFrame(_callToActionShakeContainerParentView->bounds());
}

std::vector<std::shared_ptr<KSFoyerRegion>> KSFoyerMainPageView::presentationRegions() const {
    std::vector<std::shared_ptr<KSFoyerRegion>> regions;
    const auto add = [&regions](const std::shared_ptr<TKView>& view) {
        if (view) regions.push_back(KSFoyerRegion::regionForCoordinateSpace(view)->role(KSFoyerRegionRole::Accessory));
    };
    add(_slideUpAppGrabberView);
    add(_logoutButtonView);
    add(_statusTextView);
    if (_callToActionLabel) add(_callToActionShakeContainerParentView);
    return regions;
}
