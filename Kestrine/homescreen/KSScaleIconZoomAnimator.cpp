/*
 * Zooms between the home screen and one icon by scaling two views about fixed points: the scaling
 * view borrowed from the folder, and a positioning view that holds the target icon. Fraction 0 is
 * the unscaled home screen, fraction 1 the icon enlarged to the reference view. _prepareAnimation
 * must run first, as it works out the scale and the anchors that the fraction methods rely on.
 * Fractions are then set directly or inside animation blocks, and _cleanupAnimation gives the
 * borrowed view back and drops the others.
 */
#include "homescreen/KSScaleIconZoomAnimator.h"

#include "homescreen/KSFolderController.h"
#include "homescreen/KSFolderView.h"
#include "homescreen/KSIconAnimationFactory.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSFolderIconView.h"
#include "icons/KSIcon.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewLabel.h"
#include "icons/KSIconViewMap.h"
#include "settings/KSScaleZoomSettings.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "sillwork/SWFloat.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKApplicationPerformanceTests.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewAnimation.h"

#include <cmath>
#include <functional>

namespace {

// Hint 0 shrinks the target icon to (almost) nothing, hint 1 is its natural size.
constexpr double kMinimumHintScale = 0.0001;
// A second request during a two-phase zoom takes the zoom from where it is, briefly.
constexpr TimeInterval kRedirectedZoomDuration = 0.2;
// The performance tests that measure this zoom's animation: the sub-test
// that ends as it starts (if any), its own span, and whether its end is
// the end of the test.
struct MeasuredZoom {
    const char* test;
    // Null when no earlier sub-test ends where this zoom starts, as for the folder zooms.
    const char* finishedBefore;
    const char* span;
    bool endsTest;
};
// Searched from the top, and the first row whose test is running wins. The table has static
// storage, so a completion can keep a pointer to its row.
constexpr MeasuredZoom kMeasuredZooms[] = {
    {"AppOpen", "workspaceActivate", "AppOpenAnimation", false},
    {"AppClose", "workspaceDeactivate", "AppCloseAnimation", false},
    {"FolderOpen", nullptr, "FolderOpenAnimation", true},
    {"FolderClose", nullptr, "FolderCloseAnimation", true},
};

// Shows the page that holds `icon`, so that the zoom observes that page.
std::shared_ptr<KSFolderController> showingPageOf(std::shared_ptr<KSFolderController> folderController,
                                                  const std::shared_ptr<KSIcon>& targetIcon) {
    // Checked here because this runs in the base-class initializer, ahead of the constructor body
    // that dereferences the icon.
    KS_PARAMETER_ASSERT(targetIcon != nullptr);
    if (folderController) {
        // Not animated, so the page change is requested without a transition before the base class
        // receives the controller. A null controller is passed through.
        folderController->setCurrentPageIndexToListContainingIconAnimatedCompletion(targetIcon, false, nullptr);
    }
    return folderController;
}

std::string describePoint(const Point& point) { return LogFormat::format("{%f, %f}", {point.x, point.y}); }

// Anchors `view` at `anchor` (unit coordinates) without moving it; an anchor that is not a number is a broken
// geometry, described by `failure` (only then: it describes views).
void anchorKeepingFrame(const std::shared_ptr<TKView>& view, const Point& anchor,
                        const std::function<std::string()>& failure) {
    // 0 / 0 gives NaN, for example a centre at 0 in a view whose bounds have no width.
    if (std::isnan(anchor.x) || std::isnan(anchor.y)) {
        RaiseInternalInconsistency(failure());
    }
    view->layer()->setAnchorPointKeepingFrame(anchor);
}

} // namespace

// The base class is initialized before _targetIcon, so showingPageOf still sees the icon before it
// is moved into the member.
KSScaleIconZoomAnimator::KSScaleIconZoomAnimator(std::shared_ptr<KSFolderController> folderController,
                                                 std::shared_ptr<KSIcon> targetIcon)
    : KSIconZoomAnimator(showingPageOf(std::move(folderController), targetIcon)), _targetIcon(std::move(targetIcon)) {
    const auto identifier = _targetIcon->nodeIdentifier();
    // An icon without a node identifier leaves the critical identifiers as the base class set
    // them.
    if (!identifier.isNone()) {
        setCriticalIconNodeIdentifiers({identifier});
    }
}

// Null when the settings are of another class, so callers check the result before use.
std::shared_ptr<KSScaleZoomSettings> KSScaleIconZoomAnimator::_scaleSettings() const {
    return std::dynamic_pointer_cast<KSScaleZoomSettings>(settings());
}

std::shared_ptr<KSFolderView> KSScaleIconZoomAnimator::_folderView() const {
    return folderController() ? folderController()->contentView() : nullptr;
}

