#include "switcher/KSAppSwitcherSnapshotView.h"

#include "applications/KSApplication.h"
#include "backlight/KSOrientationLockManager.h"
#include "core/KSLog.h"
#include "scenes/KSDisplayItem.h"
#include "settings/KSAppSwitcherSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "switcher/KSAppSwitcherModel.h"

#include "dispatch/DispatchQueue.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKScreen.h"
#include "vistage/VGApplicationSnapshot.h"

namespace {

// Every content type, and every status-bar state but the double-height one.
constexpr std::uint64_t kAnyContentType = ~std::uint64_t{0};
constexpr std::uint64_t kStatusBarStatesButDoubleHeight = ~std::uint64_t{4};

bool snapshotsAreSimplifiedAway() {
    return KSPrototypeController::sharedInstance()
        ->rootSettings()
        ->appSwitcherSettings()
        ->shouldSimplifyForOptions(KSAppSwitcherSettings::kSimplicityNoSnapshots);
}

} // namespace

std::shared_ptr<KSAppSwitcherSnapshotView> KSAppSwitcherSnapshotView::appSwitcherSnapshotViewForDisplayItem(
    std::shared_ptr<const KSDisplayItem> displayItem, TKInterfaceOrientation orientation, bool loadAsync,
    std::shared_ptr<DispatchQueue> queue) {
    auto application = KSAppSwitcherModel::applicationForDisplayItem(*displayItem);
    auto view = std::make_shared<KSAppSwitcherSnapshotView>(
        TKScreen::mainScreen()->bounds(), std::move(displayItem), std::move(application), std::move(queue));
    view->addSubview(view->_containerView);
    view->setOrientationWithBehavior(
        orientation, loadAsync ? KSAppSwitcherSnapshotOrientationBehavior::ReloadAsynchronously
                               : KSAppSwitcherSnapshotOrientationBehavior::ReloadSynchronously);
    return view;
}

KSAppSwitcherSnapshotView::KSAppSwitcherSnapshotView(const Rect& frame,
                                                     std::shared_ptr<const KSDisplayItem> displayItem,
                                                     std::shared_ptr<KSApplication> application,
                                                     std::shared_ptr<DispatchQueue> queue)
    : KSSwitcherWallpaperPageContentView(frame), _displayItem(std::move(displayItem)),
      _application(std::move(application)), _queue(std::move(queue)),
      _containerView(std::make_shared<TKView>(frame)) {
    _containerView->setBackgroundColor(TKColor::clearColor());
}

void KSAppSwitcherSnapshotView::setOrientationWithBehavior(
    TKInterfaceOrientation orientation, KSAppSwitcherSnapshotOrientationBehavior behavior) {
    const bool changed = orientation != this->orientation();
    setOrientation(orientation);
    if (!changed)
        return;
    switch (behavior) {
    case KSAppSwitcherSnapshotOrientationBehavior::ReloadSynchronously:
        _loadSnapshotSync();
        break;
    case KSAppSwitcherSnapshotOrientationBehavior::ReloadAsynchronously:
        _loadSnapshotAsync();
        break;
    case KSAppSwitcherSnapshotOrientationBehavior::MarkOnly:
        setNeedsLayout();
        break;
    }
}

std::shared_ptr<VGApplicationSnapshot> KSAppSwitcherSnapshotView::_availableSnapshot() const {
    if (!_application)
        return nullptr;
    const auto lockManager = KSOrientationLockManager::sharedInstance();
    const auto orientation =
        lockManager->isUserLocked() ? lockManager->userLockOrientation() : this->orientation();
    const auto screen = TKScreen::mainScreen();
    return _application
        ->bestSnapshotWithImageNameSceneIDScaleSizeContentTypeMaskStatusBarStateMaskLaunchingOrientation(
            std::string(kSnapshotImageName), _application->mainSceneID(), screen->scale(),
            screen->bounds().size, kAnyContentType, kStatusBarStatesButDoubleHeight,
            static_cast<std::int64_t>(orientation));
}

void KSAppSwitcherSnapshotView::_loadSnapshotSync() {
    const auto snapshot = _availableSnapshot();
    if (snapshotsAreSimplifiedAway())
        return;
    const auto image = snapshot ? snapshot->imageForInterfaceOrientation(0) : nullptr;
    if (!image) {
        KSLogCommon().info("[defaultImage; snapshotView sync] no snapshot info for [%@]",
                           _displayItem->description());
        return;
    }
    if (_snapshotImageView)
        _snapshotImageView->removeFromSuperview();
    _snapshotImageView = TKImageView::withImage(image);
    _containerView->addSubview(_snapshotImageView);
    _loadedImage = true;
    setNeedsLayout();
}

void KSAppSwitcherSnapshotView::_loadSnapshotAsync() {
    const auto snapshot = _availableSnapshot();
    if (!snapshot) {
        KSLogCommon().info("[defaultImage; snapshotView async] no snapshot (or default image) for [%@]",
                           _displayItem->description());
        return;
    }
    if (const auto cached = snapshot->cachedImageForInterfaceOrientation(0)) {
        _showImage(cached);
        KSLogCommon().info("[defaultImage; snapshotView] grabbed cached snapshot for %{public}@",
                           snapshot->imagePath());
        return;
    }
    std::weak_ptr<KSAppSwitcherSnapshotView> weakSelf = sharedFromThis<KSAppSwitcherSnapshotView>();
    _queue->async([weakSelf, snapshot, item = _displayItem] {
        // Read on the queue: a view invalidated meanwhile needs no image.
        const auto self = weakSelf.lock();
        if (!self || self->_invalidated || snapshotsAreSimplifiedAway())
            return;
        auto image = snapshot->imageForInterfaceOrientation(0);
        if (!image) {
            KSLogCommon().info(
                "[defaultImage; snapshotView async] Couldn't generate image from PNG provider for [%@] [%@]",
                item->description(), snapshot->description());
            return;
        }
        DispatchQueue::main()->async([weakSelf, image, path = snapshot->imagePath()] {
            const auto self = weakSelf.lock();
            if (!self || self->_invalidated)
                return;
            self->_loadedImage = true;
            KSLogCommon().info(
                "[defaultImage; snapshotView async] generated snapshot image from file at %{public}@", path);
            self->_showImage(image);
        });
    });
}

void KSAppSwitcherSnapshotView::_showImage(const std::shared_ptr<TKImage>& image) {
    const auto old = _snapshotImageView;
    _snapshotImageView = TKImageView::withImage(image);
    _snapshotImageView->setAlpha(0);
    _containerView->addSubview(_snapshotImageView);
    setNeedsLayout();
    layoutIfNeeded();
    // Over an image already shown the new one cross-fades; the first one fades in.
    const double duration = !_visible ? 0 : old ? kCrossfadeDuration : kFadeInDuration;
    TKView::animateWithDurationAnimationsCompletion(
        duration, [view = _snapshotImageView] { view->setAlpha(1); },
        [old](bool) {
            if (old)
                old->removeFromSuperview();
        });
}

void KSAppSwitcherSnapshotView::layoutSubviews() {
    KSSwitcherWallpaperPageContentView::layoutSubviews();
    _containerView->setFrame(bounds());
    if (_snapshotImageView)
        _snapshotImageView->setFrame(_containerView->bounds());
}
