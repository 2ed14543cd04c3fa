/*
 * Turns divider drags between a primary and a side app into live view movement and then into a
 * final layout change. Recognizer updates enter through systemGestureStateChanged(): the start
 * builds or reuses a resize UI manager, changes place the element views by region, and the release
 * picks a final action. That action may run a child workspace transaction beside the view
 * animation, and a dispatch group joins the two before the resize UI is dismissed. Callbacks
 * compare the manager they captured with _resizeUIManager, because a newer gesture can replace it
 * while older work is pending.
 */
#include "multitasking/KSAppResizeGestureWorkspaceTransaction.h"

#include "base/KSShellServices.h"
#include "multitasking/KSMainDisplaySceneLayoutResizeUIManager.h"
#include "multitasking/KSSceneResizeFangleGestureRecognizer.h"

#include "base/KSLog.h"
#include "scenes/KSAppContainerViewController.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutElementContainerView.h"
#include "scenes/KSLayoutElementViewController.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSMainDisplaySceneLayoutViewController.h"
#include "scenes/KSSceneLayoutCoordinateSpace.h"
#include "scenes/KSSceneLayoutWhitePointAdaptationController.h"
#include "scenes/KSSideAppState.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "settings/KSTrellisSettings.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperStyle.h"
#include "workspace/KSAppToAppWorkspaceTransaction.h"
#include "workspace/KSBacklightWorkspaceProvider.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/DispatchGroup.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/Clock.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "graphics/InterfaceOrientation.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKDynamicValueAnimation.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewAnimation.h"

#include "welkin/TKApplicationSceneDeactivationAssertion.h"
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <utility>

namespace {

constexpr double kSeparatorHalfWidth = KSMainDisplaySceneLayoutViewController::kSeparatorWidth / 2;
constexpr double kDefaultSideWidth = KSMainDisplaySceneLayoutViewController::kDefaultSideLayoutElementWidth;
// The gap between 1 and the next float, 2^-23. A rubber-band range smaller than this counts as
// zero.
constexpr double kSingleFloatEpsilon = 1.1920928955078125e-7;
// Bit masks of layout roles. 14 is the bits 2, 4 and 8, so it includes the primary bit below. A
// manager with this mask is treated as serving a full resize, while a plain slide-off uses 0.
constexpr KSLayoutRoleMask kAllLocalRoles = 14;
constexpr KSLayoutRoleMask kPrimaryRoleMask = 4;
// Attribute bits tested by _elementHasAttributes(). Joined, 1 | 2 = 3, they demand both.
constexpr std::uint64_t kTrellisCapable = 1;
constexpr std::uint64_t kDynamicResizing = 2;
constexpr std::int64_t kHomeScreenVariant = 1;
constexpr auto kTrellisGesturePriority = static_cast<std::int64_t>(KSWallpaperStylePriority::TrellisGesture);
constexpr KSWallpaperStyle kResizeWallpaperStyle = 19;

// Indexed by the numeric value of KSResizeGestureRegion, so a region added or moved in the enum
// needs the same change here.
constexpr std::array<const char*, 7> kRegionNames{
    "none",
    "will suspend primary",
    "slide primary off",
    "half-and-half (stretch to narrow)",
    "narrow (stretch to half-and-half)",
    "slide side off",
    "will suspend side",
};
// Indexed by the numeric value of KSResizeFinalAction in the same way. The names go into the log
// and the audit history.
constexpr std::array<const char*, 9> kFinalActionNames{
    "none",
    "suspend primary",
    "suspend side (pinned)",
    "resize side to half",
    "resize side to narrow",
    "pin side",
    "suspend side (overlay)",
    "unpin side",
    "unsupported pin side",
};

std::uint64_t number(KSResizeGestureRegion region) {
    return static_cast<std::uint64_t>(region);
}

bool isFinished(TKGestureRecognizerState state) {
    return state == TKGestureRecognizerState::Ended || state == TKGestureRecognizerState::Cancelled ||
           state == TKGestureRecognizerState::Failed;
}

const std::shared_ptr<KSTrellisSettings>& trellisSettings() {
    return KSShellServices::current().settings().prototypeController()->rootSettings()->trellisSettings();
}

// The slice of `bounds` `width` wide at the edge (layout space).
Rect sliceAtEdge(const Rect& bounds, double width, KSAnchorEdge edge) {
    // The slice keeps the full extent across the other axis. With bounds from 0 to 1000 and a
    // width of 320, Left starts at 0 and Right at 680. A width larger than the bounds is not
    // clipped.
    switch (edge) {
    case KSAnchorEdge::Left:
        return Rect::make(bounds.minX(), bounds.minY(), width, bounds.height());
    case KSAnchorEdge::Right:
        return Rect::make(bounds.maxX() - width, bounds.minY(), width, bounds.height());
    case KSAnchorEdge::Top:
        return Rect::make(bounds.minX(), bounds.minY(), bounds.width(), width);
    case KSAnchorEdge::Bottom:
        return Rect::make(bounds.minX(), bounds.maxY() - width, bounds.width(), width);
    }
    return bounds;
}

// What is left of `bounds` once the slice at the edge is taken.
Rect remainderAfterEdge(const Rect& bounds, double width, KSAnchorEdge edge) {
    // The counterpart of sliceAtEdge(): with 320 taken from bounds of 0 to 1000, Left leaves 320
    // to 1000 and Right leaves 0 to 680. Left and Top move the origin as well as shrinking the
    // size.
    switch (edge) {
    case KSAnchorEdge::Left:
        return Rect::make(bounds.minX() + width, bounds.minY(), bounds.width() - width, bounds.height());
    case KSAnchorEdge::Right:
        return Rect::make(bounds.minX(), bounds.minY(), bounds.width() - width, bounds.height());
    case KSAnchorEdge::Top:
        return Rect::make(bounds.minX(), bounds.minY() + width, bounds.width(), bounds.height() - width);
    case KSAnchorEdge::Bottom:
        return Rect::make(bounds.minX(), bounds.minY(), bounds.width(), bounds.height() - width);
    }
    return bounds;
}

} // namespace

std::string KSResizeGestureRegionDescription(KSResizeGestureRegion region) {
    // A value past the end of the table gives an empty string instead of a read outside the array.
    return number(region) < kRegionNames.size() ? kRegionNames[number(region)] : "";
}

std::string KSResizeFinalActionDescription(KSResizeFinalAction action) {
    const auto value = static_cast<std::uint64_t>(action);
    return value < kFinalActionNames.size() ? kFinalActionNames[value] : "";
}

// The two element controllers are read once here, so the gesture goes on moving the same views
// while the layout changes around it. The null checks let the member initialisers finish before
// the assertion on the layout controller runs.
KSAppResizeGestureWorkspaceTransaction::KSAppResizeGestureWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request,
    std::shared_ptr<KSMainDisplaySceneLayoutViewController> layoutViewController)
    : KSSystemGestureWorkspaceTransaction(std::move(request)),
      _layoutViewController(std::move(layoutViewController)),
      _primaryLayoutElementController(
          _layoutViewController ? _layoutViewController->primaryLayoutElementController() : nullptr),
      _sideLayoutElementController(
          _layoutViewController ? _layoutViewController->sideLayoutElementController() : nullptr),
      _appDeactivationAssertion(std::make_shared<TKApplicationSceneDeactivationAssertion>(0)) {
    KS_PARAMETER_ASSERT(_layoutViewController);
    // Both suspend requests are made up front, because the drag feeds them to the white point
    // controller again and again. Either may be nullptr when there is no application or no main
    // workspace, which _updateWhitePointForSlideOffPercent() checks.
    _suspendPrimaryApplicationWorkspaceTransitionRequest =
        _workspaceTransitionRequestForCurrentLayoutStateWithSuspendingPrimaryApplicationSuspendingSideApplication(true,
                                                                                                               false);
    _suspendSideApplicationWorkspaceTransitionRequest =
        _workspaceTransitionRequestForCurrentLayoutStateWithSuspendingPrimaryApplicationSuspendingSideApplication(false,
                                                                                                               true);
}

KSAppResizeGestureWorkspaceTransaction::~KSAppResizeGestureWorkspaceTransaction() {
    // The manager is shared and may outlive this object, so its link back is cut before
    // destruction goes on.
    if (_resizeUIManager) {
        _resizeUIManager->setDelegate(nullptr);
    }
    _appDeactivationAssertion->relinquish();
    _invalidateTimers();
}

std::shared_ptr<SWUIAnimationFactory>
KSAppResizeGestureWorkspaceTransaction::resizeGestureZoomAnimationFactory() {
    return SWUIAnimationFactory::factoryWithDuration(0.3);
}

// Half the default side width. It sets the size of the suspend zones, the limit of rubber-banding
// and the stretch near the edges over which the white point changes.
double KSAppResizeGestureWorkspaceTransaction::_rubberbandingStartScreenEdgeMargin() {
    return kDefaultSideWidth * 0.5;
}

// Gives nullptr when the gesture recognizer is of another type, so callers test the result before
// using it.
std::shared_ptr<KSSceneResizeFangleGestureRecognizer>
KSAppResizeGestureWorkspaceTransaction::resizeGestureRecognizer() const {
    return std::dynamic_pointer_cast<KSSceneResizeFangleGestureRecognizer>(gestureRecognizer());
}

std::shared_ptr<KSMainDisplayLayoutState> KSAppResizeGestureWorkspaceTransaction::_layoutState() const {
    return _layoutViewController->mainDisplayLayoutState();
}

// Divider positions are fractions of this width: 0.8 in a space 1000 wide is 800. Several formulas
// divide by it, so it must not be 0.
double KSAppResizeGestureWorkspaceTransaction::_width() const {
    return _layoutViewController->coordinateSpace()->bounds().width();
}

// Requires the whole set of bits: asking for 3 of an element that has 1 fails. A missing
// controller or element fails as well.
bool KSAppResizeGestureWorkspaceTransaction::_elementHasAttributes(
    const std::shared_ptr<KSLayoutElementViewController>& controller, std::uint64_t attributes) const {
    const auto element = controller ? controller->layoutElement() : nullptr;
    return element && (element->layoutAttributes() & attributes) == attributes;
}

bool KSAppResizeGestureWorkspaceTransaction::_sideElementIsSideSwitcher() const {
    const auto element =
        _sideLayoutElementController ? _sideLayoutElementController->layoutElement() : nullptr;
    return element &&
           element->identifier() == KSMainDisplaySceneLayoutViewController::kSideSwitcherIdentifier;
}

std::shared_ptr<KSLayoutElementContainerView> KSAppResizeGestureWorkspaceTransaction::_primaryView() const {
    return _primaryLayoutElementController ? _primaryLayoutElementController->containerView() : nullptr;
}

std::shared_ptr<KSLayoutElementContainerView> KSAppResizeGestureWorkspaceTransaction::_sideView() const {
    return _sideLayoutElementController ? _sideLayoutElementController->containerView() : nullptr;
}

// Full resizing lets the drag widen the side app at the primary's cost; without it the overlay can
// just slide. The primary and the side app each need a different attribute, and the touch must
// have begun near the divider.
bool KSAppResizeGestureWorkspaceTransaction::_canTransitionIntoFullResizeWithLayoutState(
    const KSMainDisplayLayoutState&) const {
    const auto recognizer = resizeGestureRecognizer();
    return trellisSettings()->enablePinningSideApps() &&
           _elementHasAttributes(_primaryLayoutElementController, kTrellisCapable) &&
           _elementHasAttributes(_sideLayoutElementController, kDynamicResizing) && recognizer &&
           recognizer->beganTrackingNearDivider();
}

// --- Geometry

bool KSAppResizeGestureWorkspaceTransaction::_canResizeToHalfScreen() const {
    // Half-and-half is offered in landscape alone, beside a capable primary, and not while the
    // side element is the side switcher.
    const auto state = _layoutState();
    return state && TKInterfaceOrientationIsLandscape(state->interfaceOrientation()) &&
           _elementHasAttributes(_primaryLayoutElementController, kTrellisCapable) &&
           !_sideElementIsSideSwitcher();
}

