/*
 * Runs a folder's opening and closing as two linked zooms. The outer one scales the folder icon's
 * view to the open folder's box and cross-fades it; while preparing, it builds the inner one,
 * which moves the folder's own icons, and then drives it with one minus its own fraction. A
 * fraction can be set at once or animated, and both need the prepare step first. Cleanup takes
 * back the cross-fades, icon transforms, page alphas and layout delegate.
 */
#include "homescreen/KSFolderIconZoomAnimator.h"

#include "homescreen/KSFloatyFolderView.h"
#include "homescreen/KSFolderController.h"
#include "homescreen/KSIconAnimationFactory.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSFolderIconView.h"
#include "icons/KSIconView.h"
#include "settings/KSFolderZoomSettings.h"

#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKViewAnimation.h"

#include <memory>
#include <utility>

namespace {

// Null when there is no controller or its content view is of another type, so users of the result
// check it first.
std::shared_ptr<KSFloatyFolderView> floatyViewOf(const std::shared_ptr<KSFolderController>& controller) {
    return controller ? std::dynamic_pointer_cast<KSFloatyFolderView>(controller->contentView()) : nullptr;
}

// For a zoom that is redirected midway: the new animation starts from what is on screen, so the
// views don't jump.
constexpr TKViewAnimationOptions kFromCurrentState =
    TKViewAnimationOptionAllowUserInteraction | TKViewAnimationOptionBeginFromCurrentState;

} // namespace

// --- The folder's icons

KSInnerFolderIconZoomAnimator::KSInnerFolderIconZoomAnimator(
    std::shared_ptr<KSFolderController> innerFolderController,
    std::shared_ptr<KSFolderIconView> folderIconView, const Point& zoomScaleDimension)
    : KSIconZoomAnimator(std::move(innerFolderController)), _folderIconView(std::move(folderIconView)),
      _folderIconViewScaleTransform(AffineTransform::makeScale(zoomScaleDimension.x, zoomScaleDimension.y)) {
    // The parameter was given up by the move into the base, so the controller is read back through
    // the base.
    _folderView = floatyViewOf(folderController());
}

std::shared_ptr<KSFolderZoomSettings> KSInnerFolderIconZoomAnimator::_folderSettings() const {
    return std::dynamic_pointer_cast<KSFolderZoomSettings>(settings());
}

void KSInnerFolderIconZoomAnimator::_prepareAnimation() {
    KSIconZoomAnimator::_prepareAnimation();
    // sharedFromThis needs the animator to be owned by a shared_ptr already, so this can't move
    // into the constructor.
    if (const auto& list = iconListView())
        list->setLayoutDelegate(sharedFromThis<KSInnerFolderIconZoomAnimator>());
    const auto folderIcon =
        _folderIconView ? std::dynamic_pointer_cast<KSFolderIcon>(_folderIconView->icon()) : nullptr;
    enumerateIconsAndIconViews([&folderIcon](const auto& icon, const auto& view, bool) {
        if (!view || !icon)
            return;
        auto miniature =
            std::make_shared<TKImageView>(folderIcon ? folderIcon->miniGridCellImageForIcon(*icon) : nullptr);
        // Each view must have its miniature before a fraction is applied, since
        // _applyIconCrossfadeFraction only moves the blend between the two images.
        view->prepareToCrossfadeImageWithViewCrossfadeTypeMaskCornersTrueCrossfade(
            miniature, KSIconView::kCrossfadeTypeFolder, false, true);
    });
}

// Compares the icon's cell in the miniature grid, scaled up by the outer zoom, with its image in
// the open folder. Example: a cell at (10, 10) of 12 by 12 under scales 3 and 3.6 becomes (30, 36)
// of 36 by 43.2. For a 60 by 60 image the scale is 0.6 and 0.72; with the image centre at (40, 50)
// the offset is (48 - 40, 57.6 - 50) = (8, 7.6).
void KSInnerFolderIconZoomAnimator::_calculateZoomedOffsetScaleForIconWithView(
    Point& offset, Point& scale, const std::shared_ptr<KSIcon>& icon,
    const std::shared_ptr<KSIconView>& view) const {
    const auto& list = iconListView();
    const Rect mini =
        _folderIconView && list
            ? _folderIconView->visibleImageRelativeFrameForMiniIconAtIndex(list->indexOfIcon(icon.get()))
            : Rect{};
    const AffineTransform& t = _folderIconViewScaleTransform;
    // The transform is a pure scale about the origin, so multiplying by its two diagonal entries
    // is enough.
    const Rect zoomed{{mini.minX() * t.a, mini.minY() * t.d}, {mini.width() * t.a, mini.height() * t.d}};
    const Size imageSize = view ? view->iconImageVisibleSize() : Size{};
    scale.x = imageSize.width > 0 ? zoomed.width() / imageSize.width : 1;
    // Height gets its own scale only when the outer zoom stretches more in height than in width;
    // otherwise it takes the width's scale and the icon keeps its proportions.
    scale.y = t.a > 0 && t.d / t.a > 1 && imageSize.height > 0 ? zoomed.height() / imageSize.height : scale.x;
    const Point center = _folderView ? _folderView->visibleFolderRelativeImageCenterForIcon(icon) : Point{};
    offset = {zoomed.midX() - center.x, zoomed.midY() - center.y};
}

