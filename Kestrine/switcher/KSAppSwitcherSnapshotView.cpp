/*
 * Shows an application's stored pictures on its switcher card and swaps them as they change. A
 * load first picks a snapshot into a Context, which then carries the snapshot, its reference frame
 * and its image view. The synchronous load replaces the view at once; the asynchronous one reads
 * and decodes on a queue, returns to the main thread and fades. While one update cross-fade runs,
 * the newest picture to arrive waits in _deferredUpdateSnapshotContext. Layout places the pictures
 * as taken and turns their container to suit the card. Leaving for the application can add a
 * second, zoom-up Context.
 */
#include "switcher/KSAppSwitcherSnapshotView.h"

#include "animations/KSZoomViewScaledRect.h"
#include "base/KSShellServices.h"

#include "animations/KSZoomableCrossfadeView.h"
#include "applications/KSApplication.h"
#include "applications/KSStateSettings.h"
#include "backlight/KSOrientationLockManager.h"
#include "base/KSLog.h"
#include "scenes/KSDisplayItem.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSSceneLayoutCoordinateSpace.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "settings/KSAppSwitcherSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "switcher/KSAppSwitcherModel.h"
#include "switcher/KSSwitcherCardStatusBar.h"
#include "switcher/KSSwitcherSnapshotImageView.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/FileManager.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"
#include "vistage/VGApplicationSnapshot.h"
#include "vistage/VGInterfaceOrientation.h"

namespace {

// Every content type, or only launch images (generated and from the bundle);
// every status-bar state but the double-height one.
constexpr std::uint64_t kAnyContentType = ~std::uint64_t{0};
constexpr std::uint64_t kLaunchImageContentTypes = 6;
constexpr std::uint64_t kStatusBarStatesButDoubleHeight = ~std::uint64_t{4};

const std::shared_ptr<KSAppSwitcherSettings>& switcherSettings() {
    return KSShellServices::current().settings().prototypeController()->rootSettings()->appSwitcherSettings();
}

bool snapshotsAreSimplifiedAway() {
    return switcherSettings()->shouldSimplifyForOptions(KSAppSwitcherSettings::kSimplicityNoSnapshots);
}

// A picture of this variant is a reduced one; loading it sets _needsZoomUpImage, which makes
// viewDismissing fetch a full one.
bool isDownscaled(const VGApplicationSnapshot& snapshot) {
    return snapshot.variantID() == KSApplicationSnapshots::kDownscaledSnapshotVariantIdentifier;
}

std::shared_ptr<KSLayoutState> layoutStateOfRequest(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    return request && request->applicationContext() ? request->applicationContext()->layoutState() : nullptr;
}

Size transposed(const Size& size) { return Size{size.height, size.width}; }

// The view holding `view`, filling it; what a cross-fade fades.
std::shared_ptr<TKView> wrapperOf(const std::shared_ptr<TKView>& view) {
    // Both sides of a cross-fade get such a wrapper, so the image view itself sits inside the
    // cross-fade while it runs; the update's completion puts it back into the container.
    const auto wrapper = std::make_shared<TKView>();
    wrapper->addSubview(view);
    return wrapper;
}

} // namespace

std::shared_ptr<KSAppSwitcherSnapshotView> KSAppSwitcherSnapshotView::appSwitcherSnapshotViewForDisplayItem(
    std::shared_ptr<const KSDisplayItem> displayItem, TKInterfaceOrientation orientation,
    bool preferringDownscaledSnapshot, bool loadAsync, std::shared_ptr<DispatchQueue> queue) {
    // Looked up before the next statement moves displayItem into the view.
    auto application = KSAppSwitcherModel::applicationForDisplayItem(*displayItem);
    auto view = std::make_shared<KSAppSwitcherSnapshotView>(TKScreen::mainScreen()->bounds(), std::move(displayItem),
                                                            std::move(application), preferringDownscaledSnapshot,
                                                            std::move(queue));
    // This and the steps below wait until make_shared has returned: an object has no shared
    // pointer to itself during its constructor, and the asynchronous load takes one through
    // sharedFromThis.
    view->addSubview(view->_containerView);
    view->setOrientationWithBehavior(orientation,
                                     loadAsync ? KSAppSwitcherSnapshotOrientationBehavior::ReloadAsynchronously
                                               : KSAppSwitcherSnapshotOrientationBehavior::ReloadSynchronously,
                                     preferringDownscaledSnapshot);
    // An asynchronous load has usually brought no picture by now, so this puts the white backstop
    // in place until one arrives.
    view->_updateTranslucency();
    if (view->_application && !snapshotsAreSimplifiedAway()) {
        // The handler holds the view weakly, so it does not keep the view alive itself. The
        // simplicity setting is read once here: a view made while snapshots are simplified away
        // does not follow later snapshot changes.
        std::weak_ptr<KSAppSwitcherSnapshotView> weakView = view;
        NotificationCenter::defaultCenter()->addObserver(
            view, std::string(KSApplicationSnapshotChangedNotification), view->_application,
            [weakView](const Notification& notification) {
                if (const auto self = weakView.lock())
                    self->_snapshotChanged(notification);
            });
    }
    return view;
}

