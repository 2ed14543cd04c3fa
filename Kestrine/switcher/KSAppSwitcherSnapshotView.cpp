#include "switcher/KSAppSwitcherSnapshotView.h"

#include "applications/KSApplication.h"
#include "backlight/KSOrientationLockManager.h"
#include "core/KSLog.h"
#include "scenes/KSDisplayItem.h"
#include "settings/KSAppSwitcherSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "switcher/KSAppSwitcherModel.h"
#include "switcher/KSSwitcherSnapshotImageView.h"
#include "switcher/KSZoomableCrossfadeView.h"
#include "workspace/KSStateSettings.h"

#include "dispatch/DispatchQueue.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKLayer.h"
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
    view->_updateTranslucency();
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

std::shared_ptr<KSAppSwitcherSnapshotView::Context> KSAppSwitcherSnapshotView::_contextForAvailableSnapshot() const {
    const auto screen = TKScreen::mainScreen();
    auto context = std::make_shared<Context>();
    context->snapshotReferenceFrame = Rect{Point{}, screen->bounds().size};
    if (!_application)
        return context;
    const auto lockManager = KSOrientationLockManager::sharedInstance();
    const auto orientation =
        lockManager->isUserLocked() ? lockManager->userLockOrientation() : this->orientation();
    context->snapshot =
        _application
            ->bestSnapshotWithImageNameSceneIDScaleSizeContentTypeMaskStatusBarStateMaskLaunchingOrientation(
                std::string(kSnapshotImageName), _application->mainSceneID(), screen->scale(),
                context->snapshotReferenceFrame.size, kAnyContentType, kStatusBarStatesButDoubleHeight,
                static_cast<std::int64_t>(orientation));
    return context;
}

void KSAppSwitcherSnapshotView::_configureSnapshotImageView(KSSwitcherSnapshotImageView& imageView) const {
    imageView.setCornerRadius(cornerRadius());
    imageView.setUsesNonuniformScaling(false);
    imageView.setHasOpaqueContents(true);
}

void KSAppSwitcherSnapshotView::setCornerRadius(double radius) {
    const bool changed = radius != cornerRadius();
    KSSwitcherWallpaperPageContentView::setCornerRadius(radius);
    if (!changed)
        return;
    if (_snapshotContext && _snapshotContext->snapshotImageView)
        _snapshotContext->snapshotImageView->setCornerRadius(radius);
    if (_backstopLayer)
        _backstopLayer->setCornerRadius(radius);
}

void KSAppSwitcherSnapshotView::_loadSnapshotSync() {
    const auto context = _contextForAvailableSnapshot();
    if (!snapshotsAreSimplifiedAway())
        _showSyncImageOfContext(context);
    _updateTranslucency();
}

void KSAppSwitcherSnapshotView::_showSyncImageOfContext(const std::shared_ptr<Context>& context) {
    const auto image = context->snapshot ? context->snapshot->imageForInterfaceOrientation(0) : nullptr;
    if (!image) {
        KSLogCommon().info("[defaultImage; snapshotView sync] no snapshot info for [%@]",
                           _displayItem->description());
        return;
    }
    if (_snapshotContext && _snapshotContext->snapshotImageView)
        _snapshotContext->snapshotImageView->removeFromSuperview();
    _snapshotContext = context;
    context->snapshotImageView = KSSwitcherSnapshotImageView::withImage(image);
    _containerView->addSubview(context->snapshotImageView);
    _configureSnapshotImageView(*context->snapshotImageView);
    _loadedImage = true;
    setNeedsLayout();
}

void KSAppSwitcherSnapshotView::_loadSnapshotAsync() {
    const auto context = _contextForAvailableSnapshot();
    const auto& snapshot = context->snapshot;
    if (!snapshot) {
        KSLogCommon().info("[defaultImage; snapshotView async] no snapshot (or default image) for [%@]",
                           _displayItem->description());
        return;
    }
    if (const auto cached = snapshot->cachedImageForInterfaceOrientation(0)) {
        _crossfadeToNewSnapshotImage(cached, context);
        KSLogCommon().info("[defaultImage; snapshotView] grabbed cached snapshot for %{public}@",
                           snapshot->imagePath());
        return;
    }
    std::weak_ptr<KSAppSwitcherSnapshotView> weakSelf = sharedFromThis<KSAppSwitcherSnapshotView>();
    _queue->async([weakSelf, context, item = _displayItem] {
        // Read on the queue: a view invalidated meanwhile needs no image.
        const auto self = weakSelf.lock();
        if (!self || self->_invalidated || snapshotsAreSimplifiedAway())
            return;
        const auto& snapshot = context->snapshot;
        auto image = snapshot->imageForInterfaceOrientation(0);
        if (!image) {
            KSLogCommon().info(
                "[defaultImage; snapshotView async] Couldn't generate image from PNG provider for [%@] [%@]",
                item->description(), snapshot->description());
            return;
        }
        DispatchQueue::main()->async([weakSelf, image, context] {
            const auto self = weakSelf.lock();
            if (!self || self->_invalidated)
                return;
            self->_loadedImage = true;
            KSLogCommon().info(
                "[defaultImage; snapshotView async] generated snapshot image from file at %{public}@",
                context->snapshot->imagePath());
            self->_crossfadeToNewSnapshotImage(image, context);
        });
    });
}

