/*
 * Shows a display item's icon and replaces a generic picture with the drawn one when that arrives.
 * updateIcon looks up the icon and takes the quickest image there is; only an application's icon
 * without a cached image goes through the asynchronous request, whose answer is checked against
 * the current icon. Inside a window the answer starts a crossfade, during which the image view
 * belongs to the crossfade view, and the completion brings it back. _icon and _imageView are the
 * state that late callbacks compare with.
 */
#include "switcher/KSDeckSwitcherIconImageContainerView.h"

#include "animations/KSZoomableCrossfadeView.h"
#include "applications/KSBestAppSuggestion.h"
#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"
#include "icons/KSApplicationIcon.h"
#include "icons/KSIcon.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconStrings.h"
#include "icons/KSLeafIcon.h"
#include "scenes/KSDisplayItem.h"

#include "graphics/TKImage.h"
#include "sillwork/SWUIAnimationFactory.h"

#include "toolkit/TKImageView.h"
#include "toolkit/TKLayer.h"

std::shared_ptr<KSDeckSwitcherIconImageContainerView>
KSDeckSwitcherIconImageContainerView::withDisplayItem(std::shared_ptr<const KSDisplayItem> displayItem) {
    auto view = std::make_shared<KSDeckSwitcherIconImageContainerView>(std::move(displayItem));
    // The constructor leaves the image view null, and updateIcon and layoutSubviews both use it,
    // so views have to be made through this method. The picture stays empty until updateIcon runs.
    view->_imageView = _configuredIconImageView(nullptr);
    view->_imageView->setFrame(view->bounds());
    view->addSubview(view->_imageView);
    return view;
}

std::shared_ptr<TKImageView> KSDeckSwitcherIconImageContainerView::_configuredIconImageView(std::shared_ptr<TKImage> image) {
    auto imageView = std::make_shared<TKImageView>(std::move(image));
    imageView->setContentMode(TKViewContentMode::ScaleAspectFit);
    imageView->layer()->setEdgeAntialiasingMask(TKLayerEdgeLeft | TKLayerEdgeRight | TKLayerEdgeBottom | TKLayerEdgeTop);
    return imageView;
}

KSDeckSwitcherIconImageContainerView::KSDeckSwitcherIconImageContainerView(
    std::shared_ptr<const KSDisplayItem> displayItem)
    : _displayItem(std::move(displayItem)) {}

void KSDeckSwitcherIconImageContainerView::updateIcon() {
    const auto controller = KSShellServices::current().homeScreen().iconControllerIfExists();
    const auto model = controller ? controller->model() : nullptr;
    // A missing controller, model or display item counts as having no icon, which clears the
    // picture below and does not leave an old one standing.
    _icon = model && _displayItem ? model->expectedIconForDisplayIdentifier(_displayItem->displayIdentifier()) : nullptr;
    if (!_icon) {
        _imageView->setImage(nullptr);
        return;
    }
    const int format = _icon->iconFormatForLocation(KSIconLocation::AppSwitcher);
    if (auto cached = _icon->getCachedIconImage(format)) {
        _imageView->setImage(std::move(cached));
        return;
    }
    const auto application = std::dynamic_pointer_cast<KSApplicationIcon>(_icon);
    if (!application) {
        // Icons of other kinds are drawn here and now, with no generic stage and no fade.
        _imageView->setImage(_icon->getIconImage(format));
        return;
    }
    _imageView->setImage(_icon->getGenericIconImage(format));
    const std::weak_ptr<KSDeckSwitcherIconImageContainerView> weakSelf =
        sharedFromThis<KSDeckSwitcherIconImageContainerView>();
    // Remembers which icon was asked for without keeping it alive, so the answer can be matched
    // with the icon held when it comes.
    const std::weak_ptr<KSIcon> requested = _icon;
    application->asynchronouslyRequestIconImageForFormatCompletionHandler(
        format, [weakSelf, requested](const std::shared_ptr<TKImage>& image) {
            const auto self = weakSelf.lock();
            // A later look-up found another icon: its own request shows it.
            if (!self || !image || image->size().width <= 0 || self->_icon != requested.lock())
                return;
            if (self->window())
                self->_crossfadeToIconImage(image);
            else
                self->_imageView->setImage(image);
        });
}

void KSDeckSwitcherIconImageContainerView::_crossfadeToIconImage(std::shared_ptr<TKImage> image) {
    const auto oldImageView = _imageView;
    // Replaced before the fade begins, so that an updateIcon during the fade sets its image on the
    // new view and not on the one fading out.
    _imageView = _configuredIconImageView(std::move(image));
    const auto crossfade = KSZoomableCrossfadeView::crossfadeViewWithStartView(oldImageView, _imageView, true);
    crossfade->setAnimationFactory(SWUIAnimationFactory::factoryWithDuration(kCrossfadeDuration));
    crossfade->setFrame(bounds());
    addSubview(crossfade);
    const std::weak_ptr<KSDeckSwitcherIconImageContainerView> weakSelf =
        sharedFromThis<KSDeckSwitcherIconImageContainerView>();
    const std::weak_ptr<TKImageView> newImageView = _imageView;
    const std::weak_ptr<KSZoomableCrossfadeView> weakCrossfade = crossfade;
    crossfade->crossfadeWithCompletion([weakSelf, newImageView, weakCrossfade] {
        const auto self = weakSelf.lock();
        const auto imageView = newImageView.lock();
        // The crossfade view goes away even when the rest no longer applies, or it would stay on
        // top of the icon.
        if (const auto fade = weakCrossfade.lock())
            fade->removeFromSuperview();
        // If another fade has begun meanwhile, _imageView is already a newer view, and this older
        // one must not be put back over it.
        if (!self || !imageView || imageView != self->_imageView)
            return;
        imageView->setFrame(self->bounds());
        self->addSubview(imageView);
        self->setNeedsLayout();
    });
}

std::optional<std::string> KSDeckSwitcherIconImageContainerView::displayName() {
    // The voice assistant has no icon of its own: its card says its name.
    if (_displayItem && _displayItem->displayIdentifier() == KSBestAppSuggestion::kVeskaBundleIdentifier)
        return KSIconLocalizedString("VESKA");
    // Looks the icon up on first need, which also sets the picture and may start a request for it.
    if (!_icon) updateIcon();
    return _icon ? _icon->displayNameForLocation(KSIconLocation::AppSwitcher) : std::nullopt;
}

void KSDeckSwitcherIconImageContainerView::layoutSubviews() {
    TKView::layoutSubviews();
    // During a crossfade the image view sits inside the crossfade view, so its frame is left alone
    // until the completion brings it back here.
    if (_imageView->superview().get() == this) _imageView->setFrame(bounds());
}