// Cuts the width into bands, with x as a fraction of it. Were the side width 320, the separator 10
// and the space 1000, narrow would be 1 - 325 / 1000 = 0.675 and the suspend limits 0.08 and 0.92.
// With half screen possible, the bands then end at 0.08, 0.5, 0.5875, 0.675 and 0.92. Without it,
// 0.08 to 0.675 is SlidePrimaryOff throughout.
KSResizeGestureRegion
KSAppResizeGestureWorkspaceTransaction::_resizeGestureRegionForLocation(double x) const {
    const double width = _width();
    const double margin = _rubberbandingStartScreenEdgeMargin() / width;
    const double narrow = 1 - (kDefaultSideWidth + kSeparatorHalfWidth) / width;
    const double half = 0.5;
    const double suspendPrimary = margin * 0.5;
    const double suspendSide = 1 - margin * 0.5;
    // Tested ahead of the half-screen choice, so the primary can be suspended in either mode. The
    // limits are exclusive: an x equal to one belongs to the next band.
    if (x < suspendPrimary) {
        return KSResizeGestureRegion::WillSuspendPrimary;
    }
    if (_canResizeToHalfScreen()) {
        if (x < half) {
            return KSResizeGestureRegion::SlidePrimaryOff;
        }
        // The midpoint between the two resting positions, so a release settles on the nearer one.
        if (x < half + (narrow - half) / 2) {
            return KSResizeGestureRegion::HalfAndHalf;
        }
        if (x < narrow) {
            return KSResizeGestureRegion::Narrow;
        }
    } else if (x < narrow) {
        return KSResizeGestureRegion::SlidePrimaryOff;
    }
    // A narrow side app rests with the divider exactly at narrow, which lands here. A touch that
    // does not move is thus in SlideSideOff, and that region maps to the narrow width, so it asks
    // for no resize.
    return x < suspendSide ? KSResizeGestureRegion::SlideSideOff : KSResizeGestureRegion::WillSuspendSide;
}

bool KSAppResizeGestureWorkspaceTransaction::_isResizeGestureInSpeculativeResizeRegionForLocation(
    double x) const {
    // Keeps 0.04 of the width clear of both resting positions, so a small move away from one does
    // not start a resize. With narrow at 0.675 the zone runs from 0.54 to 0.635.
    const double narrow = 1 - (kDefaultSideWidth + kSeparatorHalfWidth) / _width();
    return _canResizeToHalfScreen() && 0.5 + 0.04 < x && x < narrow - 0.04;
}

KSSideAppPresentationWidth KSAppResizeGestureWorkspaceTransaction::_sideAppWidthForResizeGestureRegion(
    KSResizeGestureRegion region) const {
    // Where half screen is not possible these regions fall back to the narrow width, so
    // SlidePrimaryOff then measures both apps against the narrow layout.
    const bool wide = region == KSResizeGestureRegion::WillSuspendPrimary ||
                      region == KSResizeGestureRegion::SlidePrimaryOff ||
                      region == KSResizeGestureRegion::HalfAndHalf;
    return wide && _canResizeToHalfScreen() ? KSSideAppPresentationWidth::HalfScreen
                                            : KSSideAppPresentationWidth::Narrow;
}

// Lets an offset beyond its limit go on ever more slowly, approaching the limit plus the range
// without reaching it. With a limit of 300, a range of 100 and an offset of 400 the result is 300
// + (1 - 1 / 1.55) * 100, about 335.5. Between the limits the offset comes back unchanged.
double KSAppResizeGestureWorkspaceTransaction::_rubberBandOffsetForOffsetMaxOffsetMinOffsetRangeOutside(
    double offset, double maxOffset, double minOffset, double range, bool* outside) {
    // The range is a divisor below, so one of practically zero turns rubber-banding off.
    if (std::fabs(range) < kSingleFloatEpsilon) {
        return offset;
    }
    // The resting width passed as minOffset can exceed the maximum in a small space. Taking the
    // larger keeps the upper limit from falling below the lower one.
    const double high = std::max(maxOffset, minOffset);
    if (offset > high) {
        // Set on overshoot and otherwise left alone, so a caller that passes a flag must clear it
        // first.
        if (outside) {
            *outside = true;
        }
        return high + (1 - 1 / ((offset - high) / range * 0.55 + 1)) * range;
    }
    if (offset < minOffset) {
        if (outside) {
            *outside = true;
        }
        return minOffset - (1 - 1 / ((minOffset - offset) / range * 0.55 + 1)) * range;
    }
    return offset;
}

// The same limit for both apps, since the argument has no effect. In a space 1000 wide with a side
// width of 320 it is 1000 - 160 = 840.
double KSAppResizeGestureWorkspaceTransaction::_maxRubberBandOffsetForAppWidth(double) const {
    return _width() - _rubberbandingStartScreenEdgeMargin();
}

// The resting width of one app once the separator is taken out. At half screen both roles get the
// same width, rounded to whole pixels: at scale 2, 500.3 is 1000.6 pixels, which becomes 1001
// pixels or 500.5. In the narrow layout, a space of 1000 with a separator of 10 and a side width
// of 320 gives 320 and 670.
double KSAppResizeGestureWorkspaceTransaction::_layoutWidthForLayoutRoleWithSideAppWidth(
    KSLayoutRole role, KSSideAppPresentationWidth width) const {
    const double usable = _width() - KSMainDisplaySceneLayoutViewController::kSeparatorWidth;
    if (width == KSSideAppPresentationWidth::HalfScreen) {
        const double scale = TKScreen::mainScreen()->scale();
        return std::round(usable / 2 * scale) / scale;
    }
    return role == KSLayoutRole::Side ? kDefaultSideWidth : usable - kDefaultSideWidth;
}

// Turns a divider position into view frames. An app that is being slid off keeps its resting width
// and is shifted, while its neighbour grows to follow the divider. Between the two resting
// positions both are resized in place. Shifts are worked out for left-to-right layout first and
// mirrored afterwards.
KSAppResizeGestureWorkspaceTransaction::Frames
KSAppResizeGestureWorkspaceTransaction::_getFramesForResizeGestureLocationRegionAllowRubberbanding(
    double location, KSResizeGestureRegion region, bool allowRubberbanding) const {
    const Rect bounds = _layoutViewController->view()->bounds();
    const double width = _width();
    const double x = width * location;
    const KSSideAppPresentationWidth sideWidth = _sideAppWidthForResizeGestureRegion(region);
    const double primaryWidth = _layoutWidthForLayoutRoleWithSideAppWidth(KSLayoutRole::Primary, sideWidth);
    const double pinnedSideWidth = _layoutWidthForLayoutRoleWithSideAppWidth(KSLayoutRole::Side, sideWidth);
    const double maximum = _maxRubberBandOffsetForAppWidth(width);
    const double range = 0.1 * bounds.width();

    // Half a separator is taken on either side of the divider line, which leaves a gap of one
    // separator between the views.
    double side = width - x - kSeparatorHalfWidth;
    const auto state = _layoutState();
    // Without full resizing the side app may not grow past its resting width, so dragging inwards
    // leaves it where it is.
    if (side > pinnedSideWidth && (!state || !_canTransitionIntoFullResizeWithLayoutState(*state))) {
        side = pinnedSideWidth;
    }
    double primary = x - kSeparatorHalfWidth;
    double primaryShift = 0;
    double sideShift = 0;
    double grabberOffset = 0;
    if (region == KSResizeGestureRegion::SlideSideOff || region == KSResizeGestureRegion::WillSuspendSide) {
        if (allowRubberbanding) {
            primary = _rubberBandOffsetForOffsetMaxOffsetMinOffsetRangeOutside(primary, maximum, primaryWidth,
                                                                               range, nullptr);
        }
        // In a space 1000 wide with a separator of 10 and a side width of 320, x = 800 leaves side
        // = 195. The shift is 320 - 195 = 125, which moves the frame from 680 to 805, while the
        // primary ends at 795, one separator short of it.
        sideShift = pinnedSideWidth - side;
    } else if (region == KSResizeGestureRegion::WillSuspendPrimary ||
               region == KSResizeGestureRegion::SlidePrimaryOff) {
        // Negative once the divider is inside the primary's resting width: the primary moves
        // outwards instead of shrinking.
        primaryShift = primary - primaryWidth;
        if (allowRubberbanding) {
            side = _rubberBandOffsetForOffsetMaxOffsetMinOffsetRangeOutside(side, maximum, pinnedSideWidth,
                                                                            range, nullptr);
        }
        // Zero as long as the side grows by as much as the primary retreats. Once rubber-banding
        // holds the side back the sum turns negative: a shift of -400 with a growth of 368 gives
        // -32, which brings the grabber from the lagging view back to the divider.
        grabberOffset = primaryShift + (side - pinnedSideWidth);
    }
    // A reversed layout swaps the apps' anchor edges, so the same outward movement has the
    // opposite sign along x.
    if (_layoutViewController->shouldReverseLayoutDirection()) {
        primaryShift = -primaryShift;
        sideShift = -sideShift;
    }
    const KSAnchorEdge primaryEdge =
        KSMainDisplaySceneLayoutViewController::anchorEdgeForLayoutRole(
            KSLayoutRole::Primary, _layoutViewController->shouldReverseLayoutDirection())
            .value_or(KSAnchorEdge::Left);
    const KSAnchorEdge sideEdge = _layoutViewController->anchorEdgeForSideLayoutRole();
    const auto moved = [](Rect frame, double shift) {
        frame.origin.x += shift;
        return frame;
    };
    Frames frames;
    frames.grabberHorizontalOffset = grabberOffset;
    // Nothing slides, so the side app is cut from what the primary leaves over. The sliding cases
    // below cut both frames from the full bounds, because a shifted frame lies partly outside them
    // and leaves no simple remainder.
    if (primaryShift == 0 && sideShift == 0) {
        frames.primary = sliceAtEdge(bounds, primary, primaryEdge);
        frames.side = sliceAtEdge(remainderAfterEdge(bounds, primary, primaryEdge), side, sideEdge);
    } else if (primaryShift != 0) {
        frames.primary = moved(sliceAtEdge(bounds, primaryWidth, primaryEdge), primaryShift);
        frames.side = sliceAtEdge(bounds, side, sideEdge);
    } else {
        frames.primary = sliceAtEdge(bounds, primary, primaryEdge);
        frames.side = moved(sliceAtEdge(bounds, pinnedSideWidth, sideEdge), sideShift);
    }
    return frames;
}

