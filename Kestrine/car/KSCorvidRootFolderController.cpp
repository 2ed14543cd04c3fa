/*
 * Builds a folder controller in two steps and makes KSCorvidRootIconListView the class of its
 * pages.
 */
#include "car/KSCorvidRootFolderController.h"

#include "car/KSCorvidRootIconListView.h"

std::shared_ptr<KSCorvidRootFolderController>
KSCorvidRootFolderController::make(std::shared_ptr<KSFolder> folder, TKInterfaceOrientation orientation,
                                   std::shared_ptr<KSIconViewMap> viewMap,
                                   std::shared_ptr<KSCorvidSessionConfiguration> configuration) {
    auto controller = std::make_shared<KSCorvidRootFolderController>(orientation, std::move(viewMap),
                                                                     std::move(configuration));
    // Set-up waits until construction is over, because a virtual call made from a base constructor
    // would not reach this class's listViewClass.
    controller->_setUpWithFolder(std::move(folder));
    return controller;
}

KSIconListViewClass KSCorvidRootFolderController::listViewClass() const {
    return KSIconListViewClass::of<KSCorvidRootIconListView>();
}
