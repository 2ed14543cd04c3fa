#pragma once

#include "graphics/AffineTransform.h"
#include "graphics/Geometry.h"
#include "graphics/InterfaceOrientation.h"

#include <memory>
#include <optional>
#include <string>

class KSAppViewStatusBarDescriptor;
class KSApplication;
class KSZoomView;
class TKScreen;
class TKStatusBarStyleRequest;
class TKView;
class VGApplicationSnapshot;
class VGMutableStatusBarSettings;

// Pictures of applications for the animations (zoom views), with the status
// bar each would show drawn over them. Main thread only.
class KSUIControllerAnimations {
public:
    KSUIControllerAnimations() = delete;

    static std::shared_ptr<KSZoomView> zoomViewForApplicationSceneIDInterfaceOrientationStatusBarDescriptorDecodeImage(
        const std::shared_ptr<KSApplication>& application, const std::string& sceneID,
        TKInterfaceOrientation orientation, const std::shared_ptr<const KSAppViewStatusBarDescriptor>& descriptor,
        bool decodeImage);
    // From the application's default snapshot on the main screen.
    static std::shared_ptr<KSZoomView>
    zoomViewForApplicationSceneIDInterfaceOrientationStatusBarDescriptorImageNameDecodeImage(
        const std::shared_ptr<KSApplication>& application, const std::string& sceneID,
        TKInterfaceOrientation orientation, const std::shared_ptr<const KSAppViewStatusBarDescriptor>& descriptor,
        const std::optional<std::string>& imageName, bool decodeImage);
    // The builder of every zoom view. A snapshot (none gives a black picture)
    // must have `snapshotSize` as its reference size.
    static std::shared_ptr<KSZoomView>
    zoomViewForApplicationScreenInterfaceOrientationSnapshotSnapshotSizeStatusBarDescriptorDecodeImage(
        const std::shared_ptr<KSApplication>& application, const std::shared_ptr<TKScreen>& screen,
        TKInterfaceOrientation orientation, const std::shared_ptr<VGApplicationSnapshot>& snapshot,
        const Size& snapshotSize, const std::shared_ptr<const KSAppViewStatusBarDescriptor>& descriptor,
        bool decodeImage);
    // The slice of `snapshotFrame` the status bar takes on the edge the
    // orientation puts it on; `remainderFrame` (may be null) gets the rest.
    static Rect statusBarFrameForSnapshotFrameOrientationStatusBarStyleRequestHidden(
        const Rect& snapshotFrame, TKInterfaceOrientation orientation,
        const std::shared_ptr<const TKStatusBarStyleRequest>& styleRequest, bool hidden);
    static Rect statusBarFrameForSnapshotFrameRemainderFrameOrientationStatusBarStyleRequestHidden(
        const Rect& snapshotFrame, Rect* remainderFrame, TKInterfaceOrientation orientation,
        const std::shared_ptr<const TKStatusBarStyleRequest>& styleRequest, bool hidden);
    // A fake status bar of `size` (in the snapshot's coordinates) centred on `destinationFrame`.
    static void addStatusBarToViewWithSizeDestinationFrameInterfaceOrientationScaleFactorStyleRequestStatusBarDescriptorHidden(
        const std::shared_ptr<TKView>& view, const Size& size, const Rect& destinationFrame,
        TKInterfaceOrientation orientation, double scaleFactor,
        std::shared_ptr<const TKStatusBarStyleRequest> styleRequest,
        const std::shared_ptr<const KSAppViewStatusBarDescriptor>& descriptor, bool hidden);

private:
    friend class KSUIControllerAnimationsTestApi;

    static AffineTransform _transformForStatusBarWithOrientationScaleFactor(TKInterfaceOrientation orientation,
                                                                            double scaleFactor);
    // The snapshot's own settings for a real snapshot of the content; the
    // application's defaults otherwise.
    static std::shared_ptr<const VGMutableStatusBarSettings>
    _effectiveStatusBarSettingsForSnapshotApplication(const std::shared_ptr<VGApplicationSnapshot>& snapshot,
                                                      const std::shared_ptr<KSApplication>& application);
};
