#pragma once

#include "car/KSCorvidFolderController.h"

// The controller of the car launcher's pages: its pages are car pages.
class KSCorvidRootFolderController final : public KSCorvidFolderController {
public:
    using KSCorvidFolderController::KSCorvidFolderController;
    static std::shared_ptr<KSCorvidRootFolderController>
    make(std::shared_ptr<KSFolder> folder, TKInterfaceOrientation orientation,
         std::shared_ptr<KSIconViewMap> viewMap, std::shared_ptr<KSCorvidSessionConfiguration> configuration);

protected:
    KSIconListViewClass listViewClass() const override;
};
