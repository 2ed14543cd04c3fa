/*
 * Builds the picture of an application that a zoom animation shows, and lays a status bar over it
 * where one belongs. The first two entry points only fill in what the third needs: a missing image
 * name, then the main screen, its size and the default snapshot. The third settles orientation and
 * bar settings first, because the bar's frame, the zoom view's configuration and the drawn bar all
 * derive from them. Frames stay in the snapshot's coordinates until the bar is added, where it is
 * laid out upright and then turned into place.
 */
#include "animations/KSUIControllerAnimations.h"

#include "animations/KSFullscreenZoomView.h"
#include "applications/KSApplication.h"
#include "base/KSShellServices.h"
#include "scenes/KSAppViewStatusBarDescriptor.h"
#include "vistage/VGApplicationSnapshot.h"
#include "vistage/VGMutableStatusBarSettings.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSStatusBarWorkspaceProvider.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWFloat.h"
#include "graphics/TKColor.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarStyleRequest.h"

#include <numbers>

namespace {

constexpr const char* kPreventSplitKey = "KSDefaultPNGPreventSplitKey";
// The styles of a bar that carries breadcrumb titles.
constexpr std::int64_t kBreadcrumbStyle = 2000;
constexpr std::int64_t kBreadcrumbLightStyle = 2001;

// Maps 0 to 2000 and both 1 and 2 to 2001; another style, say 3, comes back unchanged. The
// breadcrumb styles themselves fall in the default case too, so mapping a style twice gives the
// same result as once.
std::int64_t breadcrumbStyleForStyle(std::int64_t style) {
    switch (style) {
    case 0: return kBreadcrumbStyle;
    case 1:
    case 2: return kBreadcrumbLightStyle;
    default: return style;
    }
}

} // namespace

std::shared_ptr<KSZoomView>
KSUIControllerAnimations::zoomViewForApplicationSceneIDInterfaceOrientationStatusBarDescriptorDecodeImage(
    const std::shared_ptr<KSApplication>& application, const std::string& sceneID, TKInterfaceOrientation orientation,
    const std::shared_ptr<const KSAppViewStatusBarDescriptor>& descriptor, bool decodeImage) {
    return zoomViewForApplicationSceneIDInterfaceOrientationStatusBarDescriptorImageNameDecodeImage(
        application, sceneID, orientation, descriptor, std::nullopt, decodeImage);
}

std::shared_ptr<KSZoomView>
KSUIControllerAnimations::zoomViewForApplicationSceneIDInterfaceOrientationStatusBarDescriptorImageNameDecodeImage(
    const std::shared_ptr<KSApplication>& application, const std::string& sceneID, TKInterfaceOrientation orientation,
    const std::shared_ptr<const KSAppViewStatusBarDescriptor>& descriptor, const std::optional<std::string>& imageName,
    bool decodeImage) {
    KS_PARAMETER_ASSERT(application != nullptr);
    const auto screen = TKScreen::mainScreen();
    // The platform's applications have no compatibility mode: they launch at the screen's size.
    const Size size = screen->bounds().size;
    // Size and scale come from the same screen object that is passed on below, so the picture
    // asked for, its expected reference size and the main-screen test agree.
    const auto snapshot = application->snapshots().defaultSnapshotWithImageNameSceneIDSizeScaleInterfaceOrientation(
        imageName, sceneID, size, screen->scale(), static_cast<std::int64_t>(orientation));
    return zoomViewForApplicationScreenInterfaceOrientationSnapshotSnapshotSizeStatusBarDescriptorDecodeImage(
        application, screen, orientation, snapshot, size, descriptor, decodeImage);
}

