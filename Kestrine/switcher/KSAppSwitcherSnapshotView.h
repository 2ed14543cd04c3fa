#pragma once

#include "switcher/KSSwitcherWallpaperPageContentView.h"
#include "toolkit/TKImageView.h"

#include <cstdint>
#include <memory>

class DispatchQueue;
class KSApplication;
class KSDisplayItem;
class KSFakeStatusBarView;
class KSLayoutState;
class KSSwitcherSnapshotImageView;
class KSZoomableCrossfadeView;
class Notification;
class TKImage;
class TKLayer;
class VGApplicationSnapshot;

// How a change of orientation reloads the snapshot.
enum class KSAppSwitcherSnapshotOrientationBehavior : std::int64_t {
    MarkOnly = 0,
    ReloadSynchronously = 1,
    ReloadAsynchronously = 2,
};

// One image the view may show: the snapshot it comes from, the view that
// shows it (none until it is shown) and the rectangle the snapshot's content
// frame is placed in. An image view belongs to the context that made it.
struct KSAppSwitcherSnapshotContext {
    std::shared_ptr<VGApplicationSnapshot> snapshot;
    std::shared_ptr<KSSwitcherSnapshotImageView> snapshotImageView;
    Rect snapshotReferenceFrame;
};

// The content of a switcher card that shows an application by its last still
// image: the best suspend snapshot or launch image the application has (its
// smaller switcher copy when asked), read at once or decoded on the
// switcher's snapshot queue and handed back on the main queue. The first
// image fades in; a newer one, loaded whenever the application saves a
// snapshot, cross-fades over the one shown, and images arriving during that
// cross-fade wait for it, only the newest of them being shown after it.
// The images are laid out as the snapshot was taken and turned as a whole
// into the card's orientation. When the switcher goes into this card, a
// full-size image cross-fades in with a fake status bar over it, so that the
// card turns into the running application. Once invalidated it takes no
// image any more. Main thread only, but for the decoding.
class KSAppSwitcherSnapshotView final : public KSSwitcherWallpaperPageContentView {
public:
    using Context = KSAppSwitcherSnapshotContext;

    static constexpr const char* kSnapshotImageName = "KSSuspendSnapshot";
    static constexpr double kCrossfadeDuration = 0.35;
    static constexpr double kFadeInDuration = 0.1;
    static constexpr double kZoomUpCrossfadeDuration = 0.25;

    // The application is looked up by the item's type ("App", "WebApp");
    // other items show no image.
    static std::shared_ptr<KSAppSwitcherSnapshotView>
    appSwitcherSnapshotViewForDisplayItem(std::shared_ptr<const KSDisplayItem> displayItem,
                                          TKInterfaceOrientation orientation, bool preferringDownscaledSnapshot,
                                          bool loadAsync, std::shared_ptr<DispatchQueue> queue);

    // Use the class creation method, which also installs the view's subviews.
    KSAppSwitcherSnapshotView(const Rect& frame, std::shared_ptr<const KSDisplayItem> displayItem,
                              std::shared_ptr<KSApplication> application, bool preferringDownscaledSnapshot,
                              std::shared_ptr<DispatchQueue> queue);

    const std::shared_ptr<const KSDisplayItem>& displayItem() const { return _displayItem; }
    const std::shared_ptr<KSApplication>& application() const { return _application; }
    const std::shared_ptr<TKView>& containerView() const { return _containerView; }
    // The context whose image is on screen; none before the first image.
    const std::shared_ptr<Context>& snapshotContext() const { return _snapshotContext; }
    // The full-size image loaded for going into this card.
    const std::shared_ptr<Context>& zoomUpSnapshotContext() const { return _zoomUpSnapshotContext; }
    // The cross-fade running from the old image to a new one, if any.
    const std::shared_ptr<KSZoomableCrossfadeView>& updateCrossfadeView() const { return _updateCrossfadeView; }
    void setUpdateCrossfadeView(std::shared_ptr<KSZoomableCrossfadeView> view) {
        _updateCrossfadeView = std::move(view);
    }
    const std::shared_ptr<KSZoomableCrossfadeView>& zoomUpCrossfadeView() const { return _zoomUpCrossfadeView; }
    const std::shared_ptr<KSFakeStatusBarView>& fakeStatusBar() const { return _fakeStatusBar; }
    // Where the status bar goes on the way into the application; empty until then.
    const Rect& statusBarLayoutFrame() const { return _statusBarLayoutFrame; }
    // The solid colour drawn behind a missing image, the lowest sublayer; none while not needed.
    const std::shared_ptr<TKLayer>& backstopLayer() const { return _backstopLayer; }
    bool isInvalidated() const { return _invalidated; }
    bool hasLoadedImage() const { return _loadedImage; }
    // Whether going into this card needs the full-size image: the last image
    // loaded was the smaller copy.
    bool needsZoomUpImage() const { return _needsZoomUpImage; }

    // The plain setter never reloads; this one does when the orientation changed.
    void setOrientationWithBehavior(TKInterfaceOrientation orientation, KSAppSwitcherSnapshotOrientationBehavior behavior,
                                    bool preferringDownscaledSnapshot);
    // Only launch images; a change reloads.
    bool shouldTransitionToDefaultPng() const { return _shouldTransitionToDefaultPng; }
    void setShouldTransitionToDefaultPng(bool transition);

