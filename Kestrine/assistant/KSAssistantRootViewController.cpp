#include "assistant/KSAssistantRootViewController.h"

#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"

#include "graphics/TKColor.h"
#include "kestrineuiservices/KSUIPluginViewController.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKViewControllerTransitioning.h"

namespace {

bool orientationIsLandscape(TKInterfaceOrientation orientation) {
    return orientation == TKInterfaceOrientation::LandscapeRight ||
           orientation == TKInterfaceOrientation::LandscapeLeft;
}

bool homeScreenRotates() {
    return KSHomeScreenRotationStyle() != 0;
}

} // namespace

std::shared_ptr<TKScreen> KSAssistantRootViewController::screen() const {
    return _screen ? _screen : TKScreen::mainScreen();
}

Rect KSAssistantRootViewController::_boundsForLandscape(bool landscape) const {
    Rect bounds = screen()->bounds();
    if (landscape) {
        std::swap(bounds.size.width, bounds.size.height);
    }
    return bounds;
}

void KSAssistantRootViewController::loadView() {
    // The window turns with the shell only where the home screen rotates.
    const auto& host = KSShellServices::current().base().windowHost();
    const auto orientation = host && homeScreenRotates() ? host->activeInterfaceOrientation()
                                                                : TKInterfaceOrientation::Portrait;
    const Rect frame = _boundsForLandscape(orientationIsLandscape(orientation));
    const auto root = std::make_shared<TKView>(frame);
    _clippingView = std::make_shared<TKView>(frame);
    _clippingView->setBackgroundColor(TKColor::clearColor());
    _clippingView->setClipsToBounds(true);
    _contentView = std::make_shared<TKView>(frame);
    _contentView->setBackgroundColor(TKColor::clearColor());
    root->addSubview(_clippingView);
    _clippingView->addSubview(_contentView);
    setView(root);
}

bool KSAssistantRootViewController::shouldAutorotate() const {
    return _assistantViewController ? _assistantViewController->shouldAutorotate() : homeScreenRotates();
}

TKInterfaceOrientationMask KSAssistantRootViewController::supportedInterfaceOrientations() const {
    const bool onMainScreen = screen() == TKScreen::mainScreen();
    TKInterfaceOrientationMask preferred = 0;
    if (onMainScreen) {
        const auto& host = KSShellServices::current().base().windowHost();
        const auto active =
            host ? host->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
        preferred = TKInterfaceOrientationMask{1} << static_cast<int>(active);
    }
    TKInterfaceOrientationMask allowed = TKInterfaceOrientationMaskPortrait;
    if (_assistantViewController) {
        allowed = _assistantViewController->supportedInterfaceOrientations();
    } else if (onMainScreen && homeScreenRotates()) {
        allowed = TKInterfaceOrientationMaskAll;
    }
    return (preferred & allowed) != 0 ? preferred : allowed;
}

void KSAssistantRootViewController::viewWillTransitionToSizeWithTransitionCoordinator(
    const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) {
    TKViewController::viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
    const bool landscape = size.width > size.height;
    const auto relayout = [this, landscape](const TKViewControllerTransitionCoordinator&) {
        _layOutContentForLandscape(landscape);
    };
    if (!coordinator || !coordinator->animateAlongsideTransitionCompletion(relayout, nullptr)) {
        _layOutContentForLandscape(landscape);
    }
}

void KSAssistantRootViewController::_layOutContentForLandscape(bool landscape) {
    const Rect bounds = _boundsForLandscape(landscape);
    if (_contentView) {
        _contentView->setFrame(bounds);
    }
    if (_assistantViewController && _assistantViewController->isViewLoaded()) {
        _assistantViewController->view()->setFrame(bounds);
    }
}