KSAppSwitcherSnapshotView::KSAppSwitcherSnapshotView(const Rect& frame,
                                                     std::shared_ptr<const KSDisplayItem> displayItem,
                                                     std::shared_ptr<KSApplication> application,
                                                     bool preferringDownscaledSnapshot,
                                                     std::shared_ptr<DispatchQueue> queue)
    : KSSwitcherWallpaperPageContentView(frame), _displayItem(std::move(displayItem)),
      _application(std::move(application)), _queue(std::move(queue)),
      _containerView(std::make_shared<TKView>(frame)), _preferringDownscaledSnapshot(preferringDownscaledSnapshot) {
    _containerView->setBackgroundColor(TKColor::clearColor());
}

// --- Choosing and loading

void KSAppSwitcherSnapshotView::setOrientationWithBehavior(TKInterfaceOrientation orientation,
                                                           KSAppSwitcherSnapshotOrientationBehavior behavior,
                                                           bool preferringDownscaledSnapshot) {
    // Compared before setOrientation stores the new value; afterwards the two would be equal and
    // no reload would follow.
    const bool changed = orientation != this->orientation();
    setOrientation(orientation);
    if (!changed)
        return;
    switch (behavior) {
    case KSAppSwitcherSnapshotOrientationBehavior::ReloadSynchronously:
        _loadSnapshotSync(preferringDownscaledSnapshot);
        break;
    case KSAppSwitcherSnapshotOrientationBehavior::ReloadAsynchronously:
        _loadSnapshotAsync(preferringDownscaledSnapshot);
        break;
    case KSAppSwitcherSnapshotOrientationBehavior::MarkOnly:
        // Keeps the picture on show; the layout pass turns it to the new orientation.
        setNeedsLayout();
        break;
    }
}

// Switches the loads between any picture and launch images alone, then reloads. The early return
// spares a reload when nothing changes.
void KSAppSwitcherSnapshotView::setShouldTransitionToDefaultPng(bool transition) {
    if (transition == _shouldTransitionToDefaultPng)
        return;
    _shouldTransitionToDefaultPng = transition;
    _loadSnapshotAsync(_preferringDownscaledSnapshot);
}

// Picks the snapshot that suits the card now and the frame its content is measured in, without
// putting anything on screen. The result is a fresh Context on each call and is not null, but its
// snapshot may be: without an application, or when the application has no match. Callers test the
// snapshot or the image made from it. The synchronous and asynchronous loads pass no layout state;
// the zoom-up load passes the one of the transition.
std::shared_ptr<KSAppSwitcherSnapshotView::Context>
KSAppSwitcherSnapshotView::_contextForAvailableSnapshot(const std::shared_ptr<KSLayoutState>& layoutState,
                                                        bool preferringDownscaled, bool defaultImageOnly) const {
    const auto screen = TKScreen::mainScreen();
    auto context = std::make_shared<Context>();
    if (!_application) {
        context->snapshotReferenceFrame = Rect{Point{}, screen->bounds().size};
        return context;
    }
    // A locked rotation wins over the card's own orientation. If the outcome is 0, or one the main
    // scene does not support, the application chooses the orientation it would be activated in.
    const auto lockManager = KSShellServices::current().backlight().orientationLockManager();
    auto orientation = static_cast<std::int64_t>(lockManager->isUserLocked() ? lockManager->userLockOrientation()
                                                                               : this->orientation());
    if (orientation == 0 || !_application->scenes().mainSceneSupportsInterfaceOrientation(orientation))
        orientation = _application->scenes().activationInterfaceOrientationForOrientation(orientation);
    // The default is the application's launching size at the origin. Beside a pinned side
    // application the primary one takes a smaller part of the screen, so its frame in that layout
    // replaces the default, provided the layout controller and an identified primary element
    // exist.
    context->snapshotReferenceFrame = Rect{Point{}, _application->defaultLaunchingSizeForScreen(*screen)};
    if (KSLayoutStateHasPinnedSideApplication(layoutState)) {
        const auto layout = KSSceneLayoutViewController::mainDisplayLayoutViewController();
        const auto primary = layoutState->elementWithRole(KSLayoutRole::Primary);
        if (layout && primary && primary->identifier())
            context->snapshotReferenceFrame =
                layout->referenceFrameForIdentifierInLayoutState(*primary->identifier(), layoutState);
    }
    // The search uses the size of the reference frame settled above, so a zoom-up beside a pinned
    // application asks for a picture of that narrower size. Without the downscaled preference no
    // variant is named.
    context->snapshot =
        _application->snapshots()
            .bestSnapshotWithImageNameSceneIDScaleSizeContentTypeMaskStatusBarStateMaskLaunchingOrientation(
                std::string(kSnapshotImageName), _application->scenes().mainSceneID(), screen->scale(),
                context->snapshotReferenceFrame.size,
                defaultImageOnly ? kLaunchImageContentTypes : kAnyContentType,
                kStatusBarStatesButDoubleHeight, orientation,
                preferringDownscaled
                    ? std::optional<std::string>(KSApplicationSnapshots::kDownscaledSnapshotVariantIdentifier)
                    : std::nullopt);
    return context;
}