    // Also rounds the corners of the images shown.
    void setCornerRadius(double radius) override;
    void invalidate() override { _invalidated = true; }
    void prepareToBecomeVisibleIfNecessary() override { _visible = true; }
    void respondToBecomingInvisibleIfNecessary() override { _visible = false; }
    void viewPresenting(const std::shared_ptr<const KSDisplayItem>& item, bool interactive, double initialProgress,
                        const std::shared_ptr<KSWorkspaceTransitionRequest>& request) override;
    void viewDismissing(const std::shared_ptr<const KSDisplayItem>& item, bool interactive, double initialProgress,
                        const std::shared_ptr<KSWorkspaceTransitionRequest>& request) override;
    void interactionDidEnd(bool committed) override;
    // Told to the image view on screen (not to the full-size one going into the card).
    void setDrawsCopiesAtPixelsPerPoint(std::optional<double> pixelsPerPoint) override;
    void layoutSubviews() override;
    // Top and Bottom keep that edge of the picture at the card's edge when
    // the card is of another height; anything else centres it.
    TKViewContentMode contentMode() const { return _contentMode; }
    void setContentMode(TKViewContentMode mode);
    // The screen's size in the card's orientation.
    Size sizeThatFits(const Size& size) const override;
    std::string description() const override;

    // The orientation the images were taken in, and the one they are laid out in.
    TKInterfaceOrientation _containerOrientation() const;

private:
    TKViewContentMode _contentMode = TKViewContentMode::ScaleToFill;
    std::shared_ptr<Context> _contextForAvailableSnapshot(const std::shared_ptr<KSLayoutState>& layoutState,
                                                          bool preferringDownscaled, bool defaultImageOnly) const;
    std::shared_ptr<TKImage> _syncImageFromSnapshot(const std::shared_ptr<VGApplicationSnapshot>& snapshot) const;
    void _loadImageAsyncFromSnapshotContext(const std::shared_ptr<Context>& context);
    void _snapshotImageLoaded(const std::shared_ptr<TKImage>& image, const std::shared_ptr<Context>& context,
                              bool downscaled);
    void _snapshotChanged(const Notification& notification);
    std::shared_ptr<KSSwitcherSnapshotImageView> _makeImageView(const std::shared_ptr<TKImage>& image) const;
    void _configureSnapshotImageView(KSSwitcherSnapshotImageView& imageView) const;
    void _setCornerRadiusIfNecessaryForSnapshotImageView(KSSwitcherSnapshotImageView& imageView) const;
    void _crossfadeFromCurrentContextTo(const std::shared_ptr<Context>& context);
    void _fadeInContext(const std::shared_ptr<Context>& context);
    void _crossfadeToZoomUpViewForTransitionRequest(const std::shared_ptr<KSWorkspaceTransitionRequest>& request);
    bool _loadZoomUpSnapshotSyncForTransitionRequest(const std::shared_ptr<KSWorkspaceTransitionRequest>& request);
    void _prepareStatusBarForTransitionRequest(const std::shared_ptr<KSWorkspaceTransitionRequest>& request,
                                               double initialProgress);
    void _createStatusBarIfNeeded();
    void _layoutFakeStatusBar();
    void _layoutContainer();
    Rect _snapshotImageFrameForContext(const Context& context) const;
    // The backstop and the wallpaper style behind the card follow the image shown.
    void _updateTranslucency();
    Rect _backstopFrame() const;
    void _updateBackstopPath();

    const std::shared_ptr<const KSDisplayItem> _displayItem;
    const std::shared_ptr<KSApplication> _application;
    const std::shared_ptr<DispatchQueue> _queue;
    const std::shared_ptr<TKView> _containerView;
    const bool _preferringDownscaledSnapshot;
    std::shared_ptr<Context> _snapshotContext;
    std::shared_ptr<Context> _zoomUpSnapshotContext;
    // The newest context that arrived while the update cross-fade ran.
    std::shared_ptr<Context> _deferredUpdateSnapshotContext;
    std::shared_ptr<KSZoomableCrossfadeView> _updateCrossfadeView;
    std::shared_ptr<KSZoomableCrossfadeView> _zoomUpCrossfadeView;
    std::shared_ptr<KSFakeStatusBarView> _fakeStatusBar;
    std::shared_ptr<TKLayer> _backstopLayer;
    Rect _statusBarLayoutFrame;
    std::int64_t _lastSnapshotSequenceNumber = -1;
    bool _visible = false;
    bool _presenting = false;
    bool _interactive = false;
    bool _invalidated = false;
    bool _loadedImage = false;
    bool _needsZoomUpImage = true;
    bool _needsTwoAppZoomUpBackground = false;
    bool _shouldTransitionToDefaultPng = false;

    friend class KSAppSwitcherSnapshotViewTestApi;

    void _loadSnapshotSync(bool preferringDownscaled);
    void _loadSnapshotAsync(bool preferringDownscaled);
    // Shows `image` as the context's: faded in over nothing, cross-faded over
    // the image shown, or kept for after the running cross-fade.
    void _crossfadeToNewSnapshotImage(const std::shared_ptr<TKImage>& image,
                                      const std::shared_ptr<Context>& context);
    TKInterfaceOrientation _transformOrientation() const;
};
