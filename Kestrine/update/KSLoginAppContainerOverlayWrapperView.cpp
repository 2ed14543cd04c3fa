/*
 * Stacks the views of a login app's container: a blurred, tinted backdrop under a lock overlay,
 * and an outer wrapper that puts a plugin's view over that pair. Each wrapper is to be obtained
 * through its make function, since the constructors only store the views and the hierarchy is
 * built afterwards. Layout then stretches the children over the wrapper's bounds.
 */
#include "update/KSLoginAppContainerOverlayWrapperView.h"

#include "legacylock/KSLockOverlayView.h"

#include "graphics/TKColor.h"
#include "kestrineuiservices/KSLockOverlayStylePropertiesFactory.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKBackdropViewSettings.h"

#include <utility>

namespace {

// Lays out both subviews of a wrapper over its whole bounds.
void fillBounds(const TKView& wrapper, TKView& lower, TKView& upper) {
    lower.setFrame(wrapper.bounds());
    upper.setFrame(wrapper.bounds());
}

} // namespace

KSLoginAppContainerOverlayWrapperView::KSLoginAppContainerOverlayWrapperView(
    const Rect& frame, std::shared_ptr<KSLockOverlayView> overlayView)
    : TKView(frame), _overlayView(std::move(overlayView)) {
    // The overlay view must not be null. Its style is read once, here, so a later change to it
    // does not reach the backdrop.
    const KSLockOverlayStyleProperties properties =
        _overlayView->underlayPropertiesFactory()->propertiesWithDeviceDefaultGraphicsQuality();
    auto settings = TKBackdropViewSettings::settingsForPrivateStyle(TKBackdropViewSettings::kPrivateStyleClear);
    settings->blurRadius = properties.blurRadius;
    settings->colorTintAlpha = properties.tintAlpha;
    _backdropView = std::make_shared<TKBackdropView>(frame);
    _backdropView->transitionToSettings(settings);
    // A style without a tint colour clears the backdrop's tint.
    _backdropView->setTintColor(properties.tintColor ? properties.tintColor->colorWithAlphaComponent(properties.tintAlpha)
                                                     : nullptr);
}

std::shared_ptr<KSLoginAppContainerOverlayWrapperView> KSLoginAppContainerOverlayWrapperView::make(
    const Rect& frame, std::shared_ptr<KSLockOverlayView> overlayView) {
    auto view = std::make_shared<KSLoginAppContainerOverlayWrapperView>(frame, std::move(overlayView));
    // The backdrop goes in first so that the overlay lies above it and is not blurred or covered.
    view->addSubview(view->_backdropView);
    view->addSubview(view->_overlayView);
    return view;
}

void KSLoginAppContainerOverlayWrapperView::layoutSubviews() {
    TKView::layoutSubviews();
    // The backdrop was made with the wrapper's own frame, which is in the parent's coordinates.
    // This replaces it with the bounds, so a wrapper at (0, 100) does not push its children down
    // by another 100.
    fillBounds(*this, *_backdropView, *_overlayView);
}

KSLoginAppContainerPluginWrapperView::KSLoginAppContainerPluginWrapperView(
    const Rect& frame, std::shared_ptr<KSLoginAppContainerOverlayWrapperView> overlayWrapperView,
    std::shared_ptr<TKView> pluginView)
    : TKView(frame), _overlayWrapperView(std::move(overlayWrapperView)), _pluginView(std::move(pluginView)) {}

std::shared_ptr<KSLoginAppContainerPluginWrapperView> KSLoginAppContainerPluginWrapperView::make(
    const Rect& frame, std::shared_ptr<KSLoginAppContainerOverlayWrapperView> overlayWrapperView,
    std::shared_ptr<TKView> pluginView) {
    auto view = std::make_shared<KSLoginAppContainerPluginWrapperView>(frame, std::move(overlayWrapperView),
                                                                       std::move(pluginView));
    // Read from the new view, as the parameters have been moved from. The order puts the plugin
    // above the overlay, and either may be null. The cast gives both list entries one type.
    for (const std::shared_ptr<TKView>& subview :
         {std::static_pointer_cast<TKView>(view->_overlayWrapperView), view->_pluginView}) {
        if (subview) {
            view->addSubview(subview);
        }
    }
    return view;
}

void KSLoginAppContainerPluginWrapperView::layoutSubviews() {
    TKView::layoutSubviews();
    for (const std::shared_ptr<TKView>& subview :
         {std::static_pointer_cast<TKView>(_overlayWrapperView), _pluginView}) {
        // The same null check as in make, since a missing view stays null for the wrapper's life.
        if (subview) {
            subview->setFrame(bounds());
        }
    }
}