std::shared_ptr<TKImage>
KSAppSwitcherSnapshotView::_syncImageFromSnapshot(const std::shared_ptr<VGApplicationSnapshot>& snapshot) const {
    if (!snapshot)
        return nullptr;
    auto image = snapshot->imageForInterfaceOrientation(0);
    // The card holds the image from now on; the snapshot need not keep a copy.
    snapshot->purgeImage();
    return image;
}

// Replaces the picture within this call, without a fade, reading the image on the calling thread.
// If no image is found, or snapshots are simplified away, the previous Context and its view stay
// as they are.
void KSAppSwitcherSnapshotView::_loadSnapshotSync(bool preferringDownscaled) {
    const auto context = _contextForAvailableSnapshot(nullptr, preferringDownscaled, _shouldTransitionToDefaultPng);
    if (!snapshotsAreSimplifiedAway()) {
        if (const auto image = _syncImageFromSnapshot(context->snapshot)) {
            if (_snapshotContext && _snapshotContext->snapshotImageView)
                _snapshotContext->snapshotImageView->removeFromSuperview();
            // The new Context goes in before the layout pass runs, since _layoutContainer takes
            // the image's frame from it. A cross-fade still under way sees in its completion that
            // the current Context is no longer its own.
            _snapshotContext = context;
            context->snapshotImageView = _makeImageView(image);
            _containerView->addSubview(context->snapshotImageView);
            setNeedsLayout();
            _needsZoomUpImage = isDownscaled(*context->snapshot);
            _loadedImage = true;
        } else {
            KSLogCommon().info("[defaultImage; snapshotView sync] no snapshot info for [%@]",
                               _displayItem->description());
        }
    }
    // Runs after a failed load too: with no snapshot at all the card gets its white backstop and
    // no wallpaper.
    _updateTranslucency();
}

// Has three outcomes: no snapshot leaves the card as it is, a cached image goes straight to the
// fade, and anything else is read from its file on the queue.
void KSAppSwitcherSnapshotView::_loadSnapshotAsync(bool preferringDownscaled) {
    const auto context = _contextForAvailableSnapshot(nullptr, preferringDownscaled, _shouldTransitionToDefaultPng);
    const auto& snapshot = context->snapshot;
    if (!snapshot) {
        KSLogCommon().info("[defaultImage; snapshotView async] no snapshot (or default image) for [%@]",
                           _displayItem->description());
        return;
    }
    // An image already in memory is shown at once, without a trip through the queue.
    if (const auto cached = snapshot->cachedImageForInterfaceOrientation(0)) {
        _crossfadeToNewSnapshotImage(cached, context);
        KSLogCommon().info("[defaultImage; snapshotView] grabbed cached snapshot for %{public}@",
                           snapshot->imagePath());
        return;
    }
    _loadImageAsyncFromSnapshotContext(context);
}

// Goes from the main thread to the queue and back. The block holds the view weakly, so a slow read
// does not prolong its life, and holds the Context strongly, so the snapshot's path and scale stay
// readable. The display item is copied in so that the log lines need no view.
void KSAppSwitcherSnapshotView::_loadImageAsyncFromSnapshotContext(const std::shared_ptr<Context>& context) {
    // The settings belong to the main thread: asked before the hop, as the last step before reading the file.
    if (snapshotsAreSimplifiedAway())
        return;
    std::weak_ptr<KSAppSwitcherSnapshotView> weakSelf = sharedFromThis<KSAppSwitcherSnapshotView>();
    _queue->async([weakSelf, context, item = _displayItem] {
        // Read on the queue: a view invalidated meanwhile needs no image.
        const auto keepGoing = [&weakSelf] {
            const auto self = weakSelf.lock();
            return self && !self->_invalidated;
        };
        if (!keepGoing())
            return;
        const auto& snapshot = context->snapshot;
        // Noted together with the image and handed on with it, so that _needsZoomUpImage is set
        // from the very snapshot that was read.
        const bool downscaled = isDownscaled(*snapshot);
        const auto data = FileManager::readFile(snapshot->imagePath(), StoredFileKind::Picture);
        if (!data) {
            KSLogCommon().info("[defaultImage; snapshotView async] Couldn't create data provider for async image "
                               "loading [%@] [%@]",
                               item->description(), snapshot->description());
            return;
        }
        // Decoded here in full, PNG or JPEG, so that drawing it on the main thread decodes nothing.
        auto image = TKImage::imageWithDataScale(*data, snapshot->imageScale());
        if (!image) {
            KSLogCommon().info(
                "[defaultImage; snapshotView async] Couldn't generate image from PNG provider for [%@] [%@]",
                item->description(), snapshot->description());
            return;
        }
        // Asked a second time because reading and decoding take a while; a view that went away
        // meanwhile needs no trip to the main thread.
        if (!keepGoing())
            return;
        // The view can still be invalidated or released while this block waits its turn, so the
        // test is made once more on the main thread.
        DispatchQueue::main()->async([weakSelf, image, context, downscaled] {
            const auto self = weakSelf.lock();
            if (self && !self->_invalidated)
                self->_snapshotImageLoaded(image, context, downscaled);
        });
    });
}

