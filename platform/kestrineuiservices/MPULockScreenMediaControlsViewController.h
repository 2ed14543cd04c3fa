#pragma once

#include "toolkit/TKViewController.h"

#include <memory>

class MPULockScreenMediaControlsViewController;
class TKImageView;

// Hears the user's hands on the media controls.
class MPULockScreenMediaControlsViewControllerDelegate {
public:
    virtual ~MPULockScreenMediaControlsViewControllerDelegate() = default;
    virtual void mediaControlsViewControllerDidReceiveInteractionEvent(MPULockScreenMediaControlsViewController& controller) = 0;
};

// The media-player library's lock-screen media controls: a plate with the
// transport controls, and the current artwork as a separate view that its
// host places where it likes. The media-player UI library's pieces live in
// the UI services library until the shell needs more of them. Main thread only.
class MPULockScreenMediaControlsViewController : public TKViewController {
public:
    MPULockScreenMediaControlsViewController();

    const std::shared_ptr<TKImageView>& artworkView() const { return _artworkView; }
    void setDelegate(const std::shared_ptr<MPULockScreenMediaControlsViewControllerDelegate>& delegate) {
        _delegate = delegate;
    }
    // A touch on a control.
    void noteInteraction();

    void loadView() override;

private:
    std::shared_ptr<TKImageView> _artworkView;
    std::weak_ptr<MPULockScreenMediaControlsViewControllerDelegate> _delegate;
};
