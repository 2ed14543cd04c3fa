/*
 * Works out a car window's frame from the screen bounds, the kind of window and the driver's side.
 * A full-screen window takes the bounds untouched; the other kinds lose the status bar's width,
 * and only content windows are also moved by the insets.
 */
#include "car/KSCarWindowLayoutStrategy.h"

#include "car/KSCorvidSessionConfiguring.h"
#include "base/KSWindow.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKScreen.h"

std::shared_ptr<KSCarWindowLayoutStrategy> KSCarWindowLayoutStrategy::strategyWithConfigurationLayout(
    std::shared_ptr<KSCorvidSessionConfiguring> configuration, KSCarWindowLayout layout) {
    return std::make_shared<KSCarWindowLayoutStrategy>(std::move(configuration), layout);
}

KSCarWindowLayoutStrategy::KSCarWindowLayoutStrategy(
    std::shared_ptr<KSCorvidSessionConfiguring> configuration, KSCarWindowLayout layout)
    : _configuration(std::move(configuration)), _layout(layout) {
    KS_ASSERT(_configuration, "Invalid parameter not satisfying: configuration");
}

EdgeInsets KSCarWindowLayoutStrategy::statusBarEdgeInsetsForConfiguration(
    const KSCorvidSessionConfiguring* configuration) {
    KS_PARAMETER_ASSERT(configuration);
    EdgeInsets insets;
    // Any justification other than right-hand drive puts the bar on the left.
    if (configuration->layoutJustification() == KSCorvidLayoutJustification::RightHandDrive) {
        insets.right = kStatusBarWidth;
    } else {
        insets.left = kStatusBarWidth;
    }
    return insets;
}

Rect KSCarWindowLayoutStrategy::frameForScreenBounds(const Rect& bounds) const {
    if (_layout == KSCarWindowLayout::FullScreen) {
        return bounds;
    }
    const EdgeInsets insets = statusBarEdgeInsetsForConfiguration(_configuration.get());
    const Size size{bounds.size.width - (insets.left + insets.right),
                    bounds.size.height - (insets.top + insets.bottom)};
    // With bounds of 800 by 480 at the origin and left-hand drive, the size is 756 by 480;
    // now-playing and alert windows get x 0, a content window x 44. With right-hand drive the left
    // inset is 0, so all three get x 0.
    if (_isLayoutBoundsOnly()) {
        return {{0, 0}, size};
    }
    return {{bounds.origin.x + insets.left, bounds.origin.y + insets.top}, size};
}

Rect KSCarWindowLayoutStrategy::frameForWindow(const KSWindow& window) const {
    const auto screen = window.screen();
    return frameForScreenBounds(screen ? screen->bounds() : Rect());
}

bool KSCarWindowLayoutStrategy::shouldClipForWindow(const KSWindow&) const {
    return _layout == KSCarWindowLayout::NowPlaying || _layout == KSCarWindowLayout::FullScreen;
}