void KSAppSwitcherSnapshotView::_snapshotImageLoaded(const std::shared_ptr<TKImage>& image,
                                                     const std::shared_ptr<Context>& context, bool downscaled) {
    _loadedImage = true;
    KSLogCommon().info("[defaultImage; snapshotView async] generated snapshot image from file at %{public}@",
                       context->snapshot->imagePath());
    _crossfadeToNewSnapshotImage(image, context);
    _needsZoomUpImage = downscaled;
}

// Reloads when the application's snapshots change. Notices that repeat the last sequence number
// are skipped: after 3, the numbers 4, 4, 5 load twice. A notice without a number reloads
// regardless and sets the stored number to 0, so that 4, none, 4 loads three times.
void KSAppSwitcherSnapshotView::_snapshotChanged(const Notification& notification) {
    if (notification.object() != _application)
        return;
    const Value& sequence =
        notification.userInfo()[std::string(KSApplicationSnapshotChangedSequenceUserInfoKey)];
    if (!sequence.isNumber()) {
        _loadSnapshotAsync(_preferringDownscaledSnapshot);
        _lastSnapshotSequenceNumber = 0;
        return;
    }
    const std::int64_t number = sequence.integerValue();
    if (number == _lastSnapshotSequenceNumber)
        return;
    _loadSnapshotAsync(_preferringDownscaledSnapshot);
    _lastSnapshotSequenceNumber = number;
}

// --- Showing images

void KSAppSwitcherSnapshotView::setDrawsCopiesAtPixelsPerPoint(std::optional<double> pixelsPerPoint) {
    // Applies to the picture on show now; the value is not stored, so with no picture the call
    // does nothing.
    if (_snapshotContext && _snapshotContext->snapshotImageView)
        _snapshotContext->snapshotImageView->setDrawsCopyAtPixelsPerPoint(pixelsPerPoint);
}

std::shared_ptr<KSSwitcherSnapshotImageView>
KSAppSwitcherSnapshotView::_makeImageView(const std::shared_ptr<TKImage>& image) const {
    auto imageView = KSSwitcherSnapshotImageView::withImage(image);
    _configureSnapshotImageView(*imageView);
    return imageView;
}

// A classic application's picture may be stretched differently in width and height to fill its
// frame. Contents count as opaque unless the application is translucent; a card without an
// application is scaled evenly and counts as opaque.
void KSAppSwitcherSnapshotView::_configureSnapshotImageView(KSSwitcherSnapshotImageView& imageView) const {
    _setCornerRadiusIfNecessaryForSnapshotImageView(imageView);
    imageView.setUsesNonuniformScaling(_application && _application->classic().isClassic());
    imageView.setHasOpaqueContents(!_application || !_application->isTranslucent());
}

void KSAppSwitcherSnapshotView::_setCornerRadiusIfNecessaryForSnapshotImageView(
    KSSwitcherSnapshotImageView& imageView) const {
    // A classic application's picture sits inside black bars that keep
    // square corners, unless it is scaled to fill the screen.
    if (!_application || !_application->classic().isClassic() || _application->classic().classicAppFullScreen())
        imageView.setCornerRadius(cornerRadius());
}

// Decides how a loaded picture gets on screen. During an update cross-fade it waits, and a newer
// one takes the place of an older one waiting: if C and then D arrive while A fades to B, D
// follows B and C is dropped. Otherwise it cross-fades from the current picture, or fades in when
// there is none.
void KSAppSwitcherSnapshotView::_crossfadeToNewSnapshotImage(const std::shared_ptr<TKImage>& image,
                                                             const std::shared_ptr<Context>& context) {
    // The view is made even for a picture that has to wait, because the deferred path later reads
    // the image back from it. A Context returning from that wait already has its view, which is
    // configured again: setCornerRadius reaches the current and zoom-up views but not the waiting
    // one.
    if (!context->snapshotImageView)
        context->snapshotImageView = _makeImageView(image);
    else
        _configureSnapshotImageView(*context->snapshotImageView);
    if (_updateCrossfadeView) {
        _deferredUpdateSnapshotContext = context;
        return;
    }
    // The same Context on both sides would put a single image view into both wrappers of a
    // cross-fade.
    if (context == _snapshotContext)
        return;
    if (_snapshotContext && _snapshotContext->snapshotImageView)
        _crossfadeFromCurrentContextTo(context);
    else
        _fadeInContext(context);
}