// Does the work of the frame calculation for the time before the resize UI constructs its views.
// The views keep their frames and are stretched or moved by transforms, measured from their
// resting widths.
KSAppResizeGestureWorkspaceTransaction::Transforms
KSAppResizeGestureWorkspaceTransaction::_getTransformsForResizeGestureRegionLocationAllowRubberbanding(
    KSResizeGestureRegion region, double location, bool allowRubberbanding) const {
    const double width = _width();
    const double x = width * location;
    const KSSideAppPresentationWidth sideWidth = _sideAppWidthForResizeGestureRegion(region);
    const double primaryWidth = _layoutWidthForLayoutRoleWithSideAppWidth(KSLayoutRole::Primary, sideWidth);
    const double pinnedSideWidth = _layoutWidthForLayoutRoleWithSideAppWidth(KSLayoutRole::Side, sideWidth);
    const double maximum = _maxRubberBandOffsetForAppWidth(width);
    double primaryTranslation = 0;
    double primaryScale = 1;
    double sideTranslation = 0;
    double sideScale = 1;
    double grabberOffset = 0;
    switch (region) {
    case KSResizeGestureRegion::WillSuspendPrimary:
    case KSResizeGestureRegion::SlidePrimaryOff: {
        double side = width - x - kSeparatorHalfWidth;
        if (allowRubberbanding) {
            side = _rubberBandOffsetForOffsetMaxOffsetMinOffsetRangeOutside(side, maximum, pinnedSideWidth,
                                                                            0.1 * width, nullptr);
        }
        primaryTranslation = x - primaryWidth;
        // Scaling about the centre moves both edges, so half the change is added as movement to
        // hold the outer edge still. Growing from 495 to 595 gives a scale of about 1.2 and a
        // translation of -50: the far edge stays and the near edge moves by 100.
        sideTranslation = -(side - pinnedSideWidth) / 2;
        sideScale = side / pinnedSideWidth;
        grabberOffset = pinnedSideWidth - side;
        break;
    }
    case KSResizeGestureRegion::HalfAndHalf:
    case KSResizeGestureRegion::Narrow: {
        const double primary = x - kSeparatorHalfWidth;
        const double side = width - x - kSeparatorHalfWidth;
        // Both apps stretch here. With resting widths of 495, a separator of 10 and the divider at
        // 550 of 1000, the primary becomes 545 wide and the side 445. Each is moved by 25, which
        // keeps the outer edges fixed.
        primaryTranslation = (primary - primaryWidth) / 2;
        primaryScale = primary / primaryWidth;
        sideTranslation = -(side - pinnedSideWidth) / 2;
        sideScale = side / pinnedSideWidth;
        break;
    }
    case KSResizeGestureRegion::SlideSideOff:
    case KSResizeGestureRegion::WillSuspendSide: {
        double primary = x - kSeparatorHalfWidth;
        if (allowRubberbanding) {
            primary = _rubberBandOffsetForOffsetMaxOffsetMinOffsetRangeOutside(primary, maximum, primaryWidth,
                                                                               0.1 * width, nullptr);
        }
        primaryTranslation = (primary - primaryWidth) / 2;
        primaryScale = primary / primaryWidth;
        // The near edge of the side view rests at the primary's width plus the separator, say 670
        // + 10 = 680. With the divider at 800 it belongs at 805, hence a translation of 125. The
        // side view slides at its full width, so its scale stays 1.
        sideTranslation = x + kSeparatorHalfWidth -
                          (primaryWidth + KSMainDisplaySceneLayoutViewController::kSeparatorWidth);
        break;
    }
    case KSResizeGestureRegion::None:
        return {};
    }
    // Along the layout axis, signed by the side role's anchor edge.
    const KSAnchorEdge edge = _layoutViewController->anchorEdgeForSideLayoutRole();
    const bool horizontal = edge == KSAnchorEdge::Left || edge == KSAnchorEdge::Right;
    // The translations above assume a side app anchored at the right or bottom. An anchor at the
    // left or top mirrors them.
    const double sign = edge == KSAnchorEdge::Left || edge == KSAnchorEdge::Top ? -1 : 1;
    const auto make = [&](double translation, double scale) {
        // Scaled about the centre, then moved.
        const AffineTransform scaled =
            horizontal ? AffineTransform::makeScale(scale, 1) : AffineTransform::makeScale(1, scale);
        return scaled.concat(horizontal ? AffineTransform::makeTranslation(sign * translation, 0)
                                        : AffineTransform::makeTranslation(0, sign * translation));
    };
    return {make(primaryTranslation, primaryScale), make(sideTranslation, sideScale), grabberOffset};
}

// --- Life cycle

void KSAppResizeGestureWorkspaceTransaction::_begin() {
    // Takes the holds that _didComplete() gives back: the deactivation assertion, the orientation
    // lock override under the same reason, and the user-resizing flag. They are in force before
    // the resize UI starts.
    _appDeactivationAssertion->acquire();
    KSWorkspaceBacklight().setOrientationLockOverrideEnabledForReason(true, kOrientationLockReason);
    _layoutViewController->setUserResizing(true);
    KSLogAppResize().debug("Begin transaction");
    // The gesture may already be under way, and updates that came before the transaction ran were
    // dropped, so the UI is started here from the recognizer's present values.
    if (const auto recognizer = resizeGestureRecognizer()) {
        _restartResizeUIWithGestureRecognizer(*recognizer);
    }
    // Stays in place until _finishWithCompletionType() removes it, after the base class has done
    // its part.
    addMilestone(kTrackingGestureMilestone);
    KSSystemGestureWorkspaceTransaction::_begin();
}

void KSAppResizeGestureWorkspaceTransaction::_finishWithCompletionType(std::int64_t completionType) {
    KSSystemGestureWorkspaceTransaction::_finishWithCompletionType(completionType);
    removeMilestone(kTrackingGestureMilestone);
}

void KSAppResizeGestureWorkspaceTransaction::_didComplete() {
    // A resize UI that is still up is dismissed before the holds are released. When the dismissal
    // itself finished the transaction, the manager has already been reset and this step is
    // skipped.
    if (_resizeUIManager && _resizeUIManager->canDismissResizeUI()) {
        _dismissResizeUIAnimated(true);
    }
    _invalidateTimers();
    _appDeactivationAssertion->relinquish();
    KSWorkspaceBacklight().setOrientationLockOverrideEnabledForReason(false, kOrientationLockReason);
    _layoutViewController->setUserResizing(false);
    KSLogAppResize().debug("Completed transaction");
    KSSystemGestureWorkspaceTransaction::_didComplete();
}

void KSAppResizeGestureWorkspaceTransaction::_didInterruptWithReason(const std::string& reason) {
    // The base class handles the interruption first; the resize UI then goes without an animation.
    KSSystemGestureWorkspaceTransaction::_didInterruptWithReason(reason);
    _bailOutOfResizeUIInAnUnsightlyManner();
}

void KSAppResizeGestureWorkspaceTransaction::systemGestureStateChanged(TKGestureRecognizer& recognizer) {
    // Updates from other recognizers are ignored, and so are those that arrive while the
    // transaction is not running.
    auto* divider = dynamic_cast<KSSceneResizeFangleGestureRecognizer*>(&recognizer);
    if (!divider || !isRunning()) {
        return;
    }
    _resizeGestureDidUpdate(*divider);
}

// --- Tracking

void KSAppResizeGestureWorkspaceTransaction::_resizeGestureDidUpdate(
    KSSceneResizeFangleGestureRecognizer& recognizer) {
    // The release has already chosen to throw the overlay off, so a later touch must not restart
    // the UI or pick another action.
    if (_finishingWithOverlaySideAppDismissal) {
        return;
    }
    const TKGestureRecognizerState state = recognizer.state();
    if (isFinished(state)) {
        _resizeGestureFinishedWithStateDividerPositionVelocityAbsoluteDistanceDirectionalDistanceNumberOfTouches(
            state, recognizer.dividerPosition(), recognizer.velocity(), recognizer.absoluteDistanceTraveled(),
            recognizer.distanceTraveledFromInitialLocation(), recognizer.numberOfTouches());
    } else if (state == TKGestureRecognizerState::Changed) {
        // Small jitter leaves the views alone, so a tap can still be told from a drag. The release
        // applies the same limit of 2 to a sliding overlay.
        if (recognizer.absoluteDistanceTraveled() > 2) {
            _updateResizeUIFromGestureRecognizer(recognizer);
        }
        if (_isResizeGestureInSpeculativeResizeRegionForLocation(recognizer.dividerPosition()) &&
            !_hasResizedSpeculatively) {
            _beginSpeculativeResizeIfAppropriate();
        }
    } else if (state == TKGestureRecognizerState::Began) {
        _restartResizeUIWithGestureRecognizer(recognizer);
    }
}

// Starts the interface for a gesture, or starts it again. It settles the mode first, pinned or
// overlay, and the layout roles to affect; then it allows for a tap in progress; last it keeps the
// current manager or swaps in a new one. The end of the tap window calls it too, so it has to cope
// with an existing manager in the middle of a gesture.
void KSAppResizeGestureWorkspaceTransaction::_restartResizeUIWithGestureRecognizer(
    KSSceneResizeFangleGestureRecognizer& recognizer) {
    KSLogAppResize().debug("Restart resize UI");
    // Numbers the gesture, so that a dismissal scheduled by an earlier one can tell it is stale
    // even when the manager was reused and comparing managers would not show it.
    ++_currentGestureIdentifier;
    KSLogAppResize().debug("New gesture identifier: %lu",
                           static_cast<unsigned long>(_currentGestureIdentifier));
    const std::shared_ptr<KSMainDisplaySceneLayoutResizeUIManager> oldManager = _resizeUIManager;
    const KSLayoutRoleMask oldRoles = oldManager ? oldManager->affectedLayoutRoles() : 0;
    // Timers of the previous gesture have to go before new ones are set below.
    _invalidateTimers();
    _lastGestureWasFullResizeGesture = recognizer.beganTrackingNearDivider();
    _tellElementViewsWeWillBeginResize();

    const auto state = _layoutState();
    const bool pinned = state && state->sideAppPresentationStyle() == KSSideAppPresentationStyle::Pinned;
    const std::size_t touches = recognizer.numberOfTouches();
    // Read before the flag is overwritten below; it tells whether the old manager was serving an
    // overlay slide-off.
    const bool wasSliding = oldManager && _slidingOffOverlaySideApp;
    // False when an old manager with the full set of roles is neither waiting to obscure the apps
    // nor still showing its UI. It also decides whether the tap window below is considered.
    const bool wait = !oldManager || oldManager->isWaitingToObscureAppsDuringShowing() ||
                      oldManager->isShowingResizeUI() || oldRoles != kAllLocalRoles;
    bool waitToObscure = wait;
    KSLayoutRoleMask roles = kAllLocalRoles;
    // A pinned pair does not wait to obscure the apps, unless the tap window below turns the
    // waiting on again.
    if (pinned) {
        _slidingOffOverlaySideApp = false;
        waitToObscure = false;
    } else {
        // An overlay begins as a slide-off. _updateResizeUIFromGestureRecognizer() turns it into a
        // full resize if the drag goes far enough inwards.
        _slidingOffOverlaySideApp = true;
        const bool pinnable =
            _elementHasAttributes(_primaryLayoutElementController, kTrellisCapable | kDynamicResizing) &&
            trellisSettings()->enablePinningSideApps() && _lastGestureWasFullResizeGesture;
        // One finger resting for half a second starts the recoil through
        // _longPressPinTimerDidFire(), while a drag or a release cancels the timer. The weak
        // reference keeps the timer from prolonging the transaction's life.
        if (!_sideElementIsSideSwitcher() && pinnable && touches == 1) {
            const std::weak_ptr<KSAppResizeGestureWorkspaceTransaction> weakSelf =
                sharedFromThis<KSAppResizeGestureWorkspaceTransaction>();
            _longPressPinTimer = RunLoopTimer::withTimeInterval(0.5, false, [weakSelf](RunLoopTimer&) {
                if (const auto self = weakSelf.lock()) {
                    self->_longPressPinTimerDidFire();
                }
            });
            RunLoop::main().addTimerForMode(_longPressPinTimer, RunLoopMode::Common);
        }
        // An overlay that cannot be pinned has no resize to show, so its slide-off affects no
        // roles.
        roles = pinnable ? kAllLocalRoles : 0;
    }

    bool reuse = false;
    const double touchDown = recognizer.initialSingleTouchTimestamp();
    // A quick tap may pin or unpin, so a quarter of a second from touch-down is left to see
    // whether the finger moves. If it touched 0.1 s ago, the timer gets the remaining 0.15 s;
    // after 0.25 s no timer is set. A timestamp of 0 opens no tap window.
    if (touches == 1 && state && state->sideAppWidth() == KSSideAppPresentationWidth::Narrow &&
        touchDown != 0 && wait) {
        const double elapsed = Clock::current().mediaTime() - touchDown;
        if (elapsed < 0.25) {
            // The current manager is kept if its UI is up, it was not made for the full set of
            // roles and the finger has hardly moved. Replacing it would restart the interface
            // during what may be a tap.
            reuse = oldManager && oldRoles != kAllLocalRoles &&
                    oldManager->isShowingResizeUIOrAlreadyVisible() &&
                    recognizer.absoluteDistanceTraveled() < 2;
            const std::weak_ptr<KSAppResizeGestureWorkspaceTransaction> weakSelf =
                sharedFromThis<KSAppResizeGestureWorkspaceTransaction>();
            _pinUnpinTapTimer =
                RunLoopTimer::withTimeInterval(0.25 - elapsed, false, [weakSelf](RunLoopTimer&) {
                    if (const auto self = weakSelf.lock()) {
                        self->_pinUnpinTapTimerDidFire();
                    }
                });
            RunLoop::main().addTimerForMode(_pinUnpinTapTimer, RunLoopMode::Common);
            waitToObscure = true;
        }
    }

    const auto factory = resizeGestureZoomAnimationFactory();
    // Set under the gesture's own priority and taken off again when the dismissal completes. A
    // restart sets the same style at the same priority, so one removal is enough.
    if (const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists()) {
        wallpaper->setWallpaperStyleForPriorityForVariantWithAnimationFactory(
            kResizeWallpaperStyle, kTrellisGesturePriority, kHomeScreenVariant, factory);
    }
    if (reuse) {
        KSLogAppResize().debug("Reusing resize UI manager: %@", oldManager->description());
    } else {
        // The old manager loses its delegate before the new one is installed, so its later
        // callbacks do not reach this transaction as though they came from the current one.
        if (oldManager) {
            oldManager->setDelegate(nullptr);
        }
        _resizeUIManager = std::make_shared<KSMainDisplaySceneLayoutResizeUIManager>(_layoutViewController);
        // Recoil waits for the apps to be obscured when no manager existed before, or when the old
        // one served an overlay slide-off.
        _resizeUIManager->setDelaysRecoilUntilAppsAreObscured(!oldManager || wasSliding);
        _resizeUIManager->setAffectedLayoutRolesAnimated(roles, true);
        _resizeUIManager->setDelegate(sharedFromThis<KSAppResizeGestureWorkspaceTransaction>());
        KSLogAppResize().debug("Making new resize UI manager: %@", _resizeUIManager->description());
        _resizeUIManager->showResizeUIWhileWaitingToObscureAppsAnimationFactoryCompletionHandler(
            waitToObscure, factory, nullptr);
    }
    // A new gesture on a pinned pair lifts dimming that earlier overlay handling may have left on
    // the views.
    if (oldManager && pinned) {
        const auto primary = _primaryView();
        const auto side = _sideView();
        SWUIAnimationFactory::animateWithFactoryActions(factory, [primary, side] {
            for (const auto& view : {primary, side}) {
                if (view) {
                    view->setDimmingLevel(0);
                }
            }
        });
    }
    // Cancelled last, once the new manager has been told to show its UI, so the hand-over has no
    // step without a manager in charge.
    if (!reuse && oldManager) {
        oldManager->cancelWithAnimationFactory(nullptr);
    }
}

