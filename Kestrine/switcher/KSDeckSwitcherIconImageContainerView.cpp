#include "switcher/KSDeckSwitcherIconImageContainerView.h"

#include "applications/KSBestAppSuggestion.h"
#include "homescreen/KSIconController.h"
#include "icons/KSIcon.h"
#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSIconStrings.h"
#include "scenes/KSDisplayItem.h"

#include "toolkit/TKImageView.h"
#include "toolkit/TKLayer.h"

std::shared_ptr<KSDeckSwitcherIconImageContainerView>
KSDeckSwitcherIconImageContainerView::withDisplayItem(std::shared_ptr<const KSDisplayItem> displayItem) {
    auto view = std::make_shared<KSDeckSwitcherIconImageContainerView>(std::move(displayItem));
    view->_imageView = std::make_shared<TKImageView>();
    view->_imageView->setFrame(view->bounds());
    view->_imageView->setContentMode(TKViewContentMode::ScaleAspectFit);
    view->_imageView->layer()->setEdgeAntialiasingMask(TKLayerEdgeLeft | TKLayerEdgeRight | TKLayerEdgeBottom |
                                                      TKLayerEdgeTop);
    view->addSubview(view->_imageView);
    return view;
}

KSDeckSwitcherIconImageContainerView::KSDeckSwitcherIconImageContainerView(
    std::shared_ptr<const KSDisplayItem> displayItem)
    : _displayItem(std::move(displayItem)) {}

void KSDeckSwitcherIconImageContainerView::updateIcon() {
    const auto controller = KSIconController::sharedInstanceIfExists();
    const auto model = controller ? controller->model() : nullptr;
    _icon = model && _displayItem ? model->expectedIconForDisplayIdentifier(_displayItem->displayIdentifier()) : nullptr;
    if (!_icon) {
        _imageView->setImage(nullptr);
        return;
    }
    const int format = _icon->iconFormatForLocation(KSIconLocation::AppSwitcher);
    auto image = _icon->getCachedIconImage(format);
    _imageView->setImage(image ? image : _icon->getIconImage(format));
}

std::optional<std::string> KSDeckSwitcherIconImageContainerView::displayName() {
    // The voice assistant has no icon of its own: its card says its name.
    if (_displayItem && _displayItem->displayIdentifier() == KSBestAppSuggestion::kVeskaBundleIdentifier)
        return KSIconLocalizedString("VESKA");
    if (!_icon) updateIcon();
    return _icon ? _icon->displayNameForLocation(KSIconLocation::AppSwitcher) : std::nullopt;
}

void KSDeckSwitcherIconImageContainerView::layoutSubviews() {
    TKView::layoutSubviews();
    if (_imageView->superview().get() == this) _imageView->setFrame(bounds());
}