void KSAppSwitcherSnapshotView::_crossfadeFromCurrentContextTo(const std::shared_ptr<Context>& context) {
    _updateCrossfadeView = KSZoomableCrossfadeView::crossfadeViewWithStartView(
        wrapperOf(_snapshotContext->snapshotImageView), wrapperOf(context->snapshotImageView),
        _application && _application->isTranslucent());
    _containerView->addSubview(_updateCrossfadeView);
    // A card that is not visible gets a duration of 0 but takes the same path, so the completion
    // still does its tidying.
    _updateCrossfadeView->setAnimationFactory(
        SWUIAnimationFactory::factoryWithDuration(_visible ? kCrossfadeDuration : 0));
    // From here on layout, corners and background follow the new picture; the old one lives on
    // inside the cross-fade view. The layout is forced before the fade starts, so that the new
    // image view has its frame from the first step of the animation.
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
        // Cleared before the waiting picture is tried, since _crossfadeToNewSnapshotImage defers
        // everything while this is set.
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
            // The slot is emptied before the call. If another cross-fade has begun since the
            // completion, the call stores this Context in the slot again, and clearing it
            // afterwards would lose the picture.
            const auto deferred = std::exchange(self->_deferredUpdateSnapshotContext, nullptr);
            self->_crossfadeToNewSnapshotImage(deferred->snapshotImageView->image(), deferred);
        });
    });
}

// Brings in a picture where there was none before. It is laid out while transparent, so that the
// animation changes its opacity and not its frame. The backstop is brought up to date in the
// completion, which keeps the white behind the half-transparent picture during the fade.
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

// --- Going into the application

void KSAppSwitcherSnapshotView::viewPresenting(const std::shared_ptr<const KSDisplayItem>& item, bool interactive,
                                               double initialProgress,
                                               const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    // Kept for interactionDidEnd, which needs the direction to tell whether the status bar should
    // stay hidden.
    _presenting = true;
    _interactive = interactive;
    // An interactive transition fades the bar out over its usual duration; any other hides it at
    // once.
    KSSwitcherCardStatusBar::setAlpha(_fakeStatusBar, 0, interactive ? KSSwitcherCardStatusBar::kFadeDuration : 0);
    KSSwitcherWallpaperPageContentView::viewPresenting(item, interactive, initialProgress, request);
}

void KSAppSwitcherSnapshotView::viewDismissing(const std::shared_ptr<const KSDisplayItem>& item, bool interactive,
                                               double initialProgress,
                                               const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    _presenting = false;
    // Runs before the bar's alpha is set below, because it may be what creates the bar.
    _prepareStatusBarForTransitionRequest(request, initialProgress);
    // Transitions name one item, and only the card of that item takes the zoom-up picture and the
    // two-application wallpaper.
    if (item && ObjectsEqual(item, _displayItem)) {
        const bool pinned = KSLayoutStateHasPinnedSideApplication(layoutStateOfRequest(request));
        if (pinned) {
            // Without animation the wallpaper changes at once, even if the caller is inside an
            // animation block. The flag outranks the snapshot's own background style in
            // _updateTranslucency.
            TKView::performWithoutAnimation([this] {
                _needsTwoAppZoomUpBackground = true;
                _updateTranslucency();
            });
        }
        // There are two reasons to swap pictures: the one on show is a reduced copy, or the
        // application is about to take a frame narrowed by a pinned one.
        if (_needsZoomUpImage || pinned)
            _crossfadeToZoomUpViewForTransitionRequest(request);
    }
    // Overrides the alpha that the preparation above took from the initial progress; an
    // interactive transition keeps that value as its start.
    if (!interactive)
        KSSwitcherCardStatusBar::setAlpha(_fakeStatusBar, 1, 0);
    KSSwitcherWallpaperPageContentView::viewDismissing(item, interactive, initialProgress, request);
}

// The bar stays hidden in one case, a presentation that was committed. A cancelled presentation
// and a dismissal, committed or not, fade it back in.
void KSAppSwitcherSnapshotView::interactionDidEnd(bool committed) {
    if (!(_presenting && committed))
        KSSwitcherCardStatusBar::setAlpha(_fakeStatusBar, 1, KSSwitcherCardStatusBar::kFadeDuration);
    _interactive = false;
}

