/*
 * Adds the change from icon image to application view on top of the scale zoom of
 * KSScaleIconZoomAnimator. Preparation shows the crossfade view and hands it to the target icon
 * view together with a stretch anchor worked out from the zoomed icon's place in the frame. After
 * that the same five properties of the target (crossfade, two blurs, corner radius and morph) are
 * either set at once for a fraction or animated with settings of their own. Cleanup puts the
 * reference icon view back to its normal look. The base method runs first in each step except
 * cleanup, where it runs last.
 */
#include "homescreen/KSCrossfadeIconZoomAnimator.h"

#include "base/KSWindow.h"
#include "homescreen/KSFolderControllerAnimationContext.h"
#include "homescreen/KSIconAnimationFactory.h"
#include "icons/KSIconView.h"
#include "settings/KSCrossfadeZoomSettings.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWFloat.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKView.h"

#include <algorithm>
#include <cmath>
#include <limits>

KSCrossfadeIconZoomAnimator::KSCrossfadeIconZoomAnimator(std::shared_ptr<KSFolderController> folderController,
                                                         std::shared_ptr<TKView> crossfadeView,
                                                         std::shared_ptr<KSIcon> icon)
    : KSScaleIconZoomAnimator(std::move(folderController), std::move(icon)), _crossfadeView(std::move(crossfadeView)) {
    KS_ASSERT(_crossfadeView != nullptr, "Crossfade view cannot be nil.");
    // This needs the pointer that was just asserted, and it rejects a view without a size before
    // anything is hidden or moved.
    _checkCrossfadeViewSize();
    // Until the window has turned, the application's view waits out of sight
    // in the animation window; the preparation shows it.
    if (_isDelayedForRotation()) {
        _crossfadeView->setHidden(true);
        if (const auto& window = animationContext() ? animationContext()->animationWindow() : nullptr) {
            window->addSubview(_crossfadeView);
        }
    }
}

// Either dimension below the float epsilon, about 0.00000012, fails the check, so a view that is
// flat in one direction is refused as well as an empty one.
void KSCrossfadeIconZoomAnimator::_checkCrossfadeViewSize() const {
    const auto size = _crossfadeView->bounds().size;
    constexpr double epsilon = std::numeric_limits<float>::epsilon();
    KS_ASSERT(std::fabs(size.width) >= epsilon && std::fabs(size.height) >= epsilon,
              "View size cannot be 0 or we will divide by zero and die a horrible death.");
}

Rect KSCrossfadeIconZoomAnimator::_zoomedFrame() const { return _crossfadeView->frame(); }

// Without a target the size is zero instead of a failure. The cast is there because targetIconView
// is not const, while this is called from const geometry methods.
Size KSCrossfadeIconZoomAnimator::_zoomedIconSize() const {
    const auto target = const_cast<KSCrossfadeIconZoomAnimator*>(this)->targetIconView();
    const auto size = target ? target->iconImageVisibleSize() : Size{};
    return {zoomScale() * size.width, zoomScale() * size.height};
}

// Starts from the icon image's centre in the reference view and moves it only as far as the frame
// demands. In a frame from 0 to 375 with a zoomed icon 300 wide, x may lie between 150 and 225, so
// an icon centred at 60 ends at 150 and one at 200 stays there.
Point KSCrossfadeIconZoomAnimator::_zoomedIconCenter() const {
    const auto target = const_cast<KSCrossfadeIconZoomAnimator*>(this)->targetIconView();
    const auto center = target->convertPointToView(target->iconImageCenter(), referenceView());
    const auto zoomed = _zoomedIconSize();
    const auto frame = _zoomedFrame();
    // Clamped so that the zoomed icon stays inside the frame.
    const auto clamp = [](double value, double low, double high) { return std::min(std::max(value, low), high); };
    return {clamp(center.x, frame.minX() + zoomed.width / 2, frame.maxX() - zoomed.width / 2),
            clamp(center.y, frame.minY() + zoomed.height / 2, frame.maxY() - zoomed.height / 2)};
}

void KSCrossfadeIconZoomAnimator::_prepareAnimation() {
    // Checked again because the view may have been resized since construction, and the zoom is
    // based on its current frame.
    _checkCrossfadeViewSize();
    _crossfadeView->setHidden(false);
    KSScaleIconZoomAnimator::_prepareAnimation();
    const auto center = _zoomedIconCenter();
    const auto frame = _zoomedFrame();
    const auto zoomed = _zoomedIconSize();
    // Where the zoomed icon sits within the frame, as the stretch anchor of the crossfade.
    const auto anchor = [](double position, double extent, double size) {
        // 0 means the icon touches the near edge of the frame, 1 the far edge. With an extent of
        // 375, a size of 300 and a position of 187.5 this is 37.5 / 75 = 0.5. When there is no
        // room to spare the division would be by zero or a negative number, so the middle is used.
        return extent > size && !SWFloatEqualToFloat(extent, size) ? (position - size / 2) / (extent - size) : 0.5;
    };
    targetIconView()->prepareToCrossfadeImageWithViewCrossfadeTypeMaskCornersTrueCrossfadeAnchorPoint(
        _crossfadeView, crossfadeType(), true, _performsTrueCrossfade,
        {anchor(center.x - frame.minX(), frame.width(), zoomed.width),
         anchor(center.y - frame.minY(), frame.height(), zoomed.height)});
}

