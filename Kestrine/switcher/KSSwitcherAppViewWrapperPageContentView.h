#pragma once

#include "switcher/KSSwitcherWallpaperPageContentView.h"

#include <memory>

class KSAppView;
class KSDisplayItem;
class KSLayoutState;
class KSOrientationTransformWrapperView;

// The content of a card whose application is shown live: the application's
// scene view, turned to the application's orientation and placed where the
// application sits on screen in the layout the switcher came from.
// Main thread only.
class KSSwitcherAppViewWrapperPageContentView final : public KSSwitcherWallpaperPageContentView {
public:
    // All three are required.
    static std::shared_ptr<KSSwitcherAppViewWrapperPageContentView>
    withFrame(const Rect& frame, std::shared_ptr<KSAppView> appView,
              std::shared_ptr<const KSDisplayItem> displayItem, std::shared_ptr<KSLayoutState> layoutState);
    KSSwitcherAppViewWrapperPageContentView(const Rect& frame, std::shared_ptr<KSAppView> appView,
                                            std::shared_ptr<const KSDisplayItem> displayItem,
                                            std::shared_ptr<KSLayoutState> layoutState);

    const std::shared_ptr<KSAppView>& appView() const { return _appView; }
    const std::shared_ptr<const KSDisplayItem>& displayItem() const { return _displayItem; }

    // The application keeps its own orientation inside the card's.
    void setOrientation(TKInterfaceOrientation orientation) override;
    // The live view goes with the content.
    void invalidate() override;
    void layoutSubviews() override;

private:
    void _install();

    const std::shared_ptr<KSAppView> _appView;
    const std::shared_ptr<const KSDisplayItem> _displayItem;
    const std::shared_ptr<KSLayoutState> _layoutState;
    std::shared_ptr<KSOrientationTransformWrapperView> _appTransformView;
};