// Loads a full picture and cross-fades to it while the card grows. Building and laying out happen
// without animation, so that the views start in their final places; the fade itself begins after
// that block, where animations work again.
void KSAppSwitcherSnapshotView::_crossfadeToZoomUpViewForTransitionRequest(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    bool loaded = false;
    TKView::performWithoutAnimation([&] {
        loaded = _loadZoomUpSnapshotSyncForTransitionRequest(request);
        if (!loaded || !_snapshotContext || !_snapshotContext->snapshotImageView)
            return;
        // A zoom-up cross-fade from an earlier transition gives way to the new one, so that two do
        // not lie on top of each other in the container.
        if (_zoomUpCrossfadeView)
            _zoomUpCrossfadeView->removeFromSuperview();
        _zoomUpCrossfadeView = KSZoomableCrossfadeView::crossfadeViewWithStartView(
            wrapperOf(_snapshotContext->snapshotImageView), wrapperOf(_zoomUpSnapshotContext->snapshotImageView),
            _application && _application->isTranslucent());
        _zoomUpCrossfadeView->setAnimationFactory(SWUIAnimationFactory::factoryWithDuration(
            TKAccessibilitySettings::sharedInstance()->isReduceMotionEnabled() ? 0 : kZoomUpCrossfadeDuration));
        _containerView->addSubview(_zoomUpCrossfadeView);
        setNeedsLayout();
        layoutIfNeeded();
    });
    // The check leaves alone a view that has already faded, as when a later load found no picture.
    // No completion is passed, so the zoom-up view stays in the container once the fade is over.
    if (_zoomUpCrossfadeView && !_zoomUpCrossfadeView->isCrossfaded())
        _zoomUpCrossfadeView->crossfadeWithCompletion(nullptr);
}

bool KSAppSwitcherSnapshotView::_loadZoomUpSnapshotSyncForTransitionRequest(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    // No reduced variant is preferred here, whatever the card was made with. The layout state lets
    // the reference frame follow the primary application beside a pinned one.
    const auto context =
        _contextForAvailableSnapshot(layoutStateOfRequest(request), false, _shouldTransitionToDefaultPng);
    const auto image = snapshotsAreSimplifiedAway() ? nullptr : _syncImageFromSnapshot(context->snapshot);
    if (!image) {
        KSLogCommon().info("[defaultImage; snapshotZoomUpView sync] no snapshot info for [%@]",
                           _displayItem->description());
        return false;
    }
    if (_zoomUpSnapshotContext && _zoomUpSnapshotContext->snapshotImageView)
        _zoomUpSnapshotContext->snapshotImageView->removeFromSuperview();
    // The new view is not added to the container here; the caller wraps it for the cross-fade. On
    // the failure path above, the earlier zoom-up Context stays.
    _zoomUpSnapshotContext = context;
    context->snapshotImageView = _makeImageView(image);
    return true;
}

// --- Fake status bar

void KSAppSwitcherSnapshotView::_prepareStatusBarForTransitionRequest(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request, double initialProgress) {
    const auto& applicationContext = request ? request->applicationContext() : nullptr;
    // The bar is prepared when the transition's primary entity is an application and is this
    // card's own. In other cases the stored frame, and the bar if there is one, stay unchanged.
    const auto entity = applicationContext
                            ? std::dynamic_pointer_cast<KSWorkspaceApplication>(
                                  applicationContext->entityForLayoutRole(KSLayoutRole::Primary))
                            : nullptr;
    const auto layout = KSSceneLayoutViewController::mainDisplayLayoutViewController();
    if (!entity || !_application || entity->application() != _application || !layout)
        return;
    const auto layoutState = applicationContext->layoutState();
    const Rect reference = layout->referenceFrameForEntityInLayoutState(*entity, layoutState);
    // Kept in a member because later layout passes use it too. With a layout state the frame is
    // converted from the layout view's coordinates into those of that layout; without one it is
    // taken as it is.
    _statusBarLayoutFrame =
        layoutState ? layout->coordinateSpaceForLayoutContext(*layoutState)->convertRectFromCoordinateSpace(
                          reference, layout->view().get())
                    : reference;
    TKView::performWithoutAnimation([&] {
        _createStatusBarIfNeeded();
        _layoutFakeStatusBar();
        // The bar starts where the transition stands: an initial progress of 0.25 gives an alpha
        // of 0.75.
        if (_fakeStatusBar)
            _fakeStatusBar->setAlpha(1 - initialProgress);
    });
}

void KSAppSwitcherSnapshotView::_createStatusBarIfNeeded() {
    // One bar serves the card from then on. If none could be made, the next transition tries
    // again.
    if (_fakeStatusBar || !_application)
        return;
    // The stored pictures carry the application's own bar: the card's bar draws nothing over it.
    _fakeStatusBar = KSSwitcherCardStatusBar::makeForApplication(*_application, false, false);
    if (_fakeStatusBar)
        _containerView->addSubview(_fakeStatusBar);
}

void KSAppSwitcherSnapshotView::_layoutFakeStatusBar() {
    if (!_fakeStatusBar)
        return;
    // Until a transition has supplied a frame, the bar is placed within the whole container.
    const Rect base = _statusBarLayoutFrame.isEmpty() ? _containerView->bounds() : _statusBarLayoutFrame;
    _fakeStatusBar->setFrame(KSSwitcherCardStatusBar::frameInRect(*_fakeStatusBar, *_application, base, orientation()));
    // Images and cross-fade views are added to the container after the bar may already be there,
    // and would cover it.
    _containerView->bringSubviewToFront(_fakeStatusBar);
}

