#pragma once

#include "switcher/KSSwitcherWallpaperPageContentView.h"
#include "toolkit/TKImageView.h"

#include <cstdint>
#include <memory>

class KSAppView;
class KSDisplayItem;
class KSFakeStatusBarView;
class KSLayoutState;
class KSOrientationTransformWrapperView;

// Sizes the live application inside its card.
class KSSwitcherAppViewWrapperPageContentViewDelegate {
public:
    virtual ~KSSwitcherAppViewWrapperPageContentViewDelegate() = default;
    virtual Size sizeForAppViewRepresenting(const KSAppView& appView,
                                            const std::shared_ptr<const KSDisplayItem>& displayItem) = 0;
};

// The content of a card whose application is shown live: the application's
// scene view, turned to the application's orientation and placed where the
// application sits on screen in the layout the switcher came from, with the
// application's status bar drawn over it (and the breadcrumb back to where
// the user came from) while the switcher leaves into it. Main thread only.
class KSSwitcherAppViewWrapperPageContentView final : public KSSwitcherWallpaperPageContentView {
public:
    // All four are required; the delegate is held weakly.
    static std::shared_ptr<KSSwitcherAppViewWrapperPageContentView>
    withFrame(const Rect& frame, std::shared_ptr<KSAppView> appView, std::shared_ptr<const KSDisplayItem> displayItem,
              std::shared_ptr<KSLayoutState> layoutState,
              const std::shared_ptr<KSSwitcherAppViewWrapperPageContentViewDelegate>& delegate);
    KSSwitcherAppViewWrapperPageContentView(const Rect& frame, std::shared_ptr<KSAppView> appView,
                                            std::shared_ptr<const KSDisplayItem> displayItem,
                                            std::shared_ptr<KSLayoutState> layoutState,
                                            const std::shared_ptr<KSSwitcherAppViewWrapperPageContentViewDelegate>& delegate);

    const std::shared_ptr<KSAppView>& appView() const { return _appView; }
    const std::shared_ptr<const KSDisplayItem>& displayItem() const { return _displayItem; }
    std::shared_ptr<KSSwitcherAppViewWrapperPageContentViewDelegate> delegate() const { return _delegate.lock(); }

    const std::shared_ptr<KSFakeStatusBarView>& fakeStatusBar() const { return _fakeStatusBar; }
    // Bottom shows the application's foot when the card is shorter than it.
    TKViewContentMode contentMode() const { return _contentMode; }
    void setContentMode(TKViewContentMode mode);

    // The application keeps its own orientation inside the card's.
    void setOrientation(TKInterfaceOrientation orientation) override;
    // The whole card, live content included, is rounded; a change animates.
    void setCornerRadius(double radius) override;
    // The live view goes with the content.
    void invalidate() override;
    void layoutSubviews() override;
    void prepareToBecomeVisibleIfNecessary() override { _createStatusBarIfNeeded(); }
    // The bar fades out as the switcher comes (at once unless a finger drives
    // it) and shows again as it leaves, or when a gesture gives up.
    void viewPresenting(const std::shared_ptr<const KSDisplayItem>& item, bool interactive, double initialProgress,
                        const std::shared_ptr<KSWorkspaceTransitionRequest>& request) override;
    void viewDismissing(const std::shared_ptr<const KSDisplayItem>& item, bool interactive, double initialProgress,
                        const std::shared_ptr<KSWorkspaceTransitionRequest>& request) override;
    void interactionDidEnd(bool committed) override;

private:
    void _install();
    void _createStatusBarIfNeeded();
    void _updateBreadcrumbOverrides();
    void _layoutFakeStatusBar();
    void _restoreStatusBarStyleOverridesToSuppress();

    const std::shared_ptr<KSAppView> _appView;
    const std::shared_ptr<const KSDisplayItem> _displayItem;
    const std::shared_ptr<KSLayoutState> _layoutState;
    const std::weak_ptr<KSSwitcherAppViewWrapperPageContentViewDelegate> _delegate;
    std::shared_ptr<KSOrientationTransformWrapperView> _appTransformView;
    // Fills the application's place; the bar stands at its top.
    std::shared_ptr<TKView> _statusBarContainer;
    std::shared_ptr<KSFakeStatusBarView> _fakeStatusBar;
    TKViewContentMode _contentMode = TKViewContentMode::ScaleToFill;
    bool _presenting = false;
    bool _interactive = false;
    // The application's suppressed status-bar overrides, kept while the card forces all of them off.
    std::int32_t _statusBarStyleOverridesToSuppress = 0;
};
