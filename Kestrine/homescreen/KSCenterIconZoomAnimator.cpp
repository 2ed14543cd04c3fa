/*
 * Flies a list's icons along the depth axis through a perspective view centred on a point of the
 * grid, while the dock moves offscreen and an outer folder view fades. Preparation moves the icon
 * views into that perspective view and makes the animator the list's layout delegate, so later
 * layout changes still reach them. A fraction is then either applied directly or animated with
 * separate settings for each icon, whose mass depends on its distance from the centre. Cleanup
 * flattens the icons and releases the list, the perspective view and the dock.
 */
#include "homescreen/KSCenterIconZoomAnimator.h"

#include "animations/KSZoomableView.h"
#include "homescreen/KSFolderController.h"
#include "homescreen/KSIconAnimationFactory.h"
#include "icons/KSIconView.h"
#include "settings/KSCenterZoomSettings.h"

#include "sillwork/SWFloat.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKViewAnimation.h"

#include <cmath>

namespace {

// A copy of the settings with that mass, or the settings themselves when it is theirs.
std::shared_ptr<KSAnimationSettings> withMass(const std::shared_ptr<KSAnimationSettings>& settings,
                                              double mass) {
    if (!settings || settings->mass() == mass)
        return settings;
    // The mass goes on a copy because the same central settings serve the other icons, the dock
    // and the folder fade; changing them in place would alter all of those.
    auto copy = settings->copy();
    copy->mass = mass;
    return copy;
}

} // namespace

KSCenterIconZoomAnimator::KSCenterIconZoomAnimator(std::shared_ptr<KSFolderController> folderController)
    : KSIconZoomAnimator(std::move(folderController)) {}

// Null when the settings are of another class, so callers need a fallback.
std::shared_ptr<KSCenterZoomSettings> KSCenterIconZoomAnimator::centerSettings() const {
    return std::dynamic_pointer_cast<KSCenterZoomSettings>(settings());
}

void KSCenterIconZoomAnimator::_prepareAnimation() {
    KSIconZoomAnimator::_prepareAnimation();
    _iconZoomedZ = kIconZoomedZ;
    const auto& controller = folderController();
    // The controller's view is kept for fading only while a folder is open inside it; otherwise it
    // stays unset and the fade steps are skipped.
    if (controller && controller->innerFolderController())
        _folderView = controller->view();
    const auto& list = iconListView();
    if (!list)
        return;
    list->setLayoutDelegate(sharedFromThis<KSCenterIconZoomAnimator>());
    _zoomView = std::make_shared<TKView>(list->bounds());
    list->addSubview(_zoomView);
    Transform3D perspective;
    // This makes a layer at depth z appear d / (d - z) times its size: depth d / 2 doubles it. As
    // a sublayer transform it acts on the icon views inside, not on the zoom view itself.
    perspective.m34 = -1 / kPerspectiveDistance;
    _zoomView->layer()->setSublayerTransform(perspective);
    // The zoom view must already be in the list, since the camera point is converted into its
    // coordinates, and the anchor below needs the result.
    _calculateCentersAndCameraPosition();
    const Rect bounds = _zoomView->bounds();
    // The anchor is the camera point as a share of the bounds, for example 160 / 320 = 0.5, and it
    // is where the perspective vanishes. An empty side uses the middle, which avoids a division by
    // zero. The frame is kept because moving an anchor alone would shift the view.
    const Point anchor{bounds.width() > 0 ? _gridCameraPosition.x / bounds.width() : 0.5,
                       bounds.height() > 0 ? _gridCameraPosition.y / bounds.height() : 0.5};
    _zoomView->layer()->setAnchorPointKeepingFrame(anchor);
    if (controller)
        controller->beginAnimatingDockOffscreenFractionForReason(kDockFractionReason);
    enumerateIconsAndIconViews([this](const auto& icon, const auto& view, bool inDock) {
        if (inDock || !view)
            return;
        // Moving a view to a new parent changes what its centre is measured from, so it is
        // positioned again right away to stay over its slot.
        _zoomView->addSubview(view);
        _positionViewForIcon(icon, view);
    });
}

