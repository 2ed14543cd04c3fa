#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string>

// Rented videos the media store puts on the device belong to the music
// application: at start-up, and whenever the store announces a new rental,
// a rentals list that is not empty has the workspace launch the music
// application in the background. Made among the deferred start-up items. A
// registry singleton; main thread only.
class KSVODController final : public Object {
public:
    // Posted system-wide by the media store when it adds a rental.
    static constexpr const char* kRentalAddedNotification = "com.orvane.tunevalestored.RentalAdded";

    static std::shared_ptr<KSVODController> create();

    KSVODController();
    ~KSVODController() override;

    // The media store's rentals list: <home>/Media/Tunevale_Control/Tunevale/Rentals.plist.
    static std::string rentalsPath();

private:
    int _rentalAddedToken = 0;

    void _launchTunaraIfNecessary();
};