void KSAppResizeGestureWorkspaceTransaction::_updateResizeUIFromGestureRecognizer(
    KSSceneResizeFangleGestureRecognizer& recognizer) {
    const auto state = _layoutState();
    if (_slidingOffOverlaySideApp) {
        // The distance is signed along the axis, so moving inwards from a right or bottom edge is
        // negative. With a threshold of 40, a distance of -41 crosses at the right edge and 41 at
        // the left.
        const double threshold = trellisSettings()->slideOffResizeThreshold();
        const double distance = recognizer.distanceTraveledFromInitialLocation();
        const KSAnchorEdge edge = _layoutViewController->anchorEdgeForSideLayoutRole();
        const bool crossed = edge == KSAnchorEdge::Right || edge == KSAnchorEdge::Bottom
                                 ? distance < -threshold
                                 : distance > threshold;
        // Crossing the threshold changes the mode for the rest of the gesture: with the flag
        // cleared, later updates go straight to the full resize. The overlay's dimming is faded
        // from the primary at the same time.
        if (crossed && state && _canTransitionIntoFullResizeWithLayoutState(*state)) {
            const auto primary = _primaryView();
            SWUIAnimationFactory::animateWithFactoryActions(SWUIAnimationFactory::factoryWithDuration(0.3),
                                                            [primary] {
                                                                if (primary) {
                                                                    primary->setDimmingLevel(0);
                                                                }
                                                            });
            _slidingOffOverlaySideApp = false;
            _updateFullResizeUIFromGestureRecognizer(recognizer);
        } else {
            _updateSlideOffUIFromGestureRecognizer(recognizer);
        }
    } else {
        _updateFullResizeUIFromGestureRecognizer(recognizer);
    }
    // Movement settles that this is no tap, so the timer's work is done now. That work may restart
    // the resize UI and set new timers, which is why the timers are cleared after it and not
    // before.
    if (_pinUnpinTapTimer) {
        _pinUnpinTapTimerDidFire();
    }
    _invalidateTimers();
}

// Places both views for a full resize, by transforms until the resize UI constructs its views and
// by frames from then on. The grabber, the fading, the obscuring of the apps and the white point
// are then brought along from the same position.
void KSAppResizeGestureWorkspaceTransaction::_updateFullResizeUIFromGestureRecognizer(
    KSSceneResizeFangleGestureRecognizer& recognizer) {
    const double x = recognizer.dividerPosition();
    const KSResizeGestureRegion region = _resizeGestureRegionForLocation(x);
    const auto primary = _primaryView();
    const auto side = _sideView();
    const bool preparing =
        !_resizeUIManager || _resizeUIManager->state() < KSResizeUIState::ConstructingViews;
    double grabberOffset = 0;
    if (preparing) {
        const Transforms transforms =
            _getTransformsForResizeGestureRegionLocationAllowRubberbanding(region, x, true);
        if (primary) {
            primary->setTransform(transforms.primary);
        }
        if (side) {
            side->setTransform(transforms.side);
        }
        grabberOffset = transforms.grabberHorizontalOffset;
    } else {
        const Frames frames = _getFramesForResizeGestureLocationRegionAllowRubberbanding(x, region, true);
        if (primary) {
            // A stretch left from the preparing phase is undone before the frame is set; otherwise
            // it would still distort the newly sized view.
            primary->setTransform(AffineTransform::identity());
            primary->setFrame(frames.primary);
        }
        if (side) {
            side->setTransform(AffineTransform::identity());
            side->setFrame(frames.side);
        }
        grabberOffset = frames.grabberHorizontalOffset;
    }
    if (side) {
        side->setPinResizeGrabberHorizontalOffset(grabberOffset);
    }
    // The fade runs once per change of region. Starting it on each update would keep restarting
    // the 0.25 s animation for as long as the finger moves.
    if (region != _lastResizeGestureRegion) {
        const auto self = sharedFromThis<KSAppResizeGestureWorkspaceTransaction>();
        SWUIAnimationFactory::animateWithFactoryActions(
            SWUIAnimationFactory::factoryWithDuration(0.25),
            [self, region] { self->_updateElementViewsAlphaAndGrabberForGestureRegion(region); });
        _lastResizeGestureRegion = region;
    }
    // Past 20 units of travel the drag is taken as meant, and apps that were still waiting to be
    // obscured are covered now.
    if (_resizeUIManager && _resizeUIManager->isWaitingToObscureAppsDuringShowing() &&
        std::fabs(recognizer.distanceTraveledFromInitialLocation()) > 20) {
        _resizeUIManager->obscureAppsDuringShowingWithAnimationFactory(resizeGestureZoomAnimationFactory());
    }
    const double edge = _rubberbandingStartScreenEdgeMargin() / _width();
    double percent = 0;
    // Progress into the edge zones, from 0 at their inner limit to -1 or 1 at the end of the
    // width. With a zone of 0.16, x = 0.08 gives -0.5 and x = 0.92 gives 0.5; from 0.16 to 0.84
    // the result is 0.
    if (x < edge) {
        percent = -(1 - x / edge);
    } else if (x > 1 - edge) {
        percent = (x - (1 - edge)) / edge;
    }
    _updateWhitePointForSlideOffPercent(percent);
}

// Negative percentages lead towards suspending the primary app, positive ones towards suspending
// the side app.
void KSAppResizeGestureWorkspaceTransaction::_updateWhitePointForSlideOffPercent(double percent) {
    if (percent == _previousSlideOffPercent) {
        return;
    }
    std::shared_ptr<KSMainWorkspaceTransitionRequest> target;
    // The new and the previous value must lie on the same side of zero. Going from 0.3 to 0 still
    // picks the side request and takes its progress back to 0. A jump from -0.1 to 0.2 picks
    // neither and just records the value, so the next update carries on from there.
    if (percent <= 0 && _previousSlideOffPercent <= 0) {
        target = _suspendPrimaryApplicationWorkspaceTransitionRequest;
    } else if (percent >= 0 && _previousSlideOffPercent >= 0) {
        target = _suspendSideApplicationWorkspaceTransitionRequest;
    }
    _previousSlideOffPercent = percent;
    const auto whitePoint = KSShellServices::current().scenes().sceneLayoutWhitePointAdaptationController();
    if (target && whitePoint) {
        const double progress = std::clamp(std::fabs(percent), 0.0, 1.0);
        // Start and end are the same progress, so the strength is set to follow the finger rather
        // than animated between two values.
        whitePoint
            ->updateWhitePointAdaptationStrengthWithWorkspaceTransitionRequestFromPercentageToPercentageAnimationSettingsInteractive(
                target, progress, progress, nullptr, true);
    }
}

// Describes the layout as it would be if one app went away. Apps that are present are entered as
// previous entities, and one that stays is entered as a current entity too, so the missing current
// entry marks the suspended app. With no app in either role, or no main workspace, the result is
// nullptr.
std::shared_ptr<KSMainWorkspaceTransitionRequest> KSAppResizeGestureWorkspaceTransaction::
    _workspaceTransitionRequestForCurrentLayoutStateWithSuspendingPrimaryApplicationSuspendingSideApplication(
        bool suspendingPrimary, bool suspendingSide) const {
    const auto& request = transitionRequest();
    const auto& context = request ? request->applicationContext() : nullptr;
    const auto primary = context ? context->applicationForLayoutRole(KSLayoutRole::Primary) : nullptr;
    const auto side = context ? context->applicationForLayoutRole(KSLayoutRole::Side) : nullptr;
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    if ((!primary && !side) || !workspace) {
        return nullptr;
    }
    auto target = workspace->createRequestWithOptions(0);
    target->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& targetContext) {
        for (const auto& [entity, role, suspended] : {std::tuple{primary, KSLayoutRole::Primary, suspendingPrimary},
                                                      std::tuple{side, KSLayoutRole::Side, suspendingSide}}) {
            if (!entity) {
                continue;
            }
            if (!suspended) {
                targetContext.setEntityForLayoutRole(entity, role);
            }
            targetContext.setPreviousEntityForLayoutRole(entity, role);
        }
    });
    return target;
}

void KSAppResizeGestureWorkspaceTransaction::_updateSlideOffUIFromGestureRecognizer(
    KSSceneResizeFangleGestureRecognizer& recognizer) {
    if (recognizer.state() != TKGestureRecognizerState::Changed) {
        return;
    }
    // How far the finger is from the end of the width in interface orientation: at x = 920 of 1000
    // it is 80.
    const double distance = _width() - recognizer.interfaceOrientedLocationInView(recognizer.view()).x;
    _updateSlideOffUIWithDistanceGestureRecognizer(distance, recognizer);
}

