#pragma once

#include "switcher/KSSwitcherWallpaperPageContentView.h"

#include <cstdint>
#include <functional>
#include <memory>

class KSDisplayItem;
class KSFakeStatusBarView;
class KSOrientationTransformWrapperView;
class KSRemoteAlertAdapter;
class TKViewController;
class WKSceneHostManager;

// The app switcher's card of a remote alert. While the alert is on screen
// the card shows a live copy of the alert's content through the host manager
// of its context; otherwise it holds the alert's own view controller, which
// it gives back when the switcher leaves for another card. The wallpaper
// behind follows the background style the alert asked for. Main thread only.
class KSAppSwitcherRemoteAlertCellView final : public KSSwitcherWallpaperPageContentView {
public:
    using Item = std::shared_ptr<const KSDisplayItem>;

    static constexpr const char* kHostRequester = "KSAppSwitcherAlertRequester";

    // `alert` may be none (a placeholder's card).
    static std::shared_ptr<KSAppSwitcherRemoteAlertCellView>
    withFrameRemoteAlertDisplayItem(const Rect& frame, std::shared_ptr<KSRemoteAlertAdapter> alert, Item displayItem);
    // Use withFrameRemoteAlertDisplayItem: the subviews come once the cell is shared.
    KSAppSwitcherRemoteAlertCellView(const Rect& frame, Item displayItem);

    const Item& displayItem() const { return _displayItem; }
    const std::shared_ptr<KSRemoteAlertAdapter>& remoteAlert() const { return _remoteAlert; }
    void setAlert(const std::shared_ptr<KSRemoteAlertAdapter>& alert);
    // Makes the alert's view the card's content, under `viewController`.
    void installAlertInViewController(const std::shared_ptr<TKViewController>& viewController);
    // Hosts the alert's context through `manager` while the card is in a window.
    void hostAlertWithManager(const std::shared_ptr<WKSceneHostManager>& manager);
    const std::shared_ptr<TKView>& contentView() const { return _contentView; }
    const std::shared_ptr<KSFakeStatusBarView>& fakeStatusBar() const { return _fakeStatusBar; }
    bool remoteAlertHasCustomWallpaperStyle() const { return _remoteAlertHasCustomWallpaperStyle; }
    bool remoteAlertRemoteTunnelingWasActive() const { return _remoteAlertRemoteTunnelingWasActive; }
    std::int64_t remoteAlertWallpaperStyle() const { return _remoteAlertWallpaperStyle; }

    void layoutSubviews() override;
    void setOrientation(TKInterfaceOrientation orientation) override;
    void prepareToBecomeVisibleIfNecessary() override;
    void viewPresenting(const Item& item, bool interactive, double initialProgress,
                        const std::shared_ptr<KSWorkspaceTransitionRequest>& request) override;
    void viewDismissing(const Item& item, bool interactive, double initialProgress,
                        const std::shared_ptr<KSWorkspaceTransitionRequest>& request) override;
    void didMoveToSuperview() override;
    void didMoveToWindow() override;
    // The main screen's size, turned for a landscape card.
    Size sizeThatFits(const Size& size) const override;
    // Corners animate along with the card.
    void setCornerRadius(double radius) override;

private:
    // The wallpaper follows the background style the alert asks for, read
    // anew each time the card is about to show and whenever the alert asks
    // for another.
    void updateBackgroundStyle();
    void _updateHosting();
    void _setContentView(const std::shared_ptr<TKView>& view);
    void _removeInstalledAlert();

    const Item _displayItem;
    std::shared_ptr<KSOrientationTransformWrapperView> _portraitContentWrapper;
    std::shared_ptr<KSOrientationTransformWrapperView> _rotatingContentWrapper;
    std::shared_ptr<WKSceneHostManager> _contextHostManager;
    std::shared_ptr<TKView> _alertContentViewWrapper;
    std::shared_ptr<KSFakeStatusBarView> _fakeStatusBar;
    std::shared_ptr<TKView> _contentView;
    std::shared_ptr<KSRemoteAlertAdapter> _remoteAlert;
    std::shared_ptr<const std::function<void()>> _backgroundStyleObservation;
    bool _remoteAlertHasCustomWallpaperStyle = false;
    bool _remoteAlertRemoteTunnelingWasActive = false;
    std::int64_t _remoteAlertWallpaperStyle = 0;
    // The content is the alert's own view, installed under a view controller.
    bool _installed = false;
};
