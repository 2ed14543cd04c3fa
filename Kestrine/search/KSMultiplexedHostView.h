#pragma once

#include "search/KSMultiplexedHostViewScreenRectObserver.h"

#include "kestrinefoundation/KSFTouchPassThroughView.h"

#include <cstdint>
#include <memory>
#include <string>

// The placeholder a requester puts where isolated content should show: it
// holds the host manager's live view while its requester hosts the content,
// and a still snapshot while the requester is visible but another one hosts
// it. Touches pass through it to the views it holds. While its requester is
// the active one it also hosts the tank window's render context on top of
// them (a layer host), which is how touches on it reach the tank. Its frame
// observer hears its place on the screen whenever its frame or the views it
// holds change. Main thread only.
class KSMultiplexedHostView final : public KSFTouchPassThroughView {
public:
    // The requester must be given.
    explicit KSMultiplexedHostView(std::string contextHostRequester);

    const std::string& contextHostRequester() const { return _contextHostRequester; }

    // Each replaces the view it held (which leaves its superview) and shows
    // the new one on top; giving the current view changes nothing.
    const std::shared_ptr<TKView>& hostView() const { return _hostView; }
    void setHostView(std::shared_ptr<TKView> view);
    const std::shared_ptr<TKView>& snapshotView() const { return _snapshotView; }
    void setSnapshotView(std::shared_ptr<TKView> view);
    std::shared_ptr<KSMultiplexedHostViewScreenRectObserver> frameObserver() const { return _frameObserver.lock(); }
    void setFrameObserver(std::weak_ptr<KSMultiplexedHostViewScreenRectObserver> observer) {
        _frameObserver = std::move(observer);
    }
    void setFrame(const Rect& frame) override;

    // The render context hosted on top; 0, the default, hosts none. Letting
    // go of the live view hosts none either.
    std::uint32_t hostedContextId() const;
    void setHostedContextId(std::uint32_t contextId);

    // Whether the live view draws unclipped; passed to it while it is held.
    bool clippingDisabled() const { return _clippingDisabled; }
    void setClippingDisabled(bool disabled);

private:
    void _replaceHeldView(std::shared_ptr<TKView>& held, std::shared_ptr<TKView> view);
    // Tells the frame observer the bounds in screen coordinates; nothing outside a window.
    void _reportScreenRect();

    std::string _contextHostRequester;
    std::shared_ptr<TKView> _hostView;
    std::shared_ptr<TKView> _snapshotView;
    std::shared_ptr<TKView> _contextHostView;
    bool _clippingDisabled = false;
    std::weak_ptr<KSMultiplexedHostViewScreenRectObserver> _frameObserver;
};