// Fetched on first use and kept until _cleanupAnimation. While there is no controller or view map
// the result stays null, and the next call tries again.
std::shared_ptr<KSIconView> KSScaleIconZoomAnimator::targetIconView() {
    if (!_targetIconView && folderController() && folderController()->viewMap()) {
        const auto folderIcon = std::dynamic_pointer_cast<KSFolderIcon>(_targetIcon);
        // A folder icon gets its view from the controller's expand transition, any other icon an
        // extra view from the map, so the icon view in the page itself is left in place.
        _targetIconView = folderIcon
                              ? folderController()->targetIconViewForExpandUnexpandTransitionOfFolderWithIcon(folderIcon)
                              : folderController()->viewMap()->extraIconViewForIcon(_targetIcon);
        const auto reference = referenceIconView();
        if (_targetIconView && reference) {
            _targetIconView->setLocation(reference->location());
        }
    }
    return _targetIconView;
}

// In the reference view's own coordinates, so users of the centre must convert it first. Without a
// reference view the rectangle is empty.
Rect KSScaleIconZoomAnimator::_zoomedFrame() const {
    const auto reference = referenceView();
    return reference ? reference->bounds() : Rect();
}

Point KSScaleIconZoomAnimator::_zoomedIconCenter() const {
    const auto frame = _zoomedFrame();
    return {frame.midX(), frame.midY()};
}

// Must run before the target is placed: _prepareAnimation converts points into this view's
// coordinates and divides by its bounds.
void KSScaleIconZoomAnimator::_configureTargetIconPositioningView(const std::shared_ptr<TKView>& positioningView) {
    const auto container = targetIconContainerView();
    positioningView->setFrame(container->bounds());
    container->addSubview(positioningView);
}

void KSScaleIconZoomAnimator::_prepareAnimation() {
    KSIconZoomAnimator::_prepareAnimation();
    const auto target = targetIconView();
    const auto reference = referenceIconView();
    if (!target) {
        RaiseInternalInconsistency(LogFormat::format("We should always have a target icon view for the target icon: %@",
                                                     {_targetIcon->description()}));
    }
    if (!reference) {
        RaiseInternalInconsistency(LogFormat::format(
            "We should always have a reference icon view for the target icon: %@", {_targetIcon->description()}));
    }
    // Label and accessory are taken off the target so that they do not grow along with the icon
    // image.
    if (const auto& label = target->label().labelView()) {
        label->removeFromSuperview();
    }
    target->label().setLabelAccessoryViewHidden(true);

    const auto zoomedFrame = _zoomedFrame();
    const auto iconSize = target->iconImageVisibleSize();
    // For a zoomed frame of 300 by 480 and a visible icon of 60 by 60 the factors are 5 and 8.
    // Forced square, both become 5, the smaller one, so that the icon stays within the frame.
    _zoomScaleDimension = {zoomedFrame.width() / iconSize.width, zoomedFrame.height() / iconSize.height};
    if (_forceSquareZoomDimension()) {
        const double square = std::min(_zoomScaleDimension.x, _zoomScaleDimension.y);
        _zoomScaleDimension = {square, square};
    }
    // Captures locals by reference, which holds because anchorKeepingFrame calls the failure text
    // before it returns.
    const auto geometry = [&] {
        return LogFormat::format(", zoomScaleDimension: %f:%f, zoomedFrame: %@, iconSize: %@, targetIconView: %@, "
                                 "targetIcon: %@",
                                 {_zoomScaleDimension.x, _zoomScaleDimension.y,
                                  describePoint(zoomedFrame.origin) + " " +
                                      describePoint({zoomedFrame.width(), zoomedFrame.height()}),
                                  describePoint({iconSize.width, iconSize.height}), target->description(),
                                  _targetIcon->description()});
    };

    // On loan until _cleanupAnimation returns it. Without a folder view nothing is borrowed, and
    // the icon zooms alone.
    if (const auto folderView = _folderView()) {
        _scalingView = folderView->borrowScalingView();
    }
    if (_scalingView) {
        const auto center = reference->convertPointToView(reference->iconImageCenter(), _scalingView);
        const auto bounds = _scalingView->bounds();
        // The icon's centre as a share of the bounds: (80, 120) in 320 by 480 gives (0.25, 0.25).
        // Scaling leaves the anchor in place, so the home screen grows around the icon.
        const Point anchor{center.x / bounds.width(), center.y / bounds.height()};
        anchorKeepingFrame(_scalingView, anchor, [&] {
            return "Home screen zoom scaling point anchor is NaN: scalingView: " +
                   _scalingView->description() + ", scalingViewAnchor: " + describePoint(anchor) +
                   ", referenceIconCenter: " + describePoint(center) + geometry();
        });
    }

    _targetIconPositioningView = std::make_shared<TKView>(Rect());
    // The zooming icon is a picture over the whole screen: a tap while it
    // moves belongs to the home screen beneath it.
    _targetIconPositioningView->setUserInteractionEnabled(false);
    _configureTargetIconPositioningView(_targetIconPositioningView);
    // The target starts exactly over the reference icon, so at fraction 0 it appears in that
    // icon's place.
    target->setFrame(reference->convertRectToView(reference->bounds(), _targetIconPositioningView));
    _targetIconPositioningView->addSubview(target);

    const auto modelCenter = referenceView()->convertPointToView(_zoomedIconCenter(), _targetIconPositioningView);
    const auto targetCenter = reference->convertPointToView(reference->iconImageCenter(), _targetIconPositioningView);
    const auto [kx, ky] = _zoomScaleDimension;
    // The point that stays still while the icon's centre t travels to the zoomed centre m at
    // factor k. It solves c + k(t - c) = m, so c = (kt - m) / (k - 1). With t = 80, m = 160 and k
    // = 5, c is 240 / 4 = 60, and 60 + 5 * 20 = 160. The factor must differ from 1, where the
    // divisor is 0.
    const Point camera{(targetCenter.x * kx - modelCenter.x) / (kx - 1), (targetCenter.y * ky - modelCenter.y) / (ky - 1)};
    const auto bounds = _targetIconPositioningView->bounds();
    // Can lie outside 0 to 1: t = 20, m = 160 and k = 5 put the camera at -15, left of the view.
    const Point anchor{camera.x / bounds.width(), camera.y / bounds.height()};
    anchorKeepingFrame(_targetIconPositioningView, anchor, [&] {
        return "Target icon zoom scaling point anchor is NaN: targetIconPositioningView: " +
               _targetIconPositioningView->description() +
               ", targetIconPositioningViewAnchor: " + describePoint(anchor) +
               ", targetCenter: " + describePoint(targetCenter) +
               ", modelCenter: " + describePoint(modelCenter) + ", cameraPosition: " + describePoint(camera) +
               geometry();
    });
}