void KSAppResizeGestureWorkspaceTransaction::_updateSlideOffUIWithDistanceGestureRecognizer(
    double distance, KSSceneResizeFangleGestureRecognizer& recognizer) {
    const auto state = _layoutState();
    double x = recognizer.dividerPosition();
    const KSResizeGestureRegion region = _resizeGestureRegionForLocation(x);
    const bool full = state && _canTransitionIntoFullResizeWithLayoutState(*state);
    if (!full) {
        // Without full resizing the divider stops at the narrow resting position, 0.675 for a
        // space of 1000, a side width of 320 and a separator of 10. A finger at 0.5 therefore
        // leaves the side view in place.
        x = std::max(x, 1 - (kDefaultSideWidth + kSeparatorHalfWidth) / _width());
    }
    if (const auto side = _sideView()) {
        side->setFrame(_getFramesForResizeGestureLocationRegionAllowRubberbanding(x, region, full).side);
    }
    const double sideWidth = state ? _layoutViewController
                                         ->layoutSizeForRoleWithLayoutContext(
                                             KSLayoutRole::Side, static_cast<const KSLayoutState&>(*state))
                                         .width
                                   : kDefaultSideWidth;
    // The dimming follows the finger: 80 from the edge over a side width of 320 is 0.25. Clamping
    // covers a finger that is further in than the side app is wide, and a width of 0 gives no
    // dimming instead of a division by zero.
    const double fraction = sideWidth > 0 ? std::clamp(distance / sideWidth, 0.0, 1.0) : 0;
    if (const auto primary = _primaryView()) {
        primary->setDimmingLevelWithPercent(1, fraction);
    }
    if (const auto breadcrumb = _layoutViewController->breadcrumbLayoutElementController()) {
        breadcrumb->containerView()->setDimmingLevelWithPercent(2, fraction);
    }
}

void KSAppResizeGestureWorkspaceTransaction::_updateElementViewsAlphaAndGrabberForGestureRegion(
    KSResizeGestureRegion region) {
    if (number(region) > number(KSResizeGestureRegion::WillSuspendSide)) {
        return;
    }
    const auto primary = _primaryView();
    const auto side = _sideView();
    // An app that would be suspended on release is shown at 0.4, along with the grabber. None
    // matches neither test, so passing it restores full opacity, which the final animation relies
    // on.
    const bool fadesPrimary = region == KSResizeGestureRegion::WillSuspendPrimary;
    const bool fadesSide = region == KSResizeGestureRegion::WillSuspendSide;
    if (primary) {
        primary->setLayoutElementViewAlpha(fadesPrimary ? 0.4 : 1.0);
    }
    if (side) {
        side->setLayoutElementViewAlpha(fadesSide ? 0.4 : 1.0);
        side->setWantsPinResizeGrabberWithPercent(true, fadesPrimary || fadesSide ? 0.4 : 1.0);
    }
}

// Starts the layout change during the drag, on the expectation that the release will want the
// other width, so that part of the work is done by then. It needs half-screen support, a side app
// that is not an overlay, and no child transaction already running.
void KSAppResizeGestureWorkspaceTransaction::_beginSpeculativeResizeIfAppropriate() {
    const auto state = _layoutState();
    if (_hasResizedSpeculatively || _currentWorkspaceTransaction || !_canResizeToHalfScreen() || !state ||
        state->sideAppPresentationStyle() == KSSideAppPresentationStyle::Overlay) {
        return;
    }
    const KSSideAppPresentationWidth target = state->sideAppWidth() == KSSideAppPresentationWidth::HalfScreen
                                                  ? KSSideAppPresentationWidth::Narrow
                                                  : KSSideAppPresentationWidth::HalfScreen;
    const auto child = _transactionForExecutingApplicationTransitionContextEventLabel(
        state->transitionContextForResizingSideAppToWidth(target), "SpeculativeResize");
    // Returning before the flags are set leaves a later update free to try again.
    if (!child) {
        return;
    }
    // The drag itself drives the white point, so the child must not set it when it completes in
    // the middle of the gesture.
    if (const auto appToApp = std::dynamic_pointer_cast<KSAppToAppWorkspaceTransaction>(child)) {
        appToApp->setPreventWhitePointAdaptationStrengthUpdateOnComplete(true);
    }
    _resizingSpeculatively = true;
    _hasResizedSpeculatively = true;
    const std::weak_ptr<KSAppResizeGestureWorkspaceTransaction> weakSelf =
        sharedFromThis<KSAppResizeGestureWorkspaceTransaction>();
    // This transaction holds the child and the child holds this block, so a strong reference would
    // close a cycle. _hasResizedSpeculatively stays set, so another pass through the middle zone
    // does not start a second resize.
    child->setCompletionBlock([weakSelf](bool) {
        if (const auto self = weakSelf.lock()) {
            self->_resizingSpeculatively = false;
        }
    });
    _addChildWorkspaceTransaction(child);
    if (isAuditHistoryEnabled()) {
        _addAuditHistoryItem(fmt::format("Began speculative resize to width: {}",
                                         KSSideAppPresentationWidthDescription(target).value_or("")));
    }
}

void KSAppResizeGestureWorkspaceTransaction::_longPressPinTimerDidFire() {
    KSLogAppResize().debug("Long-press pin timer did fire");
    // The timer does not repeat, so dropping the reference is enough once it has fired.
    _longPressPinTimer.reset();
    if (_resizeUIManager) {
        _resizeUIManager->beginRecoilingWithAnimationFactory(resizeGestureZoomAnimationFactory());
    }
}

// Runs when the tap window ends, or early when a drag begins. With the full set of roles, a layout
// whose side app is not an overlay can have its waiting apps obscured now. With other roles the
// whole UI is restarted, because the one showing was not set up for a full resize.
void KSAppResizeGestureWorkspaceTransaction::_pinUnpinTapTimerDidFire() {
    KSLogAppResize().debug("Pin/unpin tap timer did fire");
    if (_pinUnpinTapTimer) {
        _pinUnpinTapTimer->invalidate();
        _pinUnpinTapTimer.reset();
    }
    if (!_resizeUIManager) {
        return;
    }
    if (_resizeUIManager->affectedLayoutRoles() == kAllLocalRoles) {
        const auto state = _layoutState();
        if (state && state->sideAppPresentationStyle() != KSSideAppPresentationStyle::Overlay &&
            _resizeUIManager->isShowingResizeUI() &&
            _resizeUIManager->isWaitingToObscureAppsDuringShowing()) {
            _resizeUIManager->obscureAppsDuringShowingWithAnimationFactory(
                resizeGestureZoomAnimationFactory());
        }
    } else if (const auto recognizer = resizeGestureRecognizer()) {
        // When a drag leads here the finger has travelled more than 2, so the restart does not
        // reuse the manager.
        _restartResizeUIWithGestureRecognizer(*recognizer);
    }
}

void KSAppResizeGestureWorkspaceTransaction::_invalidateTimers() {
    // Loops over pointers to the members, so reset() clears the members and not copies. With no
    // timers set this does nothing, which lets it be called from several places.
    for (auto* timer : {&_longPressPinTimer, &_pinUnpinTapTimer}) {
        if (*timer) {
            (*timer)->invalidate();
            timer->reset();
        }
    }
}

void KSAppResizeGestureWorkspaceTransaction::_tellElementViewsWeWillBeginResize() {
    // Sent at the start of a gesture and answered by _tellElementViewsWeEndedResize() when a final
    // action is under way. A restart can send it again before that answer.
    for (const auto& controller : _layoutViewController->layoutElementControllers()) {
        controller->containerView()->willBeginResize();
    }
}

void KSAppResizeGestureWorkspaceTransaction::_tellElementViewsWeEndedResize() {
    for (const auto& controller : _layoutViewController->layoutElementControllers()) {
        controller->containerView()->didEndResize();
    }
}

// --- Child workspace transactions

std::shared_ptr<KSMainWorkspaceTransaction>
KSAppResizeGestureWorkspaceTransaction::_transactionForExecutingApplicationTransitionContextEventLabel(
    const std::shared_ptr<KSWorkspaceApplicationTransitionContext>& context, const std::string& eventLabel) {
    // Makes the child without starting it; _addChildWorkspaceTransaction() does that. The request
    // carries this transaction's source, and a label if one is given. The result is nullptr
    // without a main workspace or a context, and callers then go on without a child.
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    if (!workspace || !context) {
        return nullptr;
    }
    const auto request = workspace->createRequestWithOptions(0);
    request->setSource(transitionRequest()->source());
    request->setApplicationContext(context);
    if (!eventLabel.empty()) {
        request->setEventLabel(eventLabel);
    }
    return workspace->transactionForTransitionRequest(request);
}

void KSAppResizeGestureWorkspaceTransaction::_addChildWorkspaceTransaction(
    const std::shared_ptr<KSMainWorkspaceTransaction>& transaction) {
    // One child runs at a time. The release path waits for a running child instead of adding
    // another.
    KS_ASSERT(!_currentWorkspaceTransaction, "Already running a workspace transaction!");
    KSLogAppResize().debug("Adding child transaction: %@", transaction->description());
    // Recorded before it is added, so a completion that comes during addChildTransaction() is
    // still matched in _childTransactionDidComplete().
    _currentWorkspaceTransaction = transaction;
    addChildTransaction(transaction);
}

void KSAppResizeGestureWorkspaceTransaction::_performWhenCurrentWorkspaceTransactionCompletesUsingBlock(
    Block block) {
    // With no child running the block is called at once, so a caller that waits on it is not left
    // waiting.
    if (_currentWorkspaceTransaction) {
        _transactionCompletionBlocks.push_back(std::move(block));
    } else {
        block();
    }
}

void KSAppResizeGestureWorkspaceTransaction::_childTransactionDidComplete(
    const std::shared_ptr<SWTransaction>& child) {
    KSSystemGestureWorkspaceTransaction::_childTransactionDidComplete(child);
    if (child != _currentWorkspaceTransaction) {
        return;
    }
    // The slot is freed and the list emptied before the blocks run, because a block may add the
    // next child or queue new blocks of its own.
    _currentWorkspaceTransaction.reset();
    const std::vector<Block> blocks = std::exchange(_transactionCompletionBlocks, {});
    for (const Block& block : blocks) {
        block();
    }
}

// --- Release

void KSAppResizeGestureWorkspaceTransaction::
    _resizeGestureFinishedWithStateDividerPositionVelocityAbsoluteDistanceDirectionalDistanceNumberOfTouches(
        TKGestureRecognizerState state, double dividerPosition, double velocity, double absoluteDistance,
        double directionalDistance, std::size_t touches) {
    // Speed can override position, so a flick suspends an app before the divider reaches the edge.
    // At 0.8, which is SlideSideOff when the suspend limit is 0.92, a velocity of 3500 makes the
    // region WillSuspendSide.
    KSResizeGestureRegion region = _resizeGestureRegionForLocation(dividerPosition);
    if (velocity > 3000 && region == KSResizeGestureRegion::SlideSideOff) {
        region = KSResizeGestureRegion::WillSuspendSide;
    } else if (directionalDistance > 10 && velocity > 50 && _slidingOffOverlaySideApp) {
        // An overlay being slid needs far less than a pinned app: travel of more than 10 and a
        // velocity above 50, whatever the region.
        region = KSResizeGestureRegion::WillSuspendSide;
    } else if (region == KSResizeGestureRegion::SlidePrimaryOff && velocity < -3000) {
        region = KSResizeGestureRegion::WillSuspendPrimary;
    }
    _resizeGestureFinishedWithStateGestureRegionVelocityDistanceTraveledNumberOfTouches(
        state, region, velocity, absoluteDistance, touches);
}