void KSCenterIconZoomAnimator::_calculateCentersAndCameraPosition() {
    const auto& list = iconListView();
    const auto columns = static_cast<std::int64_t>(list->iconColumnsForCurrentOrientation());
    const auto settings = centerSettings();
    const double rowCoordinate = settings ? settings->centerRowCoordinate() : 0;
    // Columns count from 1 here. Five columns have a middle one, 5 / 2 + 1 = 3, and the row is
    // then set halfway between two rows, so 2.0 becomes 2.5. Four columns centre between two, at
    // 2.5, and the row setting is used unchanged.
    if (columns % 2 == 1) {
        _centerRow = std::floor(static_cast<float>(rowCoordinate)) + 0.5;
        _centerCol = static_cast<double>(columns / 2 + 1);
    } else {
        _centerRow = rowCoordinate;
        _centerCol = static_cast<double>(columns) / 2 + 0.5;
    }
    const auto rows = static_cast<double>(list->iconRowsForCurrentOrientation());
    // Brings a centre meant for a taller grid back inside this one in whole steps, keeping its
    // fraction: with 4 rows, 5.5 becomes 3.5. The second test ends the loop when there are no
    // rows.
    while (_centerRow >= rows && _centerRow >= 1)
        _centerRow -= 1;
    // Narrowing to float first absorbs tiny errors, so a value such as 2.9999999999 counts as 3
    // instead of dropping to 2.
    const auto floorOf = [](double value) {
        return static_cast<std::int64_t>(std::floor(static_cast<float>(value)));
    };
    const auto ceilOf = [](double value) {
        return static_cast<std::int64_t>(std::ceil(static_cast<float>(value)));
    };
    // A half coordinate has no slot of its own, so the centres of its two neighbours are averaged:
    // columns at 100 and 180 give 140. For a whole coordinate both neighbours are the same slot.
    const double x = (list->centerForIconCoordinate({0, floorOf(_centerCol)}).x +
                      list->centerForIconCoordinate({0, ceilOf(_centerCol)}).x) /
                     2;
    const double y = (list->centerForIconCoordinate({floorOf(_centerRow), 0}).y +
                      list->centerForIconCoordinate({ceilOf(_centerRow), 0}).y) /
                     2;
    _gridCameraPosition = list->convertPointToView({x, y}, _zoomView);
}

void KSCenterIconZoomAnimator::_positionViewForIcon(const std::shared_ptr<KSIcon>& icon,
                                                    const std::shared_ptr<KSIconView>& view) {
    const auto& list = iconListView();
    if (!list || !view || !_zoomView)
        return;
    view->setCenter(list->convertPointToView(list->centerForIcon(icon.get()), _zoomView));
}

// The icon views sit in the zoom view during the animation, so a move in the list is turned into a
// new centre there. Other lists are ignored, and an icon without a view is skipped by the
// positioning step.
void KSCenterIconZoomAnimator::iconListViewWouldHaveMovedIcon(KSIconListView& listView,
                                                              const std::shared_ptr<KSIcon>& icon) {
    if (&listView != iconListView().get())
        return;
    _positionViewForIcon(icon, listView.iconViewForIcon(icon));
}

// Every icon outside the dock is placed again, but the grid centre and the anchor keep the values
// found during preparation.
void KSCenterIconZoomAnimator::iconListViewLayoutInvalidated(KSIconListView& listView) {
    if (&listView != iconListView().get())
        return;
    enumerateIconsAndIconViews([this](const auto& icon, const auto& view, bool inDock) {
        if (!inDock)
            _positionViewForIcon(icon, view);
    });
}

void KSCenterIconZoomAnimator::_applyIconFraction(double fraction) {
    enumerateIconsAndIconViews([this, fraction](const auto&, const auto& view, bool inDock) {
        if (!inDock && view)
            KSZoomableView::setZPositionOfView(*view, fraction * _iconZoomedZ);
    });
}

void KSCenterIconZoomAnimator::_setAnimationFraction(double fraction) {
    // The zoom base's step would fade the labels: they stay.
    KSIconAnimator::_setAnimationFraction(fraction);
    _applyIconFraction(fraction);
    if (const auto& controller = folderController())
        controller->setDockOffscreenFraction(fraction);
    if (_folderView)
        _folderView->setAlpha(1 - fraction);
}

// Counts the animations started below that carry the completion: the list's icons and, if present,
// the dock. The folder fade carries none and is left out, so a change to either side must be
// matched in the other.
std::size_t KSCenterIconZoomAnimator::_numberOfSignificantAnimations() const {
    const auto& controller = folderController();
    return KSIconZoomAnimator::_numberOfSignificantAnimations() + listIconCount() +
           (controller && controller->hasDock() ? 1 : 0);
}

