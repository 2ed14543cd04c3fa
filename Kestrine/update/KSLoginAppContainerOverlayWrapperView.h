#pragma once

#include "toolkit/TKView.h"

#include <memory>

class KSLockOverlayView;
class TKBackdropView;

// A lock overlay over the login window, on the blurred and tinted backdrop
// its style asks for. Use make: it puts the backdrop and the overlay in.
// Main thread only.
class KSLoginAppContainerOverlayWrapperView final : public TKView {
public:
    static std::shared_ptr<KSLoginAppContainerOverlayWrapperView> make(const Rect& frame,
                                                                       std::shared_ptr<KSLockOverlayView> overlayView);
    KSLoginAppContainerOverlayWrapperView(const Rect& frame, std::shared_ptr<KSLockOverlayView> overlayView);

    const std::shared_ptr<KSLockOverlayView>& overlayView() const { return _overlayView; }
    const std::shared_ptr<TKBackdropView>& backdropView() const { return _backdropView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<TKBackdropView> _backdropView;
    std::shared_ptr<KSLockOverlayView> _overlayView;
};

// A lock-screen plug-in's own view above its overlay wrapper. Use make;
// either may be missing (a plug-in without a backdrop, or without a view).
class KSLoginAppContainerPluginWrapperView final : public TKView {
public:
    static std::shared_ptr<KSLoginAppContainerPluginWrapperView> make(
        const Rect& frame, std::shared_ptr<KSLoginAppContainerOverlayWrapperView> overlayWrapperView,
        std::shared_ptr<TKView> pluginView);
    KSLoginAppContainerPluginWrapperView(const Rect& frame,
                                         std::shared_ptr<KSLoginAppContainerOverlayWrapperView> overlayWrapperView,
                                         std::shared_ptr<TKView> pluginView);

    const std::shared_ptr<KSLoginAppContainerOverlayWrapperView>& overlayWrapperView() const {
        return _overlayWrapperView;
    }
    const std::shared_ptr<TKView>& pluginView() const { return _pluginView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<KSLoginAppContainerOverlayWrapperView> _overlayWrapperView;
    std::shared_ptr<TKView> _pluginView;
};