// Maps a release to an action by ruling out outcomes in order: cancellation, suspension, an
// overlay going back to its place, a change of width, and last pinning. It reads the present
// layout, so asking again after a child transaction has finished can give another answer.
KSResizeFinalAction KSAppResizeGestureWorkspaceTransaction::
    _finalActionForGestureStateGestureRegionDistanceTraveledNumberOfTouches(TKGestureRecognizerState state,
                                                                            KSResizeGestureRegion region,
                                                                            double distance,
                                                                            std::size_t touches) const {
    const auto layout = _layoutState();
    // With no layout state, the side app is taken to be a narrow overlay.
    const KSSideAppPresentationStyle style =
        layout ? layout->sideAppPresentationStyle() : KSSideAppPresentationStyle::Overlay;
    const KSSideAppPresentationWidth width =
        layout ? layout->sideAppWidth() : KSSideAppPresentationWidth::Narrow;
    const bool sliding = _slidingOffOverlaySideApp;
    if (state == TKGestureRecognizerState::Cancelled) {
        // A short single touch on a pinned pair counts as the tap that unpins, even though the
        // gesture ended as cancelled. Other cancelled gestures change nothing.
        return style == KSSideAppPresentationStyle::Pinned && distance < 5 && touches == 1
                   ? KSResizeFinalAction::UnpinSide
                   : KSResizeFinalAction::None;
    }
    // A failed gesture stops here; below this line the state is Ended.
    if (state != TKGestureRecognizerState::Ended) {
        return KSResizeFinalAction::None;
    }
    if (region == KSResizeGestureRegion::WillSuspendSide) {
        return sliding ? KSResizeFinalAction::SuspendSideOverlay : KSResizeFinalAction::SuspendSidePinned;
    }
    if (region == KSResizeGestureRegion::WillSuspendPrimary && !sliding) {
        // A primary with both attributes is suspended if the drag began near the divider and is
        // otherwise left as it was. A primary that lacks one of them is suspended in either case.
        return _elementHasAttributes(_primaryLayoutElementController, kTrellisCapable | kDynamicResizing) &&
                       !_lastGestureWasFullResizeGesture
                   ? KSResizeFinalAction::None
                   : KSResizeFinalAction::SuspendPrimary;
    }
    // An overlay that was dragged but not thrown off goes back to its place. A sliding overlay
    // that gets past this line has moved 2 at most, so it was tapped.
    if (sliding && (region == KSResizeGestureRegion::WillSuspendPrimary || distance > 2)) {
        return KSResizeFinalAction::None;
    }
    const KSSideAppPresentationWidth target = _sideAppWidthForResizeGestureRegion(region);
    // A half-screen side app released in the Narrow region gives ResizeSideToNarrow. If a
    // speculative resize has already reached the target, the widths match and the checks go on.
    if (width != target) {
        return target == KSSideAppPresentationWidth::HalfScreen ? KSResizeFinalAction::ResizeSideToHalf
                                                                : KSResizeFinalAction::ResizeSideToNarrow;
    }
    // What remains is pinning: a one-finger tap on an overlay, or a drag that turned the overlay
    // into a full resize and was let go at its present width. A pinned pair whose width already
    // fits needs no action.
    if (style != KSSideAppPresentationStyle::Overlay || touches != 1 ||
        (sliding && _sideElementIsSideSwitcher())) {
        return KSResizeFinalAction::None;
    }
    // An overlay that cannot be pinned gets UnsupportedPinSide, which sends the views back to rest
    // without a child transaction.
    return _lastGestureWasFullResizeGesture && trellisSettings()->enablePinningSideApps() &&
                   _elementHasAttributes(_primaryLayoutElementController, kTrellisCapable)
               ? KSResizeFinalAction::PinSide
               : KSResizeFinalAction::UnsupportedPinSide;
}

// Carries out the release now, or queues it behind work in progress. A queued release is replayed
// through this same method, so its action is chosen afresh from the layout as it then is. After a
// speculative resize of a pinned pair to half, for instance, a release in the half region finds
// the widths equal and asks for no further change.
void KSAppResizeGestureWorkspaceTransaction::
    _resizeGestureFinishedWithStateGestureRegionVelocityDistanceTraveledNumberOfTouches(
        TKGestureRecognizerState state, KSResizeGestureRegion region, double velocity, double distance,
        std::size_t touches) {
    KSLogAppResize().debug("Resize gesture finished with state %li in region \"%@\"",
                           static_cast<long>(state), KSResizeGestureRegionDescription(region));
    const KSResizeFinalAction action =
        _finalActionForGestureStateGestureRegionDistanceTraveledNumberOfTouches(state, region, distance,
                                                                                touches);
    // From here on _resizeGestureDidUpdate() drops further updates.
    if (action == KSResizeFinalAction::SuspendSideOverlay) {
        _finishingWithOverlaySideAppDismissal = true;
    }
    const auto self = sharedFromThis<KSAppResizeGestureWorkspaceTransaction>();
    const auto manager = _resizeUIManager;
    const auto replay = [self, manager, state, region, velocity, distance, touches](const char* line) {
        // A different manager means that a newer gesture has taken over, and its own release will
        // decide, so the old one is dropped.
        if (manager == self->_resizeUIManager) {
            KSLogAppResize().debug("%s", line);
            self->_resizeGestureFinishedWithStateGestureRegionVelocityDistanceTraveledNumberOfTouches(
                state, region, velocity, distance, touches);
        }
    };
    // A final action in progress takes this branch even while its child is running, because it has
    // a queue of its own that is emptied after both the animation and the child are done.
    if (_performingFinalAction || !_currentWorkspaceTransaction) {
        if (isAuditHistoryEnabled()) {
            _addAuditHistoryItem(fmt::format("Gesture finished with state: {}, region: {}, distance "
                                             "traveled: {:f}, number of touches: {}, final action: {}",
                                             static_cast<long>(state),
                                             KSResizeGestureRegionDescription(region), distance, touches,
                                             KSResizeFinalActionDescription(action)));
        }
        _invalidateTimers();
        if (_performingFinalAction) {
            KSLogAppResize().debug("Need to wait to perform final action");
            // The count keeps the action in progress from dismissing a UI that the queued release
            // still needs.
            ++_pendingFinalActionCount;
            _performWhenCurrentFinalActionCompletesUsingBlock([self, replay] {
                // Lowered even if replay() then finds the manager replaced; a count left above
                // zero would keep later actions from dismissing their UI.
                --self->_pendingFinalActionCount;
                replay("Re-running gesture finish now that previous final action is done");
            });
        } else {
            _performFinalActionVelocityCompletionHandler(action, velocity, nullptr);
        }
        return;
    }
    KSLogAppResize().debug(
        "Workspace transaction already running; will need to wait until that is done to process "
        "gesture finish");
    const auto factory = resizeGestureZoomAnimationFactory();
    // The views need not wait for the running child: the apps are covered and moved towards the
    // expected result while it finishes.
    if (manager && manager->isWaitingToObscureAppsDuringShowing() &&
        _shouldObscureAppsBeforePerformingFinalAction(action)) {
        manager->obscureAppsDuringShowingWithAnimationFactory(factory);
    }
    // Joins two events, the end of the view animation and the completion of the child, before the
    // release is replayed. The animation's leave() is also reached with a stale manager or with
    // none; without it the replay would not run.
    const auto group = std::make_shared<DispatchGroup>();
    group->enter();
    if (manager) {
        manager->addNotificationHandlerForStateUsingBlock(
            static_cast<KSResizeUIState>(_requiredResizeUIStateBeforeAnimatingViewsForFinalAction(action)),
            [self, manager, group, action, factory, velocity] {
                if (manager != self->_resizeUIManager) {
                    group->leave();
                    return;
                }
                self->_animateElementViewsForFinalActionAnimationFactoryInitialVelocityCompletionHandler(
                    action, factory, velocity, [group] { group->leave(); });
            });
    } else {
        group->leave();
    }
    group->enter();
    _performWhenCurrentWorkspaceTransactionCompletesUsingBlock([group] { group->leave(); });
    group->notify(DispatchQueue::main(), [replay] {
        replay("Re-running gesture finish now that the previous workspace transaction is done");
    });
}

// Runs one final action: it adjusts the affected roles, prepares the child, obscures the apps, and
// then lets the child and the view animation start when the manager reaches the states they need.
// The group's notification marks the end. The flag must be clear on entry, so releases that come
// meanwhile are queued by the caller.
void KSAppResizeGestureWorkspaceTransaction::_performFinalActionVelocityCompletionHandler(
    KSResizeFinalAction action, double velocity, Block completion) {
    KS_ASSERT(!_performingFinalAction, "Already performing final resize action!");
    const std::string name = KSResizeFinalActionDescription(action);
    KSLogAppResize().debug("Perform final action: %{public}@", name);
    _performingFinalAction = true;
    const auto manager = _resizeUIManager;
    const auto factory = resizeGestureZoomAnimationFactory();
    // Kept to tell later whether a new gesture has begun on the same manager.
    const std::uint64_t gesture = _currentGestureIdentifier;
    const auto self = sharedFromThis<KSAppResizeGestureWorkspaceTransaction>();

    const KSLayoutRoleMask roles = _affectedLayoutRolesForFinalAction(action);
    // The set of roles can shrink here: throwing an overlay off affects none, and pinning by a tap
    // affects the primary alone.
    if (manager && roles != manager->affectedLayoutRoles()) {
        KSLogAppResize().debug("Changing affected layout roles to \"%{public}@\" (was \"%{public}@\")",
                               KSLayoutRoleMaskDescription(roles),
                               KSLayoutRoleMaskDescription(manager->affectedLayoutRoles()));
        manager->setAffectedLayoutRolesAnimated(roles, action != KSResizeFinalAction::UnsupportedPinSide);
    }
    std::shared_ptr<KSMainWorkspaceTransaction> child;
    // Derived now from the layout state before this action changes it, but added to the
    // transaction later. None and UnsupportedPinSide have no context, so for them the child stays
    // nullptr and the action is an animation alone.
    if (const auto context = _transitionContextForFinalAction(action)) {
        child = _transactionForExecutingApplicationTransitionContextEventLabel(context, "FinalResizeAction");
        KSLogAppResize().debug("Child transation for final action '%{public}@': %@", name,
                               child ? child->description() : std::string("(null)"));
    }
    if (manager && _shouldObscureAppsBeforePerformingFinalAction(action) &&
        manager->isWaitingToObscureAppsDuringShowing()) {
        manager->obscureAppsDuringShowingWithAnimationFactory(factory);
    }
    const auto group = std::make_shared<DispatchGroup>();
    const auto startChild = [self, child, manager, group, name] {
        if (!child) {
            return;
        }
        // Entered here and not when the child is added, so the group cannot finish while the child
        // is still waiting for the manager's state.
        group->enter();
        child->setCompletionBlock([group, name](bool) {
            KSLogAppResize().debug("Child transation completed as part of final action (%{public}@)", name);
            group->leave();
        });
        const auto add = [self, child, manager, group, name] {
            // The manager may have been replaced during the wait. The child is then not added, so
            // its completion block cannot be relied on and the group is left by hand.
            if (manager == self->_resizeUIManager) {
                self->_addChildWorkspaceTransaction(child);
            } else {
                KSLogAppResize().debug(
                    "Detected out-of-date resize manager while waiting for UI to be ready to "
                    "execute child transation as part of final action '%{public}@'",
                    name);
                group->leave();
            }
        };
        if (manager) {
            manager->addNotificationHandlerForStateUsingBlock(KSResizeUIState::ConstructingViews, add);
        } else {
            add();
        }
    };
    // An overlay is thrown off the screen first and its application suspended afterwards. Other
    // actions start the child beside the animation.
    const bool slidesOutFirst = action == KSResizeFinalAction::SuspendSideOverlay;
    if (!slidesOutFirst) {
        startChild();
    }
    // This entry belongs to the animation; the child has one of its own inside startChild().
    group->enter();
    const auto animate = [self, manager, group, action, factory, velocity, slidesOutFirst, startChild, name] {
        // A newer gesture owns the views now, so they are not animated. For an overlay
        // startChild() is still called; it applies the same test to the manager and drops the
        // child too.
        if (manager != self->_resizeUIManager) {
            KSLogAppResize().debug("Detected out-of-date resize manager as part of final action '%{public}@'",
                                   name);
            if (slidesOutFirst) {
                startChild();
            }
            group->leave();
            return;
        }
        self->_animateElementViewsForFinalActionAnimationFactoryInitialVelocityCompletionHandler(
            action, factory, velocity, [group, slidesOutFirst, startChild] {
                // The child enters the group before the animation leaves it, so the group does not
                // empty between the two.
                if (slidesOutFirst) {
                    startChild();
                }
                group->leave();
            });
    };
    if (manager) {
        manager->addNotificationHandlerForStateUsingBlock(
            static_cast<KSResizeUIState>(_requiredResizeUIStateBeforeAnimatingViewsForFinalAction(action)),
            animate);
    } else {
        animate();
    }
    group->notify(
        DispatchQueue::main(), [self, manager, action, gesture, name, completion = std::move(completion)] {
            KSLogAppResize().debug("Finished final action '%{public}@'", name);
            // Cleared first, because the queued blocks below may start the next final action,
            // which asserts that none is in progress.
            self->_performingFinalAction = false;
            // The UI is dismissed if it still belongs to this action and no release is queued. The
            // count has to be read before the blocks run, since they lower it. A queued release
            // ends in a final action of its own, which sees to the dismissal.
            if (manager && manager == self->_resizeUIManager && self->_pendingFinalActionCount == 0) {
                manager->addNotificationHandlerForStateUsingBlock(
                    static_cast<KSResizeUIState>(
                        self->_requiredResizeUIStateBeforeDismissingResizeUIForFinalAction(action)),
                    [self, manager, gesture] {
                        // A reused manager passes the first test, so the gesture number is
                        // compared as well. A touch that came in the meantime thus keeps its UI.
                        if (manager == self->_resizeUIManager && gesture == self->_currentGestureIdentifier) {
                            self->_dismissResizeUIAnimated(true);
                        }
                    });
            }
            const std::vector<Block> blocks = std::exchange(self->_finalActionCompletionBlocks, {});
            for (const Block& block : blocks) {
                block();
            }
            if (completion) {
                completion();
            }
        });
    // Sent as soon as the action is set going, without waiting for the group to finish.
    _tellElementViewsWeEndedResize();
}

