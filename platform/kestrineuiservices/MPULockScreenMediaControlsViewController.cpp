#include "kestrineuiservices/MPULockScreenMediaControlsViewController.h"

#include "graphics/TKColor.h"
#include "toolkit/TKImageView.h"

MPULockScreenMediaControlsViewController::MPULockScreenMediaControlsViewController()
    : _artworkView(std::make_shared<TKImageView>()) {
    _artworkView->setBackgroundColor(TKColor::withWhiteAlpha(0.5, 1));
}

void MPULockScreenMediaControlsViewController::noteInteraction() {
    if (const auto delegate = _delegate.lock()) delegate->mediaControlsViewControllerDidReceiveInteractionEvent(*this);
}

void MPULockScreenMediaControlsViewController::loadView() {
    auto plate = std::make_shared<TKView>(Rect{});
    plate->setBackgroundColor(TKColor::withWhiteAlpha(1, 0.6));
    setView(std::move(plate));
}