std::shared_ptr<KSAnimationSettings>
KSCenterIconZoomAnimator::_animationSettingsForIcon(const std::shared_ptr<KSIcon>& icon) const {
    const auto settings = centerSettings();
    if (!settings)
        return nullptr;
    const auto central = settings->centralAnimationSettings();
    const std::int64_t effect = settings->distanceEffect();
    if (effect == KSCenterZoomSettings::kDistanceEffectNone)
        return central;
    const auto& list = iconListView();
    const KSIconCoordinate coordinate =
        list && icon ? list->coordinateForIcon(icon.get()) : KSIconCoordinate::invalid();
    std::uint64_t hops = 0;
    // Distance is counted in whole rows plus whole columns. From a centre of row 2.5 and column
    // 2.5, an icon at row 1, column 4 is 1.5 away both ways, which floors to 1 + 1 = 2 hops. An
    // icon without a valid coordinate gets 0 hops and the central mass.
    if (coordinate.isValid()) {
        const float rows =
            std::floor(std::abs(static_cast<float>(coordinate.row) - static_cast<float>(_centerRow)));
        const float cols =
            std::floor(std::abs(static_cast<float>(coordinate.col) - static_cast<float>(_centerCol)));
        hops = static_cast<std::uint64_t>(rows + cols);
    }
    double mass = central->mass();
    double increment = settings->firstHopIncrement();
    // Each hop adds the current increment times the effect, then the increment itself changes.
    // With mass 1, first increment 0.5, acceleration 0.25 and effect 1, two hops give 1 + 0.5 +
    // 0.75 = 2.25. A negative acceleration stops the loop once the increment reaches zero, so the
    // change never reverses with distance.
    for (std::uint64_t hop = 0; hop < hops && increment > 0; ++hop) {
        mass += increment * static_cast<double>(effect);
        increment += settings->hopIncrementAcceleration();
    }
    // The floor matters when the effect is negative, since enough hops could otherwise bring the
    // mass to zero or below.
    return withMass(central, std::max(mass, kMinimumIconMass));
}

void KSCenterIconZoomAnimator::_performAnimationToFraction(
    double fraction, const std::shared_ptr<KSAnimationSettings>& settings, double delay,
    bool alreadyAnimating, Completion completion) {
    KSIconZoomAnimator::_performAnimationToFraction(fraction, settings, delay, alreadyAnimating, completion);
    // On the way to a fraction in between, only the base's animation runs; icons, dock and folder
    // stay where they are.
    if (!SWFloatIsZero(fraction) && !SWFloatIsOne(fraction))
        return;
    const double iconDelay = _iconZoomDelay() + delay;
    enumerateIconsAndIconViews([&](const auto& icon, const auto& view, bool inDock) {
        if (inDock)
            return;
        const std::shared_ptr<TKView> iconView = view;
        const double z = fraction * _iconZoomedZ;
        // The animation is started even for an icon without a view, so its completion is still
        // handed over. The action holds the view itself, which keeps it alive until the action has
        // run.
        SWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
            KSIconAnimationFactoryForSettings(_animationSettingsForIcon(icon)), iconDelay,
            TKViewAnimationOptionAllowUserInteraction,
            [iconView, z] {
                if (iconView)
                    KSZoomableView::setZPositionOfView(*iconView, z);
            },
            completion);
    });
    const auto& controller = folderController();
    const auto center = centerSettings();
    if (controller && controller->hasDock()) {
        // The dock's action holds the controller weakly, so a delayed animation does not keep it
        // alive and does nothing once it is gone.
        const std::weak_ptr<KSFolderController> weakController = controller;
        SWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
            KSIconAnimationFactoryForSettings(
                center ? withMass(center->centralAnimationSettings(), center->dockMass()) : nullptr),
            iconDelay, TKViewAnimationOptionAllowUserInteraction,
            [weakController, fraction] {
                if (const auto strong = weakController.lock())
                    strong->setDockOffscreenFraction(fraction);
            },
            completion);
    }
    if (_folderView) {
        const auto folderView = _folderView;
        SWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
            KSIconAnimationFactoryForSettings(center ? center->centralAnimationSettings() : nullptr),
            iconDelay, TKViewAnimationOptionAllowUserInteraction,
            [folderView, fraction] { folderView->setAlpha(1 - fraction); }, nullptr);
    }
}

void KSCenterIconZoomAnimator::_cleanupAnimation() {
    // Depth is cleared on all the icon views, the dock's included, so that none keeps an offset
    // once the perspective is gone.
    enumerateIconsAndIconViews([](const auto&, const auto& view, bool) {
        if (view)
            KSZoomableView::setZPositionOfView(*view, 0);
    });
    // The list stops reporting layout changes here before the zoom view those reports rely on is
    // dropped.
    if (const auto& list = iconListView())
        list->setLayoutDelegate(nullptr);
    if (_zoomView) {
        _zoomView->removeFromSuperview();
        _zoomView = nullptr;
    }
    if (const auto& controller = folderController()) {
        // The reason must be the one used at the start, so that this ends the same dock animation.
        controller->endAnimatingDockOffscreenFractionForReason(kDockFractionReason);
    }
    KSIconZoomAnimator::_cleanupAnimation();
}