void KSAppResizeGestureWorkspaceTransaction::_performWhenCurrentFinalActionCompletesUsingBlock(Block block) {
    // A block queued here runs after the flag has been cleared, so it may start a final action
    // itself.
    if (_performingFinalAction) {
        _finalActionCompletionBlocks.push_back(std::move(block));
    } else {
        block();
    }
}

// Gives the frame an app will have in a layout that is not in force yet. A pinned primary gives up
// the side app's width and the separator, while one under an overlay gets the full bounds. When
// one app is suspended, that full frame serves as the target for the app that remains.
Rect KSAppResizeGestureWorkspaceTransaction::
    _appFrameForElementWithRoleWithSideAppPresentationStyleSideAppWidth(
        KSLayoutRole role, KSSideAppPresentationStyle style, KSSideAppPresentationWidth width) const {
    const auto state = _layoutState();
    const Rect bounds = _layoutViewController->view()->bounds();
    double layoutWidth = bounds.width();
    if (role == KSLayoutRole::Side) {
        layoutWidth = _layoutWidthForLayoutRoleWithSideAppWidth(KSLayoutRole::Side, width);
    } else if (style == KSSideAppPresentationStyle::Pinned) {
        layoutWidth = _layoutWidthForLayoutRoleWithSideAppWidth(KSLayoutRole::Primary, width);
    }
    // Without a layout state there is no placement to ask for, so the size is put at the origin.
    if (!state) {
        return Rect{{0, 0}, {layoutWidth, bounds.height()}};
    }
    return _layoutViewController->layoutFrameForSizeWithRoleInLayoutState({layoutWidth, bounds.height()},
                                                                           role, *state);
}

// Moves the views to where the action will leave them. The targets start as the places in the
// current layout, or the present frames if those cannot be had, and the switch replaces what the
// action changes. None and UnsupportedPinSide replace nothing, so the views return to rest.
void KSAppResizeGestureWorkspaceTransaction::
    _animateElementViewsForFinalActionAnimationFactoryInitialVelocityCompletionHandler(
        KSResizeFinalAction action, const std::shared_ptr<SWUIAnimationFactory>& factory, double velocity,
        Block completion) {
    const auto state = _layoutState();
    const auto primaryView = _primaryView();
    const auto sideView = _sideView();
    const auto primaryElement =
        _primaryLayoutElementController ? _primaryLayoutElementController->layoutElement() : nullptr;
    const auto sideElement =
        _sideLayoutElementController ? _sideLayoutElementController->layoutElement() : nullptr;
    Rect primaryTarget = primaryView ? primaryView->frame() : Rect{};
    Rect sideTarget = sideView ? sideView->frame() : Rect{};
    std::int64_t primaryDimming = 0;
    std::int64_t sideDimming = 0;
    if (state && primaryElement) {
        primaryTarget =
            _layoutViewController->visibleReferenceFrameForElementInLayoutState(*primaryElement, state);
        primaryDimming = _layoutViewController->dimmingLevelForElementInLayout(*primaryElement, *state);
    }
    if (state && sideElement) {
        sideTarget =
            _layoutViewController->visibleReferenceFrameForElementInLayoutState(*sideElement, state);
        sideDimming = _layoutViewController->dimmingLevelForElementInLayout(*sideElement, *state);
    }
    KSLogAppResize().debug("Animate element views for final action: %{public}@",
                           KSResizeFinalActionDescription(action));
    using Style = KSSideAppPresentationStyle;
    using Width = KSSideAppPresentationWidth;
    // Rubber-banding is off, so the frame is the exact one for the position given.
    const auto frameAt = [this](double x, KSResizeGestureRegion region) {
        return _getFramesForResizeGestureLocationRegionAllowRubberbanding(x, region, false);
    };
    switch (action) {
    case KSResizeFinalAction::SuspendPrimary:
        // The side app takes over the full frame, and position 0 puts the primary out of sight.
        // With a resting width of 495 and a separator of 10, it is shifted by -5 - 495 = -500, so
        // its right edge ends at -5.
        sideTarget = _appFrameForElementWithRoleWithSideAppPresentationStyleSideAppWidth(
            KSLayoutRole::Primary, Style::Overlay, Width::Narrow);
        primaryTarget = frameAt(0, KSResizeGestureRegion::SlidePrimaryOff).primary;
        break;
    case KSResizeFinalAction::SuspendSidePinned:
        primaryTarget = _appFrameForElementWithRoleWithSideAppPresentationStyleSideAppWidth(
            KSLayoutRole::Primary, Style::Overlay, Width::Narrow);
        // A position past the end of the width. For a space of 1000, a side width of 320 and a
        // separator of 10, the shift is 320 + 105 = 425, which takes the left edge from 680 to
        // 1105.
        sideTarget = frameAt(1.1, KSResizeGestureRegion::SlideSideOff).side;
        break;
    case KSResizeFinalAction::ResizeSideToHalf:
    case KSResizeFinalAction::ResizeSideToNarrow: {
        const Width width =
            action == KSResizeFinalAction::ResizeSideToHalf ? Width::HalfScreen : Width::Narrow;
        primaryTarget = _appFrameForElementWithRoleWithSideAppPresentationStyleSideAppWidth(
            KSLayoutRole::Primary, Style::Pinned, width);
        sideTarget = _appFrameForElementWithRoleWithSideAppPresentationStyleSideAppWidth(
            KSLayoutRole::Side, Style::Pinned, width);
        break;
    }
    case KSResizeFinalAction::PinSide:
        // The side view keeps its place from the current layout; the primary alone makes room for
        // it.
        primaryTarget = _appFrameForElementWithRoleWithSideAppPresentationStyleSideAppWidth(
            KSLayoutRole::Primary, Style::Pinned, state ? state->sideAppWidth() : Width::Narrow);
        break;
    case KSResizeFinalAction::SuspendSideOverlay:
        // With the same widths, position 1.0 puts the left edge at 680 + 325 = 1005. This target
        // serves the ordinary animation below; the throw works from the distance to the edge
        // instead.
        sideTarget = frameAt(1.0, KSResizeGestureRegion::SlideSideOff).side;
        primaryDimming = 0;
        break;
    case KSResizeFinalAction::UnpinSide:
        primaryTarget = _appFrameForElementWithRoleWithSideAppPresentationStyleSideAppWidth(
            KSLayoutRole::Primary, Style::Overlay, Width::Narrow);
        sideTarget = _appFrameForElementWithRoleWithSideAppPresentationStyleSideAppWidth(
            KSLayoutRole::Side, Style::Overlay, Width::Narrow);
        // The primary lies under an overlay again and is dimmed for it.
        primaryDimming = 1;
        break;
    case KSResizeFinalAction::None:
    case KSResizeFinalAction::UnsupportedPinSide:
        break;
    }
    const auto self = sharedFromThis<KSAppResizeGestureWorkspaceTransaction>();
    // The throw carries on at the finger's speed, which the ordinary animation below does not take
    // into account. It also takes over the completion, which must not be used here afterwards.
    if (action == KSResizeFinalAction::SuspendSideOverlay && _slidingOffOverlaySideApp && sideView) {
        _throwOverlaySideAppViewOffWithPrimaryTargetInitialVelocityCompletionHandler(primaryTarget, velocity,
                                                                                     std::move(completion));
        return;
    }
    SWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
        factory, 0, TKViewAnimationOptionBeginFromCurrentState,
        [self, primaryView, sideView, primaryTarget, sideTarget, primaryDimming, sideDimming] {
            if (sideView) {
                sideView->setPinResizeGrabberHorizontalOffset(0);
            }
            self->_updateElementViewsAlphaAndGrabberForGestureRegion(KSResizeGestureRegion::None);
            for (const auto& [view, target, dimming] :
                 {std::tuple{primaryView, primaryTarget, primaryDimming},
                  std::tuple{sideView, sideTarget, sideDimming}}) {
                if (view) {
                    // The transform is cleared before the frame is set, as during the drag. Laying
                    // out inside the same block makes the subviews part of the animation.
                    view->setTransform(AffineTransform::identity());
                    view->setFrame(target);
                    view->setDimmingLevel(dimming);
                    view->layoutIfNeeded();
                }
            }
        },
        [completion = std::move(completion)](bool) {
            if (completion) {
                // Runs on a later turn of the main queue and not inside the animation's own
                // callback.
                DispatchQueue::main()->async(completion);
            }
        });
}

// How far the side view reaches in from its own edge: with bounds that end at 1000 and a view that
// starts at 805 it is 195. The throw starts from this value.
double KSAppResizeGestureWorkspaceTransaction::_distanceFromEdgeForSideAppView() const {
    const auto side = _sideView();
    if (!side) {
        return 0;
    }
    const Rect bounds = _layoutViewController->view()->bounds();
    const Rect frame = side->frame();
    switch (_layoutViewController->anchorEdgeForSideLayoutRole()) {
    case KSAnchorEdge::Left:
        return frame.maxX() - bounds.minX();
    case KSAnchorEdge::Top:
        return frame.maxY() - bounds.minY();
    case KSAnchorEdge::Right:
        return bounds.maxX() - frame.minX();
    case KSAnchorEdge::Bottom:
        return bounds.maxY() - frame.minY();
    }
    return 0;
}

