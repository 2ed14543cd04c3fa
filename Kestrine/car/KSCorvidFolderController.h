#pragma once

#include "homescreen/KSFolderController.h"

#include <cstdint>
#include <memory>

class KSCorvidSessionConfiguration;

// A folder controller of the car launcher: car folder views, its own page
// dots, and the car session's interaction affordances handed to its view.
// Main thread only.
class KSCorvidFolderController : public KSFolderController {
public:
    // Use make.
    KSCorvidFolderController(TKInterfaceOrientation orientation, std::shared_ptr<KSIconViewMap> viewMap,
                             std::shared_ptr<KSCorvidSessionConfiguration> configuration);
    static std::shared_ptr<KSCorvidFolderController>
    make(std::shared_ptr<KSFolder> folder, TKInterfaceOrientation orientation,
         std::shared_ptr<KSIconViewMap> viewMap, std::shared_ptr<KSCorvidSessionConfiguration> configuration);

    const std::shared_ptr<KSCorvidSessionConfiguration>& configuration() const { return _configuration; }
    std::uint64_t interactionAffordances() const { return _interactionAffordances; }
    void setInteractionAffordances(std::uint64_t affordances);

protected:
    std::shared_ptr<KSFolderView> _makeContentView() override;
    std::shared_ptr<KSIconPageIndicatorImageSetCache> _iconPageIndicatorImageSetCache() const override;

private:
    const std::shared_ptr<KSCorvidSessionConfiguration> _configuration;
    std::uint64_t _interactionAffordances = 0;
};
