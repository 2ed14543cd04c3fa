/*
 * Helpers for the search transitions: finding the container's child that holds a view, taking a
 * still picture of a view, converting rects between a view and the screen, and the common opening
 * of a transition. They keep no state between calls. The opening either completes the transition
 * itself or leaves the animation to its caller.
 */
#include "search/KSSearchEtceteraTransitionUtilities.h"

#include "search/KSSearchEtceteraLayoutView.h"
#include "workspace/KSViewControllerTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"

#include "graphics/TKImage.h"
#include "graphics/TKPixelSurface.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

#include <algorithm>
#include <cmath>

// For container > A > B > view the result is A. The view itself is never returned, so a direct
// child of the container gives null, as does a view outside it.
std::shared_ptr<TKView> KSSearchEtceteraAncestorThatIsASubviewOfView(const std::shared_ptr<TKView>& view,
                                                                     const std::shared_ptr<TKView>& container) {
    if (!view || view == container) {
        return nullptr;
    }
    for (auto ancestor = view->superview(); ancestor; ancestor = ancestor->superview()) {
        if (ancestor->superview() == container) {
            return ancestor;
        }
    }
    return nullptr;
}

// The caller always gets a view of the same bounds; it stays blank when the source is in no window
// or can't be rendered.
std::shared_ptr<TKView> KSSearchEtceteraSnapshotViewOfView(const std::shared_ptr<TKView>& view) {
    const auto screen = TKScreen::mainScreen();
    const double scale = screen ? screen->scale() : 1;
    auto snapshotView = std::make_shared<TKView>(view->bounds());
    if (view->window()) {
        if (const auto surface = TKRenderer::surfaceWithLayerScale(view->layer(), scale)) {
            const auto layer = snapshotView->layer();
            // Not marked opaque, so transparent parts of the source stay transparent.
            layer->setContents(TKImage::imageWithPixelSurfaceScaleOpaque(*surface, scale, false));
            layer->setContentsGravity(TKLayerContentsGravityResize);
            layer->setContentsScale(scale);
        }
    }
    return snapshotView;
}

namespace {

// Takes the corners in either order, since a conversion may swap them: (10, 50) and (30, 20) give
// origin (10, 20) and size 20 by 30.
Rect boxOfCorners(const Point& one, const Point& other) {
    return {{std::min(one.x, other.x), std::min(one.y, other.y)},
            {std::abs(other.x - one.x), std::abs(other.y - one.y)}};
}

} // namespace

// Goes through window coordinates; a view in no window gets its rect back unchanged.
Rect KSSearchEtceteraScreenRectOfRectInView(const Rect& rect, const TKView& view) {
    const auto window = view.window();
    if (!window) {
        return rect;
    }
    const Rect inWindow = view.convertRectToView(rect, nullptr);
    return boxOfCorners(window->convertPointToScreen(inWindow.origin),
                        window->convertPointToScreen({inWindow.maxX(), inWindow.maxY()}));
}

// The same steps in reverse: screen to window, then window to view.
Rect KSSearchEtceteraRectInViewOfScreenRect(const Rect& rect, const TKView& view) {
    const auto window = view.window();
    if (!window) {
        return rect;
    }
    const Rect inWindow = boxOfCorners(window->convertPointFromScreen(rect.origin),
                                       window->convertPointFromScreen({rect.maxX(), rect.maxY()}));
    return view.convertRectFromView(inWindow, nullptr);
}

// True means the caller must animate, set the mode and complete the transition. False means it is
// already completed. Both out parameters are filled in before either return.
bool KSSearchEtceteraBeginTransition(const std::shared_ptr<TKViewControllerContextTransitioning>& context,
                                     KSSearchEtceteraViewControllerModes destinationMode,
                                     std::shared_ptr<KSViewControllerTransitionContext>& shellContext,
                                     std::shared_ptr<KSSearchEtceteraLayoutView>& layoutView) {
    shellContext = std::dynamic_pointer_cast<KSViewControllerTransitionContext>(context);
    KS_PARAMETER_ASSERT(shellContext != nullptr);
    layoutView = std::dynamic_pointer_cast<KSSearchEtceteraLayoutView>(shellContext->containerView());
    KS_PARAMETER_ASSERT(layoutView);
    if (layoutView->currentMode() == destinationMode) {
        shellContext->completeTransition(true);
        return false;
    }
    if (!shellContext->isAnimated()) {
        // The mode is set before completion, so whatever completion triggers finds the destination
        // mode in place.
        layoutView->setCurrentMode(destinationMode);
        shellContext->completeTransition(true);
        return false;
    }
    return true;
}