std::shared_ptr<KSZoomView>
KSUIControllerAnimations::zoomViewForApplicationScreenInterfaceOrientationSnapshotSnapshotSizeStatusBarDescriptorDecodeImage(
    const std::shared_ptr<KSApplication>& application, const std::shared_ptr<TKScreen>& screen,
    TKInterfaceOrientation requestedOrientation, const std::shared_ptr<VGApplicationSnapshot>& snapshot,
    const Size& snapshotSize, const std::shared_ptr<const KSAppViewStatusBarDescriptor>& descriptor,
    bool /*decodeImage: the home screen here never rotates with the toolkit, so images are never decoded ahead*/) {
    KS_PARAMETER_ASSERT(application != nullptr);
    // The view's bounds and the bar's slice are measured from snapshotSize, so a picture with
    // another reference size would not line up with them. A null snapshot passes, since the black
    // view needs only the size.
    KS_ASSERT(!snapshot || snapshot->referenceSize() == snapshotSize,
              "Invalid parameter not satisfying: !snapshot || SizeEqualToSize([snapshot referenceSize], snapshotSize)");
    // Compared by object identity. On another screen the bar frame stays empty, which also rules
    // out the black backing and the drawn bar further down.
    const bool isMain = screen == TKScreen::mainScreen();
    const Rect containingBounds{{0, 0}, snapshotSize};
    // Has to come before the orientation and settings steps, which dereference the snapshot
    // without a check.
    if (!snapshot) {
        return KSZoomView::blackZoomViewWithFrame(containingBounds);
    }

    // A snapshot taken in the other orientation class shows as it was taken.
    const auto snapshotOrientation = static_cast<TKInterfaceOrientation>(snapshot->interfaceOrientation());
    // Only a mismatch between portrait and landscape overrides the request. Asked for
    // LandscapeLeft with a Portrait snapshot, the result is Portrait; asked for PortraitUpsideDown
    // with the same snapshot, the request stands.
    const TKInterfaceOrientation orientation =
        TKInterfaceOrientationIsPortrait(requestedOrientation) != TKInterfaceOrientationIsPortrait(snapshotOrientation)
            ? snapshotOrientation
            : requestedOrientation;

    const auto settings = _effectiveStatusBarSettingsForSnapshotApplication(snapshot, application);
    auto styleRequest = application->statusBar().statusBarEffectiveStyleRequestWithStyle(settings->style());
    const bool hidden = settings->isHidden();
    // Computed from the style in the settings, before the legacy branch below may replace the
    // request. A hidden bar gets height 0, so its slice is empty and hasBar turns out false.
    const Rect statusBarFrame =
        isMain ? statusBarFrameForSnapshotFrameOrientationStatusBarStyleRequestHidden(containingBounds, orientation,
                                                                                      styleRequest, hidden)
               : Rect();
    const Value preventSplit = KSApplication::defaultValueForKeyBundleIdentifierURLSchemeOfType(
        kPreventSplitKey, application->bundleIdentifier(), application->urlScheme(), Value::Type::Boolean);

    KSFullscreenZoomView::Configuration configuration;
    configuration.containingBounds = containingBounds;
    configuration.contentFrame = snapshot->contentFrame();
    configuration.statusBarFrame = statusBarFrame;
    configuration.snapshot = snapshot;
    configuration.snapshotOrientation = orientation;
    configuration.doubleHeightStatusBar = isMain && styleRequest->isDoubleHeight();
    // A value that is not a Boolean counts as false; the type is tested before the value is read.
    configuration.preventSplit = preventSplit.isBoolean() && preventSplit.boolValue();
    const auto zoomView = KSFullscreenZoomView::withConfiguration(configuration);

    const bool hasBar = !statusBarFrame.isEmpty();
    // A legacy bar drops the settings' style for style 1 and gets a black ground, added before the
    // bar so that the bar lies over it. The replaced request also decides the group opacity, while
    // the frame and the double-height flag keep what the earlier request gave them.
    if (application->info()->isStatusBarLegacy()) {
        styleRequest = application->statusBar().statusBarEffectiveStyleRequestWithStyle(1);
        if (hasBar) {
            auto black = std::make_shared<TKView>(statusBarFrame);
            black->setBackgroundColor(TKColor::blackColor());
            zoomView->addSubview(black);
            zoomView->bringSubviewToFront(black);
        }
    }
    bool groupOpacity = false;
    // A picture taken with the application's status bar holds it already, at
    // the picture's scale: a second one drawn over it would not match it.
    const bool pictureHoldsBar = snapshot->holdsStatusBar();
    if ((!descriptor || !descriptor->isForcedHidden()) && hasBar && isMain && !pictureHoldsBar) {
        // An opaque bar turns group opacity on; a translucent one does so only when its request is
        // legacy. With no bar drawn the flag stays false.
        groupOpacity = styleRequest->isTranslucent() ? styleRequest->isLegacy() : true;
        addStatusBarToViewWithSizeDestinationFrameInterfaceOrientationScaleFactorStyleRequestStatusBarDescriptorHidden(
            zoomView, statusBarFrame.size, statusBarFrame, orientation, 1, styleRequest, descriptor, hidden);
    }
    zoomView->layer()->setAllowsGroupOpacity(groupOpacity);
    return zoomView;
}

