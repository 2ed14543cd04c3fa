/*
 * Builds a live stack of wallpaper, application picture and blur, and later trades it for one flat
 * rendering of itself. make() fills the blur container;
 * generateBlurredAppSnapshotWithCompletionHandler() waits for the layer commit and passes on to
 * _renderBlurWithCompletion(), whose callback puts the picture in and drops the container.
 * `_creatingBlur` and `_blurredAppSnapshotView` together keep a second rendering from starting.
 * The callbacks hold the placeholder weakly, so it may go away in the meantime and the caller's
 * completion still runs.
 */
#include "multitasking/KSAppResizingPlaceholderView.h"

#include "base/KSViewSnapshotting.h"
#include "multitasking/KSAppBackdropViewSettings.h"
#include "multitasking/KSAppResizingBlurContainerView.h"
#include "multitasking/KSSceneViewAppIconView.h"
#include "scenes/KSAppView.h"
#include "wallpaper/KSWallpaperEffectView.h"
#include "wallpaper/KSWallpaperStyle.h"

#include "dispatch/DispatchQueue.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLayerTransaction.h"

namespace {

// The home-screen wallpaper variant.
constexpr std::int64_t kHomeScreenWallpaperVariant = 1;

// A plain view showing what the snapshot view's layer shows, or the live
// snapshot when the application view has no scene snapshot.
std::shared_ptr<TKView> appPictureOf(const KSAppView& appView, const Rect& bounds) {
    // The scene snapshot view stays in its own hierarchy: a new view borrows its layer's contents,
    // crop and scale, because adding the original to the placeholder would take it from its
    // present superview.
    if (const auto& snapshot = appView.sceneSnapshotView()) {
        auto picture = std::make_shared<TKView>(bounds);
        const auto source = snapshot->layer();
        const auto layer = picture->layer();
        layer->setContents(source->contents());
        layer->setContentsRect(source->contentsRect());
        layer->setContentsScale(source->contentsScale());
        layer->setContentsGravity(TKLayerContentsGravityForContentMode(TKViewContentMode::ScaleToFill));
        return picture;
    }
    // May be null; the caller then leaves the picture out of the stack.
    auto picture = appView.liveSnapshotView();
    if (picture) {
        picture->layer()->setContentsGravity(TKLayerContentsGravityForContentMode(TKViewContentMode::ScaleToFill));
    }
    return picture;
}

} // namespace

std::shared_ptr<KSAppResizingPlaceholderView>
KSAppResizingPlaceholderView::make(const std::shared_ptr<KSAppView>& appView) {
    auto placeholder = std::make_shared<KSAppResizingPlaceholderView>(appView ? appView->frame() : Rect{});
    placeholder->_buildFromAppView(appView);
    return placeholder;
}

void KSAppResizingPlaceholderView::_buildFromAppView(const std::shared_ptr<KSAppView>& appView) {
    const Rect bounds = this->bounds();
    _blurContainerView = std::make_shared<KSAppResizingBlurContainerView>(bounds);
    // With no application the container holds the blur alone.
    if (appView) {
        const KSWallpaperStyle style = appView->_wallpaperStyle();
        // Only a style other than hidden or normal gets a wallpaper layer. Subviews go in bottom
        // to top, so wallpaper, picture and blur must be added in this order for the blur to lie
        // over both.
        if (style != KSWallpaperStyleHidden && style != KSWallpaperStyleNormal) {
            auto wallpaper = KSWallpaperEffectView::withWallpaperVariant(kHomeScreenWallpaperVariant);
            wallpaper->setFrame(bounds);
            wallpaper->setStyle(style);
            _blurContainerView->addSubview(wallpaper);
            _blurContainerView->setWallpaperEffectView(std::move(wallpaper));
        }
        if (auto picture = appPictureOf(*appView, bounds)) {
            _blurContainerView->addSubview(picture);
            _blurContainerView->setAppSnapshotView(std::move(picture));
        }
    }
    auto blur = std::make_shared<TKBackdropView>(bounds);
    TKBackdropViewSettings::make<KSAppBackdropViewSettings>()->applyToBackdropView(*blur);
    _blurContainerView->addSubview(blur);
    _blurContainerView->setBlurView(std::move(blur));
    addSubview(_blurContainerView);
}

