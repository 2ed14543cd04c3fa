#pragma once

#include <memory>

class HGPictureInPictureController;
class HGPictureInPictureViewController;

// The host of floating videos: told when the library makes the view
// controller of one and before it lets it go.
class HGPictureInPictureControllerDelegate {
public:
    virtual ~HGPictureInPictureControllerDelegate() = default;

    virtual void pictureInPictureControllerDidCreatePictureInPictureViewController(
        HGPictureInPictureController& controller,
        const std::shared_ptr<HGPictureInPictureViewController>& viewController) = 0;
    virtual void pictureInPictureControllerWillDestroyPictureInPictureViewController(
        HGPictureInPictureController& controller,
        const std::shared_ptr<HGPictureInPictureViewController>& viewController) = 0;
};