// Sets the state without animation. It touches the same five properties as
// _performAnimationToFraction, so a property added to one belongs in the other, or jumping and
// animating to a fraction would end in different looks.
void KSCrossfadeIconZoomAnimator::_setAnimationFraction(double fraction) {
    KSScaleIconZoomAnimator::_setAnimationFraction(fraction);
    const auto target = targetIconView();
    if (!target) {
        return;
    }
    target->setCrossfadeFraction(fraction);
    target->setIconBlurFraction(fraction);
    target->setAppSnapshotBlurFraction(fraction);
    target->setAppSnapshotCornerRadiusFraction(fraction);
    target->setMorphFractionTotalScale(fraction, zoomScale());
}

std::size_t KSCrossfadeIconZoomAnimator::_numberOfSignificantAnimations() const {
    // The 5 stands for the entries of the parts table in _performAnimationToFraction, each of
    // which is given the completion. It must change together with that table.
    return KSScaleIconZoomAnimator::_numberOfSignificantAnimations() + 5;
}

void KSCrossfadeIconZoomAnimator::_performAnimationToFraction(double fraction,
                                                              const std::shared_ptr<KSAnimationSettings>& settings,
                                                              double delay, bool alreadyAnimating, Completion completion) {
    KSScaleIconZoomAnimator::_performAnimationToFraction(fraction, settings, delay, alreadyAnimating, completion);
    // The five parts are started only for the two end states; for a fraction in between, just the
    // base animation runs.
    if (!SWFloatIsZero(fraction) && !SWFloatIsOne(fraction)) {
        return;
    }
    // With settings of another type the cast gives null, and the parts still run, with null
    // settings passed to the factory function.
    const auto crossfadeSettings = std::dynamic_pointer_cast<KSCrossfadeAppTransitionSettings>(this->settings());
    const auto target = targetIconView();
    const TKViewAnimationOptions plain = TKViewAnimationOptionAllowUserInteraction;
    // Parts that use this option pick up from the values on screen when they interrupt a running
    // animation, which avoids a jump. The icon blur and corner radius parts keep the plain options
    // in both cases.
    const TKViewAnimationOptions continuing =
        alreadyAnimating ? plain | TKViewAnimationOptionBeginFromCurrentState : plain;
    // Read once and captured by value, so the morph works with the scale at the start of this
    // animation.
    const double scale = zoomScale();
    const struct {
        std::shared_ptr<KSAnimationSettings> settings;
        TKViewAnimationOptions options;
        std::function<void()> action;
    } parts[] = {
        {crossfadeSettings ? crossfadeSettings->crossfadeSettings() : nullptr, continuing,
         [target, fraction] { target->setCrossfadeFraction(fraction); }},
        {crossfadeSettings ? crossfadeSettings->iconBlurSettings() : nullptr, plain,
         [target, fraction] { target->setIconBlurFraction(fraction); }},
        {crossfadeSettings ? crossfadeSettings->appSnapshotBlurSettings() : nullptr, continuing,
         [target, fraction] { target->setAppSnapshotBlurFraction(fraction); }},
        {crossfadeSettings ? crossfadeSettings->appSnapshotCornerRadiusSettings() : nullptr, plain,
         [target, fraction] { target->setAppSnapshotCornerRadiusFraction(fraction); }},
        {crossfadeSettings ? crossfadeSettings->effectiveMorphAnimationSettings() : nullptr, continuing,
         [target, fraction, scale] { target->setMorphFractionTotalScale(fraction, scale); }},
    };
    // Each part has its own factory and so its own timing, but they share the delay. The actions
    // hold the target by shared pointer, which keeps the view alive until they are released.
    for (const auto& part : parts) {
        SWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
            KSIconAdditiveAnimationFactoryForSettings(part.settings), delay, part.options, part.action, completion);
    }
}

void KSCrossfadeIconZoomAnimator::_cleanupAnimation() {
    if (const auto reference = referenceIconView()) {
        reference->setIconImageAlpha(1);
        reference->cleanupAfterCrossfade();
        reference->setHidden(false);
    }
    KSScaleIconZoomAnimator::_cleanupAnimation();
}
