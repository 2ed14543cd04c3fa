/*
 * Supplies the car launcher's versions of the parts a folder controller is built from. Instances
 * come from make, which constructs the controller and then sets it up with its folder; the
 * overrides provide a car folder view that shares the controller's session configuration.
 */
#include "car/KSCorvidFolderController.h"

#include "car/KSCorvidFolderView.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "homescreen/KSIconPageIndicatorImageSetCache.h"

KSCorvidFolderController::KSCorvidFolderController(
    TKInterfaceOrientation orientation, std::shared_ptr<KSIconViewMap> viewMap,
    std::shared_ptr<KSCorvidSessionConfiguration> configuration)
    : KSFolderController(orientation, std::move(viewMap)), _configuration(std::move(configuration)) {}

std::shared_ptr<KSCorvidFolderController>
KSCorvidFolderController::make(std::shared_ptr<KSFolder> folder, TKInterfaceOrientation orientation,
                               std::shared_ptr<KSIconViewMap> viewMap,
                               std::shared_ptr<KSCorvidSessionConfiguration> configuration) {
    auto controller =
        std::make_shared<KSCorvidFolderController>(orientation, std::move(viewMap), std::move(configuration));
    // Kept out of the constructor, where virtual calls would not reach a derived class's overrides
    // and the object would not yet be owned by a shared pointer.
    controller->_setUpWithFolder(std::move(folder));
    return controller;
}

void KSCorvidFolderController::setInteractionAffordances(std::uint64_t affordances) {
    if (affordances == _interactionAffordances) {
        return;
    }
    // Stored before the view is looked up, so the value is kept even when the content view is
    // missing or of another type.
    _interactionAffordances = affordances;
    if (const auto view = std::dynamic_pointer_cast<KSCorvidFolderView>(contentView())) {
        view->setInteractionAffordances(affordances);
    }
}

std::shared_ptr<KSFolderView> KSCorvidFolderController::_makeContentView() {
    // KSCorvidFolderView::make asserts on a null configuration, so a controller constructed
    // without one fails here and not earlier.
    return KSCorvidFolderView::make(folder(), orientation(), viewMap(), _configuration);
}

std::shared_ptr<KSIconPageIndicatorImageSetCache>
KSCorvidFolderController::_iconPageIndicatorImageSetCache() const {
    return std::make_shared<KSIconPageIndicatorImageSetCache>();
}
