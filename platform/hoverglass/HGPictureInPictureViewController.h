#pragma once

#include "graphics/AffineTransform.h"
#include "graphics/Geometry.h"
#include "toolkit/TKViewController.h"

#include <functional>
#include <memory>

class HGPictureInPictureApplication;
class HGPictureInPictureContentContainer;

// The view controller of one floating video, made by the library for an
// application and handed to the host, which puts its view in a content
// container. The hosted application's window follows the sizes the host
// hands over; during a resize the host may scale the hosted layer instead.
// Main thread only.
class HGPictureInPictureViewController final : public TKViewController {
public:
    explicit HGPictureInPictureViewController(
        std::shared_ptr<const HGPictureInPictureApplication> application);

    const std::shared_ptr<const HGPictureInPictureApplication>& application() const { return _application; }

    // The size of the video; only its aspect matters. A change tells the container.
    const Size& preferredContentSize() const { return _preferredContentSize; }
    void setPreferredContentSize(const Size& size);

    // Held weakly.
    std::shared_ptr<HGPictureInPictureContentContainer> contentContainer() const {
        return _contentContainer.lock();
    }
    void setContentContainer(const std::shared_ptr<HGPictureInPictureContentContainer>& container) {
        _contentContainer = container;
    }

    // Whether the content is tucked away at a side edge (the video then pauses its controls).
    bool stashState() const { return _stashed; }
    void setStashStateAnimated(bool stashed, bool animated);

    // The size of the hosted application's window.
    const Size& hostedWindowSize() const { return _hostedWindowSize; }
    void updateHostedWindowSize(const Size& size) { _hostedWindowSize = size; }
    // A resize is under way: the window keeps its size and the layer is transformed.
    void hostedWindowSizeChangeBegan() { _hostedWindowSizeChanging = true; }
    void hostedWindowSizeChangeEnded() { _hostedWindowSizeChanging = false; }
    bool isHostedWindowSizeChanging() const { return _hostedWindowSizeChanging; }
    const AffineTransform& layerHostTransform() const { return _layerHostTransform; }
    void updateLayerHostTransform(const AffineTransform& transform) { _layerHostTransform = transform; }

    // The library's animations of floating content: type 0 a short ease, type
    // 1 a spring that starts at `initialSpringVelocity` (in distances per second).
    static constexpr double kAnimationDuration = 0.3;
    static constexpr double kSpringAnimationDuration = 0.5;
    static void animateViewWithAnimationTypeInitialSpringVelocityAnimationsCompletion(
        long type, double initialSpringVelocity, const std::function<void()>& animations,
        std::function<void(bool finished)> completion);

protected:
    // The simulated video draws no frames: its view is the black of a video
    // between frames, so the floating window shows where it stands.
    void loadView() override;

private:
    std::shared_ptr<const HGPictureInPictureApplication> _application;
    Size _preferredContentSize;
    std::weak_ptr<HGPictureInPictureContentContainer> _contentContainer;
    bool _stashed = false;
    Size _hostedWindowSize;
    bool _hostedWindowSizeChanging = false;
    AffineTransform _layerHostTransform = AffineTransform::identity();
};