Rect KSUIControllerAnimations::statusBarFrameForSnapshotFrameOrientationStatusBarStyleRequestHidden(
    const Rect& snapshotFrame, TKInterfaceOrientation orientation,
    const std::shared_ptr<const TKStatusBarStyleRequest>& styleRequest, bool hidden) {
    return statusBarFrameForSnapshotFrameRemainderFrameOrientationStatusBarStyleRequestHidden(
        snapshotFrame, nullptr, orientation, styleRequest, hidden);
}

Rect KSUIControllerAnimations::statusBarFrameForSnapshotFrameRemainderFrameOrientationStatusBarStyleRequestHidden(
    const Rect& snapshotFrame, Rect* remainderFrame, TKInterfaceOrientation orientation,
    const std::shared_ptr<const TKStatusBarStyleRequest>& styleRequest, bool hidden) {
    // A null request counts as style 0. When hidden, no height is looked up and the slice has no
    // thickness, which leaves the whole frame as remainder.
    const double height =
        hidden ? 0 : TKStatusBar::heightForStyleOrientation(styleRequest ? styleRequest->style() : 0, orientation);
    RectEdge edge;
    // The edge is where the top of the upright bar ends up, so it must agree with the turns in
    // _transformForStatusBarWithOrientationScaleFactor. LandscapeRight and unlisted values take
    // MaxX here, whereas the transform leaves unlisted values unturned.
    switch (orientation) {
    case TKInterfaceOrientation::Portrait: edge = RectEdge::MinY; break;
    case TKInterfaceOrientation::PortraitUpsideDown: edge = RectEdge::MaxY; break;
    case TKInterfaceOrientation::LandscapeLeft: edge = RectEdge::MinX; break;
    default: edge = RectEdge::MaxX; break;
    }
    // With a height of 20 and a 320 by 568 frame at the origin, LandscapeLeft gives the slice (0,
    // 0, 20, 568) and the remainder (20, 0, 300, 568).
    const RectDivision division = snapshotFrame.divide(height, edge);
    if (remainderFrame) {
        *remainderFrame = division.remainder;
    }
    return division.slice;
}

