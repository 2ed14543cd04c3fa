#pragma once

#include "switcher/KSSwitcherWallpaperPageContentView.h"

#include <memory>

class DispatchQueue;
class KSApplication;
class KSDisplayItem;
class KSSwitcherSnapshotImageView;
class KSZoomableCrossfadeView;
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
// image: the best suspend snapshot or launch image the application has, read
// at once or decoded on the switcher's snapshot queue and handed back on the
// main queue. The first image fades in; a newer one cross-fades over the one
// shown, and images arriving during that cross-fade wait for it, only the
// newest of them being shown after it. Once invalidated it takes no image
// any more. Main thread only, but for the decoding.
class KSAppSwitcherSnapshotView final : public KSSwitcherWallpaperPageContentView {
public:
    using Context = KSAppSwitcherSnapshotContext;

    static constexpr const char* kSnapshotImageName = "KSSuspendSnapshot";
    static constexpr double kCrossfadeDuration = 0.35;
    static constexpr double kFadeInDuration = 0.1;

    // The application is looked up by the item's type ("App", "WebApp");
    // other items show no image.
    static std::shared_ptr<KSAppSwitcherSnapshotView>
    appSwitcherSnapshotViewForDisplayItem(std::shared_ptr<const KSDisplayItem> displayItem,
                                          TKInterfaceOrientation orientation, bool loadAsync,
                                          std::shared_ptr<DispatchQueue> queue);

    // Use the class creation method, which also installs the view's subviews.
    KSAppSwitcherSnapshotView(const Rect& frame, std::shared_ptr<const KSDisplayItem> displayItem,
                              std::shared_ptr<KSApplication> application,
                              std::shared_ptr<DispatchQueue> queue);

    const std::shared_ptr<const KSDisplayItem>& displayItem() const { return _displayItem; }
    const std::shared_ptr<KSApplication>& application() const { return _application; }
    const std::shared_ptr<TKView>& containerView() const { return _containerView; }
    // The context whose image is on screen; none before the first image.
    const std::shared_ptr<Context>& snapshotContext() const { return _snapshotContext; }
    // The cross-fade running from the old image to a new one, if any.
    const std::shared_ptr<KSZoomableCrossfadeView>& updateCrossfadeView() const { return _updateCrossfadeView; }
    void setUpdateCrossfadeView(std::shared_ptr<KSZoomableCrossfadeView> view) {
        _updateCrossfadeView = std::move(view);
    }
    // The solid colour drawn behind a missing image, the lowest sublayer; none while not needed.
    const std::shared_ptr<TKLayer>& backstopLayer() const { return _backstopLayer; }
    bool isInvalidated() const { return _invalidated; }
    bool hasLoadedImage() const { return _loadedImage; }

    // The plain setter never reloads; this one does when the orientation changed.
    void setOrientationWithBehavior(TKInterfaceOrientation orientation,
                                    KSAppSwitcherSnapshotOrientationBehavior behavior);

    // Also rounds the corners of the images shown.
    void setCornerRadius(double radius) override;
    void invalidate() override { _invalidated = true; }
    void prepareToBecomeVisibleIfNecessary() override { _visible = true; }
    void respondToBecomingInvisibleIfNecessary() override { _visible = false; }
    void layoutSubviews() override;

    void _loadSnapshotSync();
    void _loadSnapshotAsync();
    // Shows `image` as the context's: faded in over nothing, cross-faded over
    // the image shown, or kept for after the running cross-fade.
    void _crossfadeToNewSnapshotImage(const std::shared_ptr<TKImage>& image, const std::shared_ptr<Context>& context);

private:
    std::shared_ptr<Context> _contextForAvailableSnapshot() const;
    void _showSyncImageOfContext(const std::shared_ptr<Context>& context);
    void _configureSnapshotImageView(KSSwitcherSnapshotImageView& imageView) const;
    void _crossfadeFromCurrentContextTo(const std::shared_ptr<Context>& context);
    void _fadeInContext(const std::shared_ptr<Context>& context);
    Rect _snapshotImageFrameForContext(const Context& context) const;
    // The backstop and the wallpaper style behind the card follow the image shown.
    void _updateTranslucency();
    Rect _backstopFrame() const;

    const std::shared_ptr<const KSDisplayItem> _displayItem;
    const std::shared_ptr<KSApplication> _application;
    const std::shared_ptr<DispatchQueue> _queue;
    const std::shared_ptr<TKView> _containerView;
    std::shared_ptr<Context> _snapshotContext;
    // The newest context that arrived while the update cross-fade ran.
    std::shared_ptr<Context> _deferredUpdateSnapshotContext;
    std::shared_ptr<KSZoomableCrossfadeView> _updateCrossfadeView;
    std::shared_ptr<TKLayer> _backstopLayer;
    bool _visible = false;
    bool _invalidated = false;
    bool _loadedImage = false;
};
