#include "search/KSMultiplexedHostView.h"

#include "foundation/InternalInconsistencyException.h"

KSMultiplexedHostView::KSMultiplexedHostView(std::string contextHostRequester)
    : _contextHostRequester(std::move(contextHostRequester)) {
    KS_PARAMETER_ASSERT(!_contextHostRequester.empty());
}

void KSMultiplexedHostView::setHostView(std::shared_ptr<TKView> view) {
    if (view) {
        view->setClipsToBounds(!_clippingDisabled);
    }
    _replaceHeldView(_hostView, std::move(view));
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
    held = std::move(view);
    if (held) {
        addSubview(held);
    }
}
