#pragma once

#include "animations/KSZoomView.h"

#include "graphics/InterfaceOrientation.h"

#include <memory>

class TKImage;
class VGApplicationSnapshot;

// The picture of one application sized to its containing bounds: the
// snapshot's image laid where the application's content lies, on black when
// there is nothing else behind it. A snapshot taken under a single-height
// status bar but shown under a double-height one is cut across the middle
// and its upper half moved down, as the application itself would lay out.
class KSFullscreenZoomView final : public KSZoomView {
public:
    struct Configuration {
        Rect containingBounds;
        // Where the application's content lies in the containing bounds.
        Rect contentFrame;
        // Empty when no status bar is shown.
        Rect statusBarFrame;
        std::shared_ptr<VGApplicationSnapshot> snapshot;
        TKInterfaceOrientation snapshotOrientation = TKInterfaceOrientation::Portrait;
        // Shown under a double-height status bar.
        bool doubleHeightStatusBar = false;
        // The application asks never to be split ("KSDefaultPNGPreventSplitKey").
        bool preventSplit = false;
        // A zoomed-in compatibility application: its pixels magnify without smoothing.
        bool needsZoomFilter = false;
        // Shown inside the compatibility frame: always on black.
        bool forJail = false;
    };

    // No snapshot, or no image in it for the orientation, gives a black picture.
    static std::shared_ptr<KSFullscreenZoomView> withConfiguration(const Configuration& configuration);

    KSFullscreenZoomView(ConstructionToken, const Rect& frame);

    // How far the upper half of the image moves down; 0 when it is not split.
    double splitOffset() const { return _splitOffset; }

private:
    static double _splitOffsetFor(const Configuration& configuration);
    void _addSplitImage(const std::shared_ptr<TKImage>& image, const Configuration& configuration);
    void _addBlackBackground();

    double _splitOffset = 0;
};