void KSUIControllerAnimations::
    addStatusBarToViewWithSizeDestinationFrameInterfaceOrientationScaleFactorStyleRequestStatusBarDescriptorHidden(
        const std::shared_ptr<TKView>& view, const Size& size, const Rect& destinationFrame,
        TKInterfaceOrientation orientation, double scaleFactor,
        std::shared_ptr<const TKStatusBarStyleRequest> styleRequest,
        const std::shared_ptr<const KSAppViewStatusBarDescriptor>& descriptor, bool hidden) {
    KS_PARAMETER_ASSERT(view != nullptr);
    KS_PARAMETER_ASSERT(styleRequest != nullptr);
    // The size comes in the snapshot's coordinates; the bar is laid out upright.
    const bool landscape = TKInterfaceOrientationIsLandscape(orientation);
    // In landscape the slice runs along a side edge, so its height is the bar's length: a 20 by
    // 568 slice becomes an upright bar 568 wide and 20 high.
    const double barWidth = landscape ? size.height : size.width;
    const double barHeight = hidden ? 0 : (landscape ? size.width : size.height);
    const std::string title = descriptor ? descriptor->breadcrumbTitle() : std::string();
    const std::string secondaryTitle = descriptor ? descriptor->breadcrumbSecondaryTitle() : std::string();
    // Either title alone is enough to switch to a breadcrumb style. The request is const, so a new
    // one is built with the style mapped and the other properties carried over; only this by-value
    // parameter is repointed, and the caller's request stays as it was.
    if (!title.empty() || !secondaryTitle.empty()) {
        styleRequest = std::make_shared<const TKStatusBarStyleRequest>(
            breadcrumbStyleForStyle(styleRequest->style()), styleRequest->isLegacy(), styleRequest->legibilityStyle(),
            styleRequest->foregroundColor());
    }

    const Rect barBounds = Rect::make(0, 0, barWidth, barHeight);
    auto container = std::make_shared<TKView>(barBounds);
    container->addSubview(KSShellServices::current().workspace().mainWorkspace()->providers().statusBar->makeSnapshotStatusBar(
        barBounds, orientation, title, secondaryTitle, std::move(styleRequest)));
    container->setTransform(_transformForStatusBarWithOrientationScaleFactor(orientation, scaleFactor));
    // Placed by centre and bounds, because a view's frame is no longer usable for layout once a
    // rotation is set. For the slice (0, 0, 20, 568) the centre is (10, 284), and the 568 by 20
    // bar, turned a quarter about it, covers the slice at scale 1.
    container->setCenter(Point{destinationFrame.midX(), destinationFrame.midY()});
    container->setBounds(barBounds);
    view->addSubview(container);
}

AffineTransform KSUIControllerAnimations::_transformForStatusBarWithOrientationScaleFactor(TKInterfaceOrientation orientation,
                                                                                double scaleFactor) {
    // Quarter and half turns are exact, so the transform is integral as it stands.
    AffineTransform transform;
    // With y pointing down, minus a quarter turn carries the bar's top to the left, matching the
    // MinX edge; LandscapeRight carries it to MaxX and the half turn to MaxY. Portrait keeps the
    // initial transform.
    switch (orientation) {
    case TKInterfaceOrientation::LandscapeLeft: transform = AffineTransform::makeRotation(-std::numbers::pi / 2); break;
    case TKInterfaceOrientation::LandscapeRight: transform = AffineTransform::makeRotation(std::numbers::pi / 2); break;
    case TKInterfaceOrientation::PortraitUpsideDown: transform = AffineTransform::makeRotation(std::numbers::pi); break;
    default: break;
    }
    if (!SWFloatEqualToFloat(scaleFactor, 1)) {
        transform = AffineTransform::makeScale(scaleFactor, scaleFactor).concat(transform);
    }
    return transform;
}

std::shared_ptr<const VGMutableStatusBarSettings>
KSUIControllerAnimations::_effectiveStatusBarSettingsForSnapshotApplication(const std::shared_ptr<VGApplicationSnapshot>& snapshot,
                                                                  const std::shared_ptr<KSApplication>& application) {
    // Settings present on a snapshot of another content type are passed over. The result is a
    // pointer to const, so callers cannot alter the snapshot's settings through it.
    if (snapshot->statusBarSettings() && snapshot->contentType() == 0) {
        return snapshot->statusBarSettings();
    }
    auto settings = std::make_shared<VGMutableStatusBarSettings>();
    // Looked up for the orientation the snapshot was taken in, not for the one requested of the
    // zoom view.
    settings->setHidden(application->statusBar().defaultStatusBarHiddenForOrientation(snapshot->interfaceOrientation()));
    settings->setStyle(application->statusBar().defaultStatusBarStyle());
    return settings;
}