// Both scales run linearly from 1 at fraction 0. At fraction 0.5 a maximum scale of 3 gives 2, and
// a zoom factor of 5 gives 3. A maximum of 1 or less leaves the home screen unscaled.
void KSScaleIconZoomAnimator::_applyZoomFraction(double fraction) {
    const double maxScale = maxHomeScreenZoomScale();
    if (maxScale > 1 && _scalingView) {
        const double scale = 1 + (maxScale - 1) * fraction;
        _scalingView->setTransform(AffineTransform::makeScale(scale, scale));
    }
    if (_targetIconPositioningView) {
        _targetIconPositioningView->setTransform(AffineTransform::makeScale(1 + (_zoomScaleDimension.x - 1) * fraction,
                                                                            1 + (_zoomScaleDimension.y - 1) * fraction));
    }
    // Clears the scale left by hintToFraction, which would otherwise multiply with that of the
    // positioning view.
    if (_targetIconView && !_targetIconView->transform().isIdentity()) {
        _targetIconView->setTransform(AffineTransform());
    }
    // Alpha is written at the two ends alone: 1 at fraction 0, 0 at fraction 1. Fractions between
    // them leave it as it was, and inside an animation block the animation supplies the values on
    // the way.
    if ((SWFloatIsZero(fraction) || SWFloatIsOne(fraction)) && fadesHomeScreen()) {
        if (const auto folderView = _folderView()) {
            folderView->setContentAlpha(1 - fraction);
        }
    }
}

void KSScaleIconZoomAnimator::_applyOuterFadeFraction(double fraction) {
    if (folderController()) {
        folderController()->fadeContentForMagnificationFraction(fraction);
    }
}

// Sets zoom and fade together with no animation of its own; _performAnimationToFraction gives them
// separate curves.
void KSScaleIconZoomAnimator::_setAnimationFraction(double fraction) {
    KSIconZoomAnimator::_setAnimationFraction(fraction);
    _applyZoomFraction(fraction);
    _applyOuterFadeFraction(fraction);
}

// The extra one is the zoom, which carries the completion. The outer fade has no completion and is
// not counted.
std::size_t KSScaleIconZoomAnimator::_numberOfSignificantAnimations() const {
    return KSIconZoomAnimator::_numberOfSignificantAnimations() + 1;
}