// --- Corners, backstop and wallpaper

void KSAppSwitcherSnapshotView::setCornerRadius(double radius) {
    // Compared before the base class stores the new radius. The image views round their own
    // corners, so the radius is passed on to each of them and to the backstop.
    const bool changed = radius != cornerRadius();
    KSSwitcherWallpaperPageContentView::setCornerRadius(radius);
    if (!changed)
        return;
    for (const auto& context : {_snapshotContext, _zoomUpSnapshotContext}) {
        if (context && context->snapshotImageView)
            _setCornerRadiusIfNecessaryForSnapshotImageView(*context->snapshotImageView);
    }
    _updateBackstopPath();
}

// Lies one pixel inside the card on every side: at a scale of 2 the inset is 0.5 points, so a card
// of 390 by 844 has a backstop of 389 by 843.
Rect KSAppSwitcherSnapshotView::_backstopFrame() const {
    const double pixel = 1 / TKScreen::mainScreen()->scale();
    return bounds().insetBy(pixel, pixel);
}

void KSAppSwitcherSnapshotView::_updateBackstopPath() {
    if (_backstopLayer)
        _backstopLayer->setCornerRadius(cornerRadius());
}

// Chooses what lies behind the picture. Without a snapshot the backstop is white, for a classic
// application it is black, and otherwise there is none, so that a translucent picture shows the
// wallpaper. It must run after each change of the current snapshot or of the two-application flag,
// since it derives both backstop and wallpaper from them.
void KSAppSwitcherSnapshotView::_updateTranslucency() {
    const auto snapshot = _snapshotContext ? _snapshotContext->snapshot : nullptr;
    std::shared_ptr<const TKColor> colour;
    if (!snapshot)
        colour = TKColor::whiteColor();
    else if (_application && _application->classic().isClassic())
        colour = TKColor::blackColor();
    if (colour) {
        if (!_backstopLayer) {
            _backstopLayer = std::make_shared<TKLayer>();
            // Index 0 puts the layer beneath the container's, so the picture covers it.
            layer()->insertSublayerAtIndex(_backstopLayer, 0);
        }
        _backstopLayer->setFrame(_backstopFrame());
        _backstopLayer->setBackgroundColor(colour);
        _updateBackstopPath();
    } else if (_backstopLayer) {
        _backstopLayer->removeFromSuperlayer();
        _backstopLayer = nullptr;
    }
    // The pinned layout comes first, then the style stored with the snapshot. A style of 0, or no
    // snapshot, hides the wallpaper.
    if (_needsTwoAppZoomUpBackground)
        setWallpaperStyle(KSWallpaperStylePinnedSideApplications);
    else if (snapshot && snapshot->backgroundStyle() != 0)
        setWallpaperStyle(KSWallpaperStyleForBackgroundStyle(snapshot->backgroundStyle()));
    else
        setWallpaperStyle(KSWallpaperStyleHidden);
}

// --- Layout

TKInterfaceOrientation KSAppSwitcherSnapshotView::_containerOrientation() const {
    const auto& snapshot = _snapshotContext ? _snapshotContext->snapshot : nullptr;
    return snapshot ? static_cast<TKInterfaceOrientation>(snapshot->interfaceOrientation())
                    : TKInterfaceOrientation::Unknown;
}

// The orientation the container is turned to. When the picture was taken exactly opposite to the
// card, the card's own is used, which makes the rotation in layoutSubviews 0: a portrait picture
// on an upside-down card stays upright there instead of standing on its head.
TKInterfaceOrientation KSAppSwitcherSnapshotView::_transformOrientation() const {
    const auto container = _containerOrientation();
    const auto own = orientation();
    return VGOppositeInterfaceOrientation(static_cast<std::int64_t>(container)) == static_cast<std::int64_t>(own) &&
                   own != TKInterfaceOrientation::Unknown
               ? own
               : container;
}

// Works in steps: the content frame is scaled for a classic application, moved by the origin of
// its reference frame, and last turned from portrait into the container's orientation. The order
// matters, because the reference origin is in portrait coordinates too.
Rect KSAppSwitcherSnapshotView::_snapshotImageFrameForContext(const Context& context) const {
    // A snapshot's content sits at its content frame within the reference
    // frame; an image without one fills the container.
    if (!context.snapshot || context.snapshot->contentFrame().isEmpty())
        return _containerView->bounds();
    Rect frame = context.snapshot->contentFrame();
    Rect reference = context.snapshotReferenceFrame;
    if (_application && _application->classic().isClassic()) {
        // The picture of a compatibility-mode application is scaled into the
        // frame its mode takes on the screen.
        double scale = 1;
        // The call also fills in scale, and its frame replaces the one stored in the Context.
        reference = _application->classic().snapshotFrameForClassicInsideBoundsForOrientationScaleFactor(
            TKScreen::mainScreen()->bounds(), 1, &scale);
        frame = KSZoomViewScaledRect(frame, scale, Point{});
    }
    // The content frame is relative to the reference frame: content at (0, 20) in a reference at
    // (100, 0) lands at (100, 20).
    frame.origin.x += reference.minX();
    frame.origin.y += reference.minY();
    const auto transform = _transformOrientation();
    // Portrait needs no conversion, and an orientation that is not valid, as with no snapshot, has
    // none to apply.
    if (transform != TKInterfaceOrientation::Portrait && TKInterfaceOrientationIsValid(transform))
        frame = TKRectFromPortraitToInterfaceOrientation(frame, TKScreen::mainScreen()->bounds().size, transform);
    return frame;
}