void KSInnerFolderIconZoomAnimator::_applyIconCrossfadeFraction(double fraction) {
    enumerateIconsAndIconViews([fraction](const auto&, const auto& view, bool) {
        if (view)
            view->setCrossfadeFraction(fraction);
    });
    if (!_folderView)
        return;
    // The current page stays opaque because its icons blend one by one; the other pages fade as a
    // whole, to alpha 0.75 at fraction 0.25.
    const auto current = _folderView->currentIconListView();
    for (const auto& list : _folderView->iconListViews()) {
        if (list != current)
            list->setAlpha(1 - fraction);
    }
}

void KSInnerFolderIconZoomAnimator::_applyIconTransformFraction(double fraction) {
    enumerateIconsAndIconViews([this, fraction](const auto& icon, const auto& view, bool) {
        if (!view)
            return;
        Point offset;
        Point scale;
        _calculateZoomedOffsetScaleForIconWithView(offset, scale, icon, view);
        // Moves evenly from the identity to the zoomed place: at fraction 0.5 a scale of 0.6 gives
        // 0.8 and an offset of (8, 7.6) gives (4, 3.8). The translation is written in after the
        // scale is made, so it is not scaled itself.
        AffineTransform transform =
            AffineTransform::makeScale(1 + (scale.x - 1) * fraction, 1 + (scale.y - 1) * fraction);
        transform.tx = fraction * offset.x;
        transform.ty = fraction * offset.y;
        view->setTransform(transform);
    });
}

void KSInnerFolderIconZoomAnimator::_applyFolderFadeFraction(double fraction) {
    if (const auto& controller = folderController())
        controller->fadeContentForMinificationFraction(fraction);
}

void KSInnerFolderIconZoomAnimator::_setAnimationFraction(double fraction) {
    KSIconZoomAnimator::_setAnimationFraction(fraction);
    _applyIconCrossfadeFraction(fraction);
    _applyIconTransformFraction(fraction);
    _applyFolderFadeFraction(fraction);
}

// The two extra are the icon cross-fade and the icon move, which report to the shared completion.
// The count must change along with the animations that do so.
std::size_t KSInnerFolderIconZoomAnimator::_numberOfSignificantAnimations() const {
    return KSIconZoomAnimator::_numberOfSignificantAnimations() + 2;
}

void KSInnerFolderIconZoomAnimator::_animateToFractionAfterDelayWithSharedCompletion(double fraction,
                                                                                     double delay,
                                                                                     Completion completion) {
    // Read before the base call, so that it tells of an earlier animation and not of the one being
    // started here.
    const TKViewAnimationOptions options =
        isAnimating() ? kFromCurrentState : TKViewAnimationOptionAllowUserInteraction;
    KSIconZoomAnimator::_animateToFractionAfterDelayWithSharedCompletion(fraction, delay, completion);
    const auto settings = _folderSettings();
    const auto crossfade =
        KSIconAdditiveAnimationFactoryForSettings(settings ? settings->effectiveCrossfadeAnimationSettings() : nullptr);
    SWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
        crossfade, delay, options, [this, fraction] { _applyIconCrossfadeFraction(fraction); },
        completion);
    SWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
        centralAnimationFactory(), delay, options,
        [this, fraction] { _applyIconTransformFraction(fraction); }, completion);
    // Gets no completion because it is not among the counted animations; passing one would report
    // once too often.
    SWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
        KSIconAdditiveAnimationFactoryForSettings(settings ? settings->innerFolderFadeSettings() : nullptr), delay,
        options, [this, fraction] { _applyFolderFadeFraction(fraction); }, nullptr);
}

void KSInnerFolderIconZoomAnimator::_cleanupAnimation() {
    enumerateIconsAndIconViews([](const auto&, const auto& view, bool) {
        if (!view)
            return;
        view->cleanupAfterCrossfade();
        // A view the zoom left shrunk would show so when next used.
        view->setTransform(AffineTransform());
    });
    // All pages go back to full alpha, so one that was faded out is visible when the user scrolls
    // to it.
    if (_folderView) {
        for (const auto& list : _folderView->iconListViews())
            list->setAlpha(1);
    }
    if (const auto& list = iconListView())
        list->setLayoutDelegate(nullptr);
    // Comes last because the steps above still reach the list and the icon views through the base.
    KSIconZoomAnimator::_cleanupAnimation();
}

// --- The folder icon

KSFolderIconZoomAnimator::KSFolderIconZoomAnimator(std::shared_ptr<KSFolderController> outerController,
                                                   std::shared_ptr<KSFolderController> innerController,
                                                   std::shared_ptr<KSFolderIcon> folderIcon)
    : KSScaleIconZoomAnimator(std::move(outerController), std::move(folderIcon)),
      _innerFolderController(std::move(innerController)) {}

