#pragma once

#include "switcher/KSSwitcherWallpaperPageContentView.h"

#include "welkin/WKSceneHostManagerObserver.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

class KSAppSwitcherSettings;
class KSFakeStatusBarView;
class KSOrientationTransformWrapperView;
class KSWindowSelfHostWrapper;

// The home screen's card in the deck. It draws no home screen of its own: it
// hosts the live home window's scene (the icons) over its wallpaper copy, so
// the card always shows the real, current home screen. While the switcher
// comes up its wallpaper copy moves from the plain style to the switcher's
// foreground style and the card darkens; while it goes away both return. The
// home screen's status bar is drawn over the icons (unless the switcher is
// simplified without status bars), hidden while the switcher is up. A
// home-screen picture handed over by the transition that opens the switcher
// stays on top until the icons' hosting starts. With low graphics quality the
// card shows a still picture of itself in place of the live icons once the
// switcher has settled, and live icons again as soon as anything moves (the
// switcher going, a significant animation, the search overlay leaving).
// Main thread only.
class KSSwitcherMetahostingHomePageContentView final : public KSSwitcherWallpaperPageContentView,
                                                       public WKSceneHostManagerObserver {
public:
    static constexpr const char* kContentRequiringReason =
        "KSSwitcherMetahostingHomePageContentViewHomePageContentRequiringReason";
    // What keeps the still picture away: the card is not the settled content
    // of a presented switcher; a significant animation runs; the search
    // overlay is leaving the home screen.
    static constexpr const char* kSnapshotPreventionInactive = "inactive";
    static constexpr const char* kSnapshotPreventionSignificantAnimation = "significant-animation";
    static constexpr const char* kSnapshotPreventionQuesaDismiss = "quesa-dismiss";

    // Hosts the home window's scene, not yet shown.
    static std::shared_ptr<KSSwitcherMetahostingHomePageContentView> withFrame(const Rect& frame);
    // Use withFrame.
    explicit KSSwitcherMetahostingHomePageContentView(const Rect& frame);
    ~KSSwitcherMetahostingHomePageContentView() override;

    // The requester under which the icons are hosted in the card.
    const std::string& iconsHostRequester() const { return _iconsHostRequester; }
    // The host view of the home window, when the home window has a live scene.
    std::shared_ptr<TKView> iconsHostView() const;
    // The home screen's status bar over the icons; none while the switcher is
    // simplified without status bars.
    const std::shared_ptr<KSFakeStatusBarView>& fakeStatusBar() const { return _fakeStatusBar; }
    // Black over the hosted content; its alpha carries the darkening.
    const std::shared_ptr<TKView>& darkeningView() const { return _darkeningView; }
    // The home-screen picture handed over by the presenting transition, until
    // the icons' hosting starts.
    const std::shared_ptr<TKView>& externalHomeScreenSnapshotView() const { return _externalHomeScreenSnapshotView; }
    bool usesSnapshots() const { return _usesSnapshotsHere; }
    // The still picture shown now in place of the live icons; none while any
    // reason prevents it.
    const std::shared_ptr<TKView>& snapshotView() const { return _snapshotView; }
    const std::set<std::string>& snapshotPreventionReasons() const { return _snapshotPreventionReasons; }

    // The card's own layer carries the radius.
    void setCornerRadius(double radius) override;
    double cornerRadius() const override;
    void setOrientation(TKInterfaceOrientation orientation) override;
    void invalidate() override;

    void viewPresenting(const std::shared_ptr<const KSDisplayItem>& item, bool interactive, double initialProgress,
                        const std::shared_ptr<KSWorkspaceTransitionRequest>& request) override;
    void viewDismissing(const std::shared_ptr<const KSDisplayItem>& item, bool interactive, double initialProgress,
                        const std::shared_ptr<KSWorkspaceTransitionRequest>& request) override;
    void updateTransitionProgress(double progress) override;
    // The status bar comes back unless the finger opened the switcher.
    void interactionDidEnd(bool committed) override;
    void transitionDidEnd(bool finished, bool presentation) override;

    void layoutSubviews() override;
    // The home screen keeps its icons built while a card is in a window.
    void willMoveToWindow(const std::shared_ptr<TKWindow>& newWindow) override;

    // The icons' hosting starts: the handed-over picture is no longer needed.
    void sceneHostManagerWillActivateRequester(const std::shared_ptr<WKSceneHostManager>& manager,
                                               const std::string& requester) override;

private:
    void _setUp();
    void _makeIconsHostWrapperIfPossible();
    void _makeFakeStatusBar();
    void _observeSnapshotPreventions();
    void _showSnapshotForToken(std::uint64_t token);
    void _setTransitionProgress(double progress);
    void _prepareWallpaperToAnimateFromProgress(double progress);
    void _enableIconsHosting();
    void _setDarkeningProgress(double progress);
    void _observeIconsHostManager(bool observe);
    KSWallpaperStyle _targetWallpaperStyle() const;

    const std::shared_ptr<KSAppSwitcherSettings> _settings;
    const std::shared_ptr<KSOrientationTransformWrapperView> _portraitContentWrapper;
    const std::string _iconsHostRequester;
    const std::shared_ptr<TKView> _darkeningView;
    std::shared_ptr<KSWindowSelfHostWrapper> _iconsWindowHostWrapper;
    // Holds the status bar at its top, above the icons, as high as the card.
    std::shared_ptr<TKView> _statusBarContentView;
    std::shared_ptr<KSFakeStatusBarView> _fakeStatusBar;
    std::shared_ptr<TKView> _externalHomeScreenSnapshotView;
    // The host manager watched from a presented switcher until it goes.
    std::weak_ptr<WKSceneHostManager> _observedHostManager;
    bool _presenting = false;
    bool _interactive = false;
    bool _usesSnapshotsHere = false;
    std::shared_ptr<TKView> _snapshotView;
    std::set<std::string> _snapshotPreventionReasons;
    std::uint64_t _snapshotGenerationToken = 0;

    friend class KSSwitcherMetahostingHomePageContentViewTestApi;

    // Whether cards on this device show still pictures of themselves (low
    // graphics quality).
    static bool _usesSnapshots();
    // Nothing on a device without still pictures. An empty reason is refused.
    void _addSnapshotPreventionReason(const std::string& reason);
    void _removeSnapshotPreventionReason(const std::string& reason);
};
