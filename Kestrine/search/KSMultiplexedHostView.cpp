/*
 * Stacks up to three subviews: a live view, a still snapshot and, in front of both, a layer host
 * for a render context. The first two are swapped through _replaceHeldView, which restores that
 * order and reports the place on the screen. Dropping the live view also drops the render context,
 * while the clipping flag outlives the views and is applied to the next live view.
 */
#include "search/KSMultiplexedHostView.h"

#include "search/KSSearchEtceteraTransitionUtilities.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/InterfaceOrientation.h"
#include "toolkit/TKLayerHost.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKWindow.h"

namespace {

// Shows one render context in its place, filling its superview.
class ContextHostView final : public TKView {
public:
    ContextHostView() : TKView(Rect{}, std::make_shared<TKLayerHost>()) {
        setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    }
    TKLayerHost& layerHost() const { return static_cast<TKLayerHost&>(*layer()); }
};

} // namespace

KSMultiplexedHostView::KSMultiplexedHostView(std::string contextHostRequester)
    : _contextHostRequester(std::move(contextHostRequester)) {
    KS_PARAMETER_ASSERT(!_contextHostRequester.empty());
}

void KSMultiplexedHostView::setHostView(std::shared_ptr<TKView> view) {
    if (view) {
        view->setClipsToBounds(!_clippingDisabled);
    } else {
        // Done before the swap, so _replaceHeldView finds no attached context view to bring
        // forward.
        setHostedContextId(0);
    }
    _replaceHeldView(_hostView, std::move(view));
}

std::uint32_t KSMultiplexedHostView::hostedContextId() const {
    // The context view is kept, with its last id, after it leaves its superview, so a detached one
    // has to read as 0 here.
    return _contextHostView && _contextHostView->superview()
               ? static_cast<const ContextHostView&>(*_contextHostView).layerHost().contextId()
               : 0;
}

void KSMultiplexedHostView::setHostedContextId(std::uint32_t contextId) {
    if (contextId == 0) {
        if (_contextHostView) {
            _contextHostView->removeFromSuperview();
        }
        return;
    }
    if (!_contextHostView) {
        _contextHostView = std::make_shared<ContextHostView>();
    }
    static_cast<ContextHostView&>(*_contextHostView).layerHost().setContextId(contextId);
    _contextHostView->setFrame(bounds());
    addSubview(_contextHostView);
}

void KSMultiplexedHostView::setSnapshotView(std::shared_ptr<TKView> view) {
    _replaceHeldView(_snapshotView, std::move(view));
}

void KSMultiplexedHostView::setClippingDisabled(bool disabled) {
    _clippingDisabled = disabled;
    if (_hostView) {
        _hostView->setClipsToBounds(!disabled);
    }
}

void KSMultiplexedHostView::_replaceHeldView(std::shared_ptr<TKView>& held, std::shared_ptr<TKView> view) {
    if (view == held) {
        return;
    }
    if (held) {
        held->removeFromSuperview();
    }
    // The parameter is a reference to _hostView or _snapshotView, so this updates the member
    // itself. The old view has to leave its superview first, while its pointer is still at hand.
    held = std::move(view);
    if (held) {
        addSubview(held);
    }
    // The view just added would otherwise cover the context view, which has to stay in front to
    // receive touches.
    if (_contextHostView && _contextHostView->superview()) {
        bringSubviewToFront(_contextHostView);
    }
    _reportScreenRect();
}

void KSMultiplexedHostView::setFrame(const Rect& frame) {
    KSFTouchPassThroughView::setFrame(frame);
    _reportScreenRect();
}

void KSMultiplexedHostView::_reportScreenRect() {
    const auto observer = _frameObserver.lock();
    const auto window = this->window();
    if (!observer || !window) {
        return;
    }
    // Two steps: the bounds become a rectangle on the portrait screen, which is then turned to the
    // window's interface orientation using the screen's size.
    const Rect portrait = KSSearchEtceteraScreenRectOfRectInView(bounds(), *this);
    // In the space of the interface, as the tank's content is laid out.
    const std::shared_ptr<TKScreen> screen = window->screen() ? window->screen() : TKScreen::mainScreen();
    observer->hostViewScreenRectDidChange(
        *this, TKRectFromPortraitToInterfaceOrientation(portrait, screen->bounds().size,
                                                        window->interfaceOrientation()));
}