// Slides the overlay out by animating its distance from the edge down to 0. The side view must
// exist, which the caller has checked. The primary is put in its final place at once, and its
// dimming fades along with the slide.
void KSAppResizeGestureWorkspaceTransaction::
    _throwOverlaySideAppViewOffWithPrimaryTargetInitialVelocityCompletionHandler(const Rect& primaryTarget,
                                                                                 double velocity,
                                                                                 Block completion) {
    const auto primaryView = _primaryView();
    const auto sideView = _sideView();
    if (primaryView) {
        primaryView->setTransform(AffineTransform::identity());
        primaryView->setFrame(primaryTarget);
        primaryView->layoutIfNeeded();
    }
    const KSAnchorEdge edge = _layoutViewController->anchorEdgeForSideLayoutRole();
    const bool horizontal = edge == KSAnchorEdge::Left || edge == KSAnchorEdge::Right;
    const double extent = horizontal ? sideView->frame().width() : sideView->frame().height();
    // The finger's speed towards the edge shrinks the distance from it.
    const double towardsEdge =
        edge == KSAnchorEdge::Right || edge == KSAnchorEdge::Bottom ? velocity : -velocity;
    // The animated distance falls as the view leaves, so speed towards the edge counts as
    // negative. At a right edge a velocity of 800 gives a start of -800, and at a left edge -800
    // gives the same.
    const auto animation =
        _layoutViewController->newSideAppDynamicAnimationForTargetValueStartValueWithInitialVelocity(
            0, _distanceFromEdgeForSideAppView(), -towardsEdge);
    const bool wantsGrabber = !_sideElementIsSideSwitcher();
    const auto layout = _layoutViewController;
    // The completion captures the animation object, which keeps it alive for as long as the block
    // is held.
    animation->runWithValueApplierCompletion(
        [layout, primaryView, sideView, extent, wantsGrabber](double value) {
            // Values outside the range from 0 to the view's own extent are cut off, so an
            // overshoot neither pushes the view past the edge nor pulls it away from it.
            const double distance = std::min(extent, std::max(value, 0.0));
            sideView->setTransform(layout->slidingTransformForSideAppViewWithNewDistance(distance));
            const double fraction = extent > 0 ? distance / extent : 0;
            if (primaryView) {
                primaryView->setDimmingLevelWithPercent(1, fraction);
            }
            // The grabber stays whole until the last fifth of the slide: a fraction of 0.2 gives 1
            // and 0.1 gives 0.5.
            sideView->setWantsPinResizeGrabberWithPercent(wantsGrabber, std::min(5 * fraction, 1.0));
        },
        [animation, primaryView, sideView, completion = std::move(completion)](bool) {
            if (primaryView) {
                primaryView->setDimmingLevel(0);
            }
            sideView->setWantsPinResizeGrabber(false);
            if (completion) {
                DispatchQueue::main()->async(completion);
            }
        });
}

// Expresses the action as a change from the current layout. nullptr, for a missing layout state or
// an action that changes nothing, tells the caller to run without a child transaction.
std::shared_ptr<KSWorkspaceApplicationTransitionContext>
KSAppResizeGestureWorkspaceTransaction::_transitionContextForFinalAction(KSResizeFinalAction action) const {
    const auto state = _layoutState();
    if (!state) {
        return nullptr;
    }
    switch (action) {
    case KSResizeFinalAction::SuspendPrimary:
        return state->transitionContextForSuspendingPrimaryApp();
    case KSResizeFinalAction::SuspendSidePinned:
    case KSResizeFinalAction::SuspendSideOverlay:
        return state->transitionContextForSuspendingSideApp();
    case KSResizeFinalAction::ResizeSideToHalf:
        return state->transitionContextForResizingSideAppToWidth(KSSideAppPresentationWidth::HalfScreen);
    case KSResizeFinalAction::ResizeSideToNarrow:
        return state->transitionContextForResizingSideAppToWidth(KSSideAppPresentationWidth::Narrow);
    case KSResizeFinalAction::PinSide:
        return state->transitionContextForSettingSideAppPinned(true);
    case KSResizeFinalAction::UnpinSide:
        return state->transitionContextForSettingSideAppPinned(false);
    case KSResizeFinalAction::None:
    case KSResizeFinalAction::UnsupportedPinSide:
        return nullptr;
    }
    return nullptr;
}

// The three exceptions give no app a new layout size, so there is no resizing to cover up.
bool KSAppResizeGestureWorkspaceTransaction::_shouldObscureAppsBeforePerformingFinalAction(
    KSResizeFinalAction action) const {
    return action != KSResizeFinalAction::None && action != KSResizeFinalAction::SuspendSideOverlay &&
           action != KSResizeFinalAction::UnsupportedPinSide;
}

// Narrows the roles to those the action still resizes. Pinning an overlay by a tap, or unpinning a
// narrow side app, changes the width of the primary alone, and throwing an overlay off changes
// neither. Without a manager the unchanged set is 0.
KSLayoutRoleMask
KSAppResizeGestureWorkspaceTransaction::_affectedLayoutRolesForFinalAction(KSResizeFinalAction action) const {
    const KSLayoutRoleMask unchanged = _resizeUIManager ? _resizeUIManager->affectedLayoutRoles() : 0;
    const auto state = _layoutState();
    switch (action) {
    case KSResizeFinalAction::PinSide:
        return _slidingOffOverlaySideApp ? kPrimaryRoleMask : unchanged;
    case KSResizeFinalAction::SuspendSideOverlay:
        return 0;
    case KSResizeFinalAction::UnpinSide:
        return state && state->sideAppWidth() == KSSideAppPresentationWidth::Narrow ? kPrimaryRoleMask
                                                                                    : unchanged;
    case KSResizeFinalAction::UnsupportedPinSide:
        return _slidingOffOverlaySideApp ? 0 : unchanged;
    default:
        return unchanged;
    }
}

// The results are plain numbers that callers cast to KSResizeUIState, so they must follow that
// enum. Putting a sliding overlay back, or throwing it off, asks for 0, whereas PinSide and
// UnpinSide ask for 6, the highest used here.
std::uint64_t
KSAppResizeGestureWorkspaceTransaction::_requiredResizeUIStateBeforeAnimatingViewsForFinalAction(
    KSResizeFinalAction action) const {
    switch (action) {
    case KSResizeFinalAction::None:
    case KSResizeFinalAction::UnsupportedPinSide:
        return _slidingOffOverlaySideApp ? 0 : 2;
    case KSResizeFinalAction::SuspendPrimary:
    case KSResizeFinalAction::SuspendSidePinned:
    case KSResizeFinalAction::ResizeSideToHalf:
    case KSResizeFinalAction::ResizeSideToNarrow:
        return 2;
    case KSResizeFinalAction::SuspendSideOverlay:
        return 0;
    default:
        return 6;
    }
}

// Actions that leave the layout as it was, and the overlay throw, ask for state 0. The others ask
// for 6 before the resize UI may be dismissed.
std::uint64_t
KSAppResizeGestureWorkspaceTransaction::_requiredResizeUIStateBeforeDismissingResizeUIForFinalAction(
    KSResizeFinalAction action) const {
    switch (action) {
    case KSResizeFinalAction::None:
    case KSResizeFinalAction::SuspendSideOverlay:
    case KSResizeFinalAction::UnsupportedPinSide:
        return 0;
    default:
        return 6;
    }
}

// --- Dismissal

void KSAppResizeGestureWorkspaceTransaction::_dismissResizeUIAnimated(bool animated) {
    // Stopped first, so a timer cannot restart or change the UI that is being taken down.
    _invalidateTimers();
    const auto factory = animated ? resizeGestureZoomAnimationFactory() : nullptr;
    const auto manager = _resizeUIManager;
    KSLogAppResize().debug("Dismiss resize UI (animated: %u, manager: %@)", animated ? 1u : 0u,
                           manager ? manager->description() : std::string("(null)"));
    // On a refusal the manager is kept and the transaction is not finished from here.
    if (!manager || !manager->canDismissResizeUI()) {
        KSLogAppResize().debug("Can't dismiss the resize UI manager");
        return;
    }
    const auto self = sharedFromThis<KSAppResizeGestureWorkspaceTransaction>();
    manager->dismissResizeUIWithAnimationFactoryCompletionHandler(factory, [self, manager, factory] {
        // A gesture that replaced the manager during the dismissal keeps the transaction and the
        // wallpaper style going.
        if (manager != self->_resizeUIManager) {
            return;
        }
        manager->setDelegate(nullptr);
        // Reset before finishing, so that _didComplete() does not find a manager and dismiss it a
        // second time.
        self->_resizeUIManager.reset();
        self->finishWithCompletionType(1);
        // The style set at the start of the gesture comes off under the same priority and variant.
        // The factory is nullptr when the dismissal is not animated.
        if (const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists()) {
            wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(
                kTrellisGesturePriority, kHomeScreenVariant, factory);
        }
    });
}

void KSAppResizeGestureWorkspaceTransaction::_bailOutOfResizeUIInAnUnsightlyManner() {
    KSLogAppResize().debug("Bail out of resize UI");
    if (_resizeUIManager && _resizeUIManager->canDismissResizeUI()) {
        _dismissResizeUIAnimated(false);
    }
}

// --- The resize interface's owner

std::shared_ptr<TKView> KSAppResizeGestureWorkspaceTransaction::_cachedView(
    const ViewCache& cache, const std::shared_ptr<KSLayoutElementViewController>& controller) {
    // The key is built from the size the element's view has now. A view cached at another size is
    // therefore not found, while one cached at this size during an earlier gesture is.
    const auto found = cache.find(KSAppResizeElementControllerCacheKey::withLayoutElementViewController(controller));
    return found == cache.end() ? nullptr : found->second;
}

// The cache belongs to the transaction and not to the manager, so snapshots outlast the managers
// that are replaced between gestures.
std::shared_ptr<TKView>
KSAppResizeGestureWorkspaceTransaction::resizeUIManagerCachedSceneSnapshotViewForLayoutElementViewController(
    KSMainDisplaySceneLayoutResizeUIManager&,
    const std::shared_ptr<KSLayoutElementViewController>& controller) {
    return _cachedView(_cachedSnapshotViews, controller);
}

// The size in the key is the one the element's view has when the snapshot is reported. A second
// snapshot for the same controller and size replaces the first.
void KSAppResizeGestureWorkspaceTransaction::
    resizeUIManagerDidCreateSceneSnapshotViewForLayoutElementViewController(
        KSMainDisplaySceneLayoutResizeUIManager&, const std::shared_ptr<TKView>& view,
        const std::shared_ptr<KSLayoutElementViewController>& controller) {
    _cachedSnapshotViews[KSAppResizeElementControllerCacheKey::withLayoutElementViewController(controller)] = view;
}

// Placeholders have a cache of their own, so a placeholder and a snapshot with equal keys do not
// displace one another.
std::shared_ptr<TKView> KSAppResizeGestureWorkspaceTransaction::
    resizeUIManagerCachedResizingPlaceholderViewForLayoutElementViewController(
        KSMainDisplaySceneLayoutResizeUIManager&,
        const std::shared_ptr<KSLayoutElementViewController>& controller) {
    return _cachedView(_cachedPlaceholderViews, controller);
}

void KSAppResizeGestureWorkspaceTransaction::
    resizeUIManagerDidCreateResizingPlacholderViewForLayoutElementViewController(
        KSMainDisplaySceneLayoutResizeUIManager&, const std::shared_ptr<TKView>& view,
        const std::shared_ptr<KSLayoutElementViewController>& controller) {
    _cachedPlaceholderViews[KSAppResizeElementControllerCacheKey::withLayoutElementViewController(controller)] = view;
}

// Leaves a trace in the log and does nothing else; steps that depend on the manager's state
// register their own handlers with it.
void KSAppResizeGestureWorkspaceTransaction::resizeUIManagerWillChangeToState(
    KSMainDisplaySceneLayoutResizeUIManager& manager, std::uint64_t state) {
    KSLogAppResize().debug("Resize UI Manager %@ will change to state %@", manager.description(),
                           KSResizeUIStateDescription(state));
}

// Logged for tracing and otherwise without effect. The app controller may be nullptr here.
void KSAppResizeGestureWorkspaceTransaction::resizeUIManagerWillChangeDisplayModeOfAppControllerToDisplayMode(
    KSMainDisplaySceneLayoutResizeUIManager& manager,
    const std::shared_ptr<KSAppContainerViewController>& appController, KSAppViewDisplayMode displayMode) {
    KSLogAppResize().debug("Resize UI Manager %@ will change display mode of app controller %@ to %@",
                           manager.description(),
                           appController ? appController->description() : std::string("(null)"),
                           KSAppViewDisplayModeDescription(displayMode));
}