KSAppResizingPlaceholderView::~KSAppResizingPlaceholderView() = default;

void KSAppResizingPlaceholderView::setAppIconView(const std::shared_ptr<KSSceneViewAppIconView>& view) {
    // Setting the same view again changes nothing: its opacity and its place among the subviews
    // stay as they are.
    if (view == _appIconView) {
        return;
    }
    if (_appIconView) {
        _appIconView->removeFromSuperview();
    }
    _appIconView = view;
    if (_appIconView) {
        _appIconView->setAlpha(1);
        addSubview(_appIconView);
    }
    setNeedsLayout();
}

void KSAppResizingPlaceholderView::generateBlurredAppSnapshotWithCompletionHandler(std::function<void()> completion) {
    // `_creatingBlur` is set from the first request until its picture is in place, so two requests
    // in a row queue a single commit handler.
    if (_blurredAppSnapshotView || _creatingBlur) {
        if (completion) {
            completion();
        }
        return;
    }
    _creatingBlur = true;
    std::weak_ptr<KSAppResizingPlaceholderView> weakSelf = sharedFromThis<KSAppResizingPlaceholderView>();
    // Rendering waits for the commit so that the layers just built have been handed over before
    // they are captured. The lambda is `mutable` so that the completion can be moved out of it.
    TKLayerTransaction::addCommitHandler([weakSelf, completion = std::move(completion)]() mutable {
        if (const auto self = weakSelf.lock()) {
            self->_renderBlurWithCompletion(std::move(completion));
        } else if (completion) {
            completion();
        }
    });
}

void KSAppResizingPlaceholderView::_renderBlurWithCompletion(std::function<void()> completion) {
    // The container can be cleared through its setter between the request and the commit. The flag
    // has to be reset here, or each later request would return early as if a rendering were still
    // running.
    if (!_blurContainerView) {
        _creatingBlur = false;
        if (completion) {
            completion();
        }
        return;
    }
    std::weak_ptr<KSAppResizingPlaceholderView> weakSelf = sharedFromThis<KSAppResizingPlaceholderView>();
    ks_generateSnapshotViewAsynchronouslyOnQueueCompletionHandler(
        _blurContainerView, DispatchQueue::global(QualityOfService::UserInteractive),
        [weakSelf, completion = std::move(completion)](std::shared_ptr<TKView> snapshotView) {
            if (const auto self = weakSelf.lock()) {
                self->_blurredAppSnapshotView = std::move(snapshotView);
                // The icon may have been moved to another view during the rendering, so it serves
                // as the reference for the insertion only while it is still a child of this
                // placeholder. Otherwise the picture simply goes on top.
                if (self->_appIconView && self->_appIconView->superview().get() == self.get()) {
                    self->insertSubviewBelowSubview(self->_blurredAppSnapshotView, self->_appIconView);
                } else {
                    self->addSubview(self->_blurredAppSnapshotView);
                }
                // The live stack leaves only after its picture is in, within the same callback, so
                // the placeholder is not left empty between the two.
                if (self->_blurContainerView) {
                    self->_blurContainerView->removeFromSuperview();
                    self->_blurContainerView = nullptr;
                }
                self->_creatingBlur = false;
                self->setNeedsLayout();
            }
            // Outside the check on `self`, so a caller is answered even when the placeholder is
            // gone.
            if (completion) {
                completion();
            }
        });
}

void KSAppResizingPlaceholderView::layoutSubviews() {
    TKView::layoutSubviews();
    const Rect bounds = this->bounds();
    if (_blurredAppSnapshotView) {
        _blurredAppSnapshotView->setFrame(bounds);
    }
    if (_appIconView) {
        // The centre is in the placeholder's own coordinates: bounds of 400 by 600 at the origin
        // put the icon at (200, 300).
        _appIconView->setCenter(Point{bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2});
    }
}