void KSAppSwitcherSnapshotView::_crossfadeToNewSnapshotImage(const std::shared_ptr<TKImage>& image,
                                                             const std::shared_ptr<Context>& context) {
    if (!context->snapshotImageView)
        context->snapshotImageView = KSSwitcherSnapshotImageView::withImage(image);
    _configureSnapshotImageView(*context->snapshotImageView);
    if (_updateCrossfadeView) {
        _deferredUpdateSnapshotContext = context;
        return;
    }
    if (context == _snapshotContext)
        return;
    if (_snapshotContext && _snapshotContext->snapshotImageView)
        _crossfadeFromCurrentContextTo(context);
    else
        _fadeInContext(context);
}

void KSAppSwitcherSnapshotView::_crossfadeFromCurrentContextTo(const std::shared_ptr<Context>& context) {
    const auto startView = std::make_shared<TKView>();
    startView->addSubview(_snapshotContext->snapshotImageView);
    const auto endView = std::make_shared<TKView>();
    endView->addSubview(context->snapshotImageView);
    _updateCrossfadeView = KSZoomableCrossfadeView::crossfadeViewWithStartView(startView, endView, false);
    _containerView->addSubview(_updateCrossfadeView);
    _updateCrossfadeView->setAnimationFactory(
        SWUIAnimationFactory::factoryWithDuration(_visible ? kCrossfadeDuration : 0));
    _snapshotContext = context;
    setNeedsLayout();
    layoutIfNeeded();

    std::weak_ptr<KSAppSwitcherSnapshotView> weakSelf = sharedFromThis<KSAppSwitcherSnapshotView>();
    _updateCrossfadeView->crossfadeWithCompletion([weakSelf, context] {
        const auto self = weakSelf.lock();
        if (!self)
            return;
        // A synchronous load may have replaced the image meanwhile; that one stays.
        if (self->_snapshotContext == context)
            self->_containerView->addSubview(context->snapshotImageView);
        if (self->_updateCrossfadeView)
            self->_updateCrossfadeView->removeFromSuperview();
        self->_updateCrossfadeView = nullptr;
        self->setNeedsLayout();
        self->_updateTranslucency();
        if (!self->_deferredUpdateSnapshotContext)
            return;
        // After the turn that cleared the cross-fade, show the newest image that waited for it.
        DispatchQueue::main()->async([weakSelf] {
            const auto self = weakSelf.lock();
            if (!self || !self->_deferredUpdateSnapshotContext)
                return;
            const auto deferred = std::exchange(self->_deferredUpdateSnapshotContext, nullptr);
            self->_crossfadeToNewSnapshotImage(deferred->snapshotImageView->image(), deferred);
        });
    });
}

void KSAppSwitcherSnapshotView::_fadeInContext(const std::shared_ptr<Context>& context) {
    _snapshotContext = context;
    const auto& imageView = context->snapshotImageView;
    imageView->setAlpha(0);
    _containerView->addSubview(imageView);
    setNeedsLayout();
    layoutIfNeeded();
    std::weak_ptr<KSAppSwitcherSnapshotView> weakSelf = sharedFromThis<KSAppSwitcherSnapshotView>();
    TKView::animateWithDurationAnimationsCompletion(
        _visible ? kFadeInDuration : 0, [imageView] { imageView->setAlpha(1); },
        [weakSelf](bool) {
            if (const auto self = weakSelf.lock())
                self->_updateTranslucency();
        });
}

Rect KSAppSwitcherSnapshotView::_backstopFrame() const {
    const double pixel = 1 / TKScreen::mainScreen()->scale();
    return bounds().insetBy(pixel, pixel);
}

void KSAppSwitcherSnapshotView::_updateTranslucency() {
    const auto snapshot = _snapshotContext ? _snapshotContext->snapshot : nullptr;
    if (snapshot) {
        if (_backstopLayer)
            _backstopLayer->removeFromSuperlayer();
        _backstopLayer = nullptr;
    } else {
        if (!_backstopLayer) {
            _backstopLayer = std::make_shared<TKLayer>();
            _backstopLayer->setCornerRadius(cornerRadius());
            layer()->insertSublayerAtIndex(_backstopLayer, 0);
        }
        _backstopLayer->setFrame(_backstopFrame());
        _backstopLayer->setBackgroundColor(TKColor::whiteColor());
    }
    setWallpaperStyle(snapshot && snapshot->backgroundStyle() != 0
                          ? KSWallpaperStyleForBackgroundStyle(snapshot->backgroundStyle())
                          : KSWallpaperStyleHidden);
}

Rect KSAppSwitcherSnapshotView::_snapshotImageFrameForContext(const Context& context) const {
    // A snapshot's content sits at its content frame within the reference
    // frame; an image without one fills the container.
    if (!context.snapshot || context.snapshot->contentFrame().isEmpty())
        return _containerView->bounds();
    Rect frame = context.snapshot->contentFrame();
    frame.origin.x += context.snapshotReferenceFrame.minX();
    frame.origin.y += context.snapshotReferenceFrame.minY();
    return frame;
}

void KSAppSwitcherSnapshotView::layoutSubviews() {
    KSSwitcherWallpaperPageContentView::layoutSubviews();
    _containerView->setFrame(bounds());
    if (_updateCrossfadeView)
        _updateCrossfadeView->setFrame(_containerView->bounds());
    if (_snapshotContext && _snapshotContext->snapshotImageView)
        _snapshotContext->snapshotImageView->setFrame(_snapshotImageFrameForContext(*_snapshotContext));
    if (_backstopLayer)
        _backstopLayer->setFrame(_backstopFrame());
}