// Fraction 0.5 gives 0.0001 + 0.9999 * 0.5 = 0.50005. The scale never reaches 0 for fractions from
// 0 to 1, which keeps the transform invertible. Reads the member directly, so a hint does not
// create the target view.
void KSScaleIconZoomAnimator::hintToFraction(double fraction) {
    KSIconZoomAnimator::hintToFraction(fraction);
    if (_targetIconView) {
        const double scale = kMinimumHintScale + (1 - kMinimumHintScale) * fraction;
        _targetIconView->setTransform(AffineTransform::makeScale(scale, scale));
    }
}

void KSScaleIconZoomAnimator::_performAnimationToFraction(double fraction,
                                                          const std::shared_ptr<KSAnimationSettings>& settings,
                                                          double delay, bool alreadyAnimating, Completion completion) {
    KSIconZoomAnimator::_performAnimationToFraction(fraction, settings, delay, alreadyAnimating, completion);
    // Wrapped after the base call, so the base class gets the plain completion and the end of the
    // zoom closes the measured span. A zoom already under way is not wrapped, which would start
    // the span again.
    if (!alreadyAnimating) completion = _measuredForPerformanceTest(std::move(completion));
    // Starting from the current state lets a redirected zoom go on from what is on screen instead
    // of jumping to the last values set.
    const TKViewAnimationOptions fromCurrent =
        TKViewAnimationOptionAllowUserInteraction | TKViewAnimationOptionBeginFromCurrentState;
    const TKViewAnimationOptions options = alreadyAnimating ? fromCurrent : TKViewAnimationOptionAllowUserInteraction;
    const auto zoom = [this, fraction] { _applyZoomFraction(fraction); };
    const auto scaleSettings = _scaleSettings();
    // Needs all three: a zoom in progress, scale settings of the expected class, and two phases.
    // Otherwise the curve comes from the settings passed in.
    if (alreadyAnimating && scaleSettings && scaleSettings->useTwoPhases()) {
        TKView::animateWithDurationDelayOptionsAnimationsCompletion(
            kRedirectedZoomDuration, delay, TKViewAnimationOptionCurveEaseOut | fromCurrent, zoom, std::move(completion));
    } else {
        SWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
            KSIconAdditiveAnimationFactoryForSettings(settings), delay, options, zoom, std::move(completion));
    }
    // The folder around the icon fades on a curve of its own.
    const auto fadeSettings = scaleSettings ? scaleSettings->outerFolderFadeSettings() : nullptr;
    SWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
        KSIconAdditiveAnimationFactoryForSettings(fadeSettings), delay, options,
        [this, fraction] { _applyOuterFadeFraction(fraction); }, nullptr);
}

// With none of the listed tests running, the completion comes back unchanged. For AppOpen,
// workspaceActivate is finished before AppOpenAnimation starts, so the two spans do not overlap.
KSIconAnimator::Completion KSScaleIconZoomAnimator::_measuredForPerformanceTest(Completion completion) {
    const auto tests = TKApplicationPerformanceTests::sharedInstance();
    const MeasuredZoom* measured = nullptr;
    for (const auto& zoom : kMeasuredZooms) {
        if (tests->isRunningTest(zoom.test)) {
            measured = &zoom;
            break;
        }
    }
    if (!measured) return completion;
    const std::string test = measured->test;
    if (measured->finishedBefore) tests->finishedSubTestForTest(measured->finishedBefore, test);
    tests->startedSubTestForTest(measured->span, test);
    // Closes the span even when finished is false, then ends the test if the row says so, and
    // calls the caller's completion last. AppOpen and AppClose stay open here, as their rows do
    // not end the test.
    return [tests, measured, test, completion = std::move(completion)](bool finished) {
        tests->finishedSubTestForTest(measured->span, test);
        if (measured->endsTest) tests->finishedTest(test);
        if (completion) completion(finished);
    };
}

void KSScaleIconZoomAnimator::_cleanupAnimation() {
    if (_scalingView) {
        // The anchor goes back to the centre before the loan ends, so the folder view does not
        // receive a view still anchored at the icon.
        _scalingView->layer()->setAnchorPointKeepingFrame({0.5, 0.5});
        if (const auto folderView = _folderView()) {
            folderView->returnScalingView();
        }
        _scalingView = nullptr;
    }
    if (_targetIconPositioningView) {
        // The target is a subview of this view and leaves the screen with it.
        _targetIconPositioningView->removeFromSuperview();
        _targetIconPositioningView = nullptr;
    }
    // Forgotten so that the next targetIconView() call fetches a view anew.
    _targetIconView = nullptr;
    // A zoom that ended at fraction 1 left the content at alpha 0, so it is made visible again.
    if (fadesHomeScreen()) {
        if (const auto folderView = _folderView()) {
            folderView->setContentAlpha(1);
        }
    }
    // The base class cleans up last, the reverse of _prepareAnimation, where it goes first.
    KSIconZoomAnimator::_cleanupAnimation();
}