std::shared_ptr<KSFolderZoomSettings> KSFolderIconZoomAnimator::_folderSettings() const {
    return std::dynamic_pointer_cast<KSFolderZoomSettings>(settings());
}

std::shared_ptr<KSFolderIconView> KSFolderIconZoomAnimator::targetFolderIconView() {
    return std::dynamic_pointer_cast<KSFolderIconView>(targetIconView());
}

// The folder icon's view is hosted inside the open folder's view, which lets the two be layered
// against each other.
std::shared_ptr<TKView> KSFolderIconZoomAnimator::targetIconContainerView() const {
    return _innerFolderController ? _innerFolderController->view() : nullptr;
}

// The open folder's box, converted to the reference view's coordinates. Until the inner folder
// view is known, or without a reference view, the base's frame is used.
Rect KSFolderIconZoomAnimator::_zoomedFrame() const {
    const auto reference = referenceView();
    if (!_innerFolderView || !reference)
        return KSScaleIconZoomAnimator::_zoomedFrame();
    return _innerFolderView->convertRectToView(_innerFolderView->scalingViewFrame(), reference);
}

void KSFolderIconZoomAnimator::_configureTargetIconPositioningView(
    const std::shared_ptr<TKView>& positioningView) {
    KSScaleIconZoomAnimator::_configureTargetIconPositioningView(positioningView);
    // Behind the folder's other subviews, so that the growing icon doesn't cover the folder's own
    // icons.
    if (const auto container = targetIconContainerView())
        container->sendSubviewToBack(positioningView);
}

void KSFolderIconZoomAnimator::_prepareAnimation() {
    // Set before the base prepares, so that a call to _zoomedFrame from there finds the open
    // folder and doesn't fall back to the base's frame.
    _innerFolderView = floatyViewOf(_innerFolderController);
    KSScaleIconZoomAnimator::_prepareAnimation();
    const auto target = targetFolderIconView();
    if (target && _innerFolderView) {
        target->prepareToCrossfadeWithFloatyFolderView(_innerFolderView, _innerFolderController->isOpen());
    }
    // The inner zoom turns this scale into a transform it keeps for its whole life, so it is built
    // after the base has prepared and made anew for each zoom.
    _innerZoomAnimator =
        std::make_shared<KSInnerFolderIconZoomAnimator>(_innerFolderController, target, zoomScaleDimension());
    _innerZoomAnimator->setSettings(settings());
    _innerZoomAnimator->prepare();
}

void KSFolderIconZoomAnimator::_setAnimationFraction(double fraction) {
    KSScaleIconZoomAnimator::_setAnimationFraction(fraction);
    if (const auto target = targetFolderIconView())
        target->setFloatyFolderCrossfadeFraction(fraction);
    // The inner zoom counts the other way: with the folder a quarter open (0.25), its icons are
    // still 0.75 of the way to the miniature grid.
    if (_innerZoomAnimator)
        _innerZoomAnimator->setFraction(1 - fraction);
}

// The two extra are the folder icon's cross-fade and the inner zoom as a whole, which reports here
// once.
std::size_t KSFolderIconZoomAnimator::_numberOfSignificantAnimations() const {
    return KSScaleIconZoomAnimator::_numberOfSignificantAnimations() + 2;
}

void KSFolderIconZoomAnimator::_performAnimationToFraction(
    double fraction, const std::shared_ptr<KSAnimationSettings>& settings, double delay,
    bool alreadyAnimating, Completion completion) {
    KSScaleIconZoomAnimator::_performAnimationToFraction(fraction, settings, delay, alreadyAnimating,
                                                         completion);
    const auto folderSettings = _folderSettings();
    // Held weakly, so a waiting animation block doesn't keep the icon view alive.
    const std::weak_ptr<KSFolderIconView> target = targetFolderIconView();
    const auto crossfade = KSIconAdditiveAnimationFactoryForSettings(
        folderSettings ? folderSettings->effectiveCrossfadeAnimationSettings() : nullptr);
    SWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
        crossfade, delay, alreadyAnimating ? kFromCurrentState : TKViewAnimationOptionAllowUserInteraction,
        [target, fraction] {
            if (const auto view = target.lock())
                view->setFloatyFolderCrossfadeFraction(fraction);
        },
        completion);
    if (_innerZoomAnimator) {
        _innerZoomAnimator->animateToFraction(1 - fraction, delay, completion);
    } else if (completion) {
        // The inner zoom is counted whether or not it exists, so its share of the completion is
        // reported here; otherwise the zoom would wait for a report that never comes.
        completion(false);
    }
}

void KSFolderIconZoomAnimator::_cleanupAnimation() {
    if (const auto target = targetFolderIconView())
        target->cleanupAfterFloatyFolderCrossfade();
    // The inner zoom is cleaned up before it is dropped, since its cleanup is what resets the icon
    // views and page alphas.
    if (_innerZoomAnimator) {
        _innerZoomAnimator->cleanup();
        _innerZoomAnimator = nullptr;
    }
    KSScaleIconZoomAnimator::_cleanupAnimation();
}