// Sizes the container as the screen was when the picture was taken: on a 390 by 844 screen a
// landscape picture gets 844 by 390. The cross-fades fill the container, so a frame computed for
// an image holds both directly in it and inside a cross-fade.
void KSAppSwitcherSnapshotView::_layoutContainer() {
    const Size reference = TKScreen::mainScreen()->bounds().size;
    _containerView->setFrame(
        Rect{Point{}, TKInterfaceOrientationIsLandscape(_containerOrientation()) ? transposed(reference) : reference});
    for (const auto& crossfade : {_updateCrossfadeView, _zoomUpCrossfadeView}) {
        if (crossfade)
            crossfade->setFrame(_containerView->bounds());
    }
    for (const auto& context : {_snapshotContext, _zoomUpSnapshotContext}) {
        if (context && context->snapshotImageView)
            context->snapshotImageView->setFrame(_snapshotImageFrameForContext(*context));
    }
    // The backstop belongs to the card's layer and not to the container, so it follows the card's
    // bounds and does not turn with the picture.
    if (_backstopLayer) {
        _backstopLayer->setFrame(_backstopFrame());
        _updateBackstopPath();
    }
    _layoutFakeStatusBar();
}

void KSAppSwitcherSnapshotView::layoutSubviews() {
    KSSwitcherWallpaperPageContentView::layoutSubviews();
    // The rotation of the last pass is taken off first: _layoutContainer sets the container's
    // frame, which under a rotation would describe the turned outline and not the container's own
    // size.
    _containerView->setTransform(AffineTransform::identity());
    _layoutContainer();

    const Rect own = bounds();
    Point center{own.midX(), own.midY()};
    // The default is to centre the container, which may be larger than the card; these two modes
    // align an edge instead. With a card 600 high and a portrait container 844 high the shift is
    // (600 - 844) / 2 = -122. Top then moves the centre from 300 to 422, which puts the
    // container's upper edge at 0; Bottom moves it to 178, which puts the lower edge at 600.
    if (_contentMode == TKViewContentMode::Top || _contentMode == TKViewContentMode::Bottom) {
        const Size container = _containerView->bounds().size;
        // A container turned by a quarter covers the card's height with its width.
        const bool orthogonal = TKInterfaceOrientationIsLandscape(orientation()) !=
                                TKInterfaceOrientationIsLandscape(_containerOrientation());
        const double shift = (own.height() - (orthogonal ? container.width : container.height)) / 2;
        center.y += _contentMode == TKViewContentMode::Bottom ? shift : -shift;
    }
    _containerView->setCenter(center);

    // The images stand as they were taken; the container turns them into the card's orientation.
    const auto transformOrientation = _transformOrientation();
    // The angle is the difference of the two orientations, so a picture taken the way the card
    // stands is not turned at all.
    _containerView->setTransform(AffineTransform::makeRotation(
        TKInterfaceOrientationAngle(transformOrientation) - TKInterfaceOrientationAngle(orientation())));
    // The wallpaper gets the same orientation as the container, so that it agrees with the picture
    // in front of it.
    setDesiredWallpaperOrientation(transformOrientation);
}

void KSAppSwitcherSnapshotView::setContentMode(TKViewContentMode mode) {
    if (mode == _contentMode)
        return;
    // Stored for layoutSubviews, where Top and Bottom have an effect and the other modes leave the
    // container centred.
    _contentMode = mode;
    setNeedsLayout();
}

Size KSAppSwitcherSnapshotView::sizeThatFits(const Size&) const {
    const Size reference = TKScreen::mainScreen()->bounds().size;
    return TKInterfaceOrientationIsPortrait(orientation()) ? reference : transposed(reference);
}

std::string KSAppSwitcherSnapshotView::description() const {
    auto builder = SWDescriptionBuilder::builderWithObject(this);
    if (_application)
        builder.appendString(_application->bundleIdentifier());
    // The two orientations differ when the picture on show was taken in another orientation than
    // the card now has.
    builder.appendStringWithName(TKInterfaceOrientationName(orientation()), "Orientation");
    builder.appendStringWithName(TKInterfaceOrientationName(_containerOrientation()), "Container Orientation");
    builder.appendStringWithName(KSSwitcherWallpaperPageContentView::description(), "super");
    return builder.build();
}
