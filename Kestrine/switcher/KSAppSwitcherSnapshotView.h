#pragma once

#include "switcher/KSSwitcherWallpaperPageContentView.h"

#include <memory>

class DispatchQueue;
class KSApplication;
class KSDisplayItem;
class TKImage;
class TKImageView;
class VGApplicationSnapshot;

// How a change of orientation reloads the snapshot.
enum class KSAppSwitcherSnapshotOrientationBehavior : std::int64_t {
    MarkOnly = 0,
    ReloadSynchronously = 1,
    ReloadAsynchronously = 2,
};

// The content of a switcher card that shows an application by its last still
// image: the best suspend snapshot or launch image the application has, read
// at once or decoded on the switcher's snapshot queue and handed back on the
// main queue, where it fades in (over an image already shown, a cross-fade).
// Once invalidated it takes no image any more. Main thread only, but for the
// decoding.
class KSAppSwitcherSnapshotView final : public KSSwitcherWallpaperPageContentView {
public:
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
    // The image view on screen, none before the first image.
    const std::shared_ptr<TKImageView>& snapshotImageView() const { return _snapshotImageView; }
    bool isInvalidated() const { return _invalidated; }
    bool hasLoadedImage() const { return _loadedImage; }

    // The plain setter never reloads; this one does when the orientation changed.
    void setOrientationWithBehavior(TKInterfaceOrientation orientation,
                                    KSAppSwitcherSnapshotOrientationBehavior behavior);

    void invalidate() override { _invalidated = true; }
    void prepareToBecomeVisibleIfNecessary() override { _visible = true; }
    void respondToBecomingInvisibleIfNecessary() override { _visible = false; }
    void layoutSubviews() override;

    void _loadSnapshotSync();
    void _loadSnapshotAsync();

private:
    std::shared_ptr<VGApplicationSnapshot> _availableSnapshot() const;
    void _showImage(const std::shared_ptr<TKImage>& image);

    const std::shared_ptr<const KSDisplayItem> _displayItem;
    const std::shared_ptr<KSApplication> _application;
    const std::shared_ptr<DispatchQueue> _queue;
    const std::shared_ptr<TKView> _containerView;
    std::shared_ptr<TKImageView> _snapshotImageView;
    bool _visible = false;
    bool _invalidated = false;
    bool _loadedImage = false;
};
