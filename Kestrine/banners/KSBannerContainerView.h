#pragma once

#include "toolkit/TKView.h"

#include <memory>

class KSBannerContextView;

// The root view of a banner's container: a background view at the back (the
// dimming behind a banner pulled down or opened modally), the banner above
// it, and an inlay area below the banner for remote inlay content. The
// background and the inlay area start at the banner's lower edge and follow
// it. Only touches on the banner are caught while the banner is not modal,
// so the rest of the screen stays usable. The banner, background and inlay
// views are owned by the container's controller; main thread only.
class KSBannerContainerView final : public TKView {
public:
    explicit KSBannerContainerView(const Rect& frame = Rect());

    std::shared_ptr<KSBannerContextView> bannerView() const { return _bannerView.lock(); }
    // Directly above the background view.
    void setBannerView(const std::shared_ptr<KSBannerContextView>& view);
    std::shared_ptr<TKView> backgroundView() const { return _backgroundView.lock(); }
    // At the back.
    void setBackgroundView(const std::shared_ptr<TKView>& view);
    std::shared_ptr<TKView> inlayView() const { return _inlayView.lock(); }
    // Inside the inlay container, which lives in the background view.
    void setInlayView(const std::shared_ptr<TKView>& view);
    const std::shared_ptr<TKView>& inlayContainerView() const { return _inlayContainerView; }
    void setInlayContainerView(std::shared_ptr<TKView> view) { _inlayContainerView = std::move(view); }
    // The height for banner and inlay: the screen's less the keyboard's.
    double maximumHeight() const { return _maximumHeight; }
    void setMaximumHeight(double height);
    bool isHighlighted() const { return _highlighted; }
    // Passed on to the banner.
    void setHighlighted(bool highlighted);
    bool isModal() const { return _modal; }
    // While modal the whole view catches touches.
    void setModal(bool modal) { _modal = modal; }

    bool pointInsideWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) override;
    void layoutSubviews() override;

private:
    bool _modal = false;
    bool _highlighted = false;
    std::weak_ptr<KSBannerContextView> _bannerView;
    std::weak_ptr<TKView> _backgroundView;
    std::weak_ptr<TKView> _inlayView;
    double _maximumHeight = 0;
    std::shared_ptr<TKView> _inlayContainerView;
};
