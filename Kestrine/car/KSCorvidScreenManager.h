#pragma once

#include "car/KSCorvidScreenManagerObserver.h"

#include "foundation/Object.h"
#include "foundation/ObserverList.h"

#include <memory>
#include <string_view>

class KSCorvidScreenController;

// Posted in process when the car connection status changes.
inline constexpr std::string_view KSRoadlinkConnectedStatusChangedNotificationName =
    "KSRoadlinkConnectedStatusChangedNotificationName";

// Keeps the controller of the connected car screen. No car screen can
// connect yet, so there is never a controller. A registry singleton; main
// thread only.
class KSCorvidScreenManager final : public Object {
public:
    static std::shared_ptr<KSCorvidScreenManager> sharedInstance();
    static std::shared_ptr<KSCorvidScreenManager> sharedInstanceIfExists();

    KSCorvidScreenManager() = default;

    // Held weakly.
    void addObserver(const std::shared_ptr<KSCorvidScreenManagerObserver>& observer) {
        _observers.add(observer);
    }
    void removeObserver(const KSCorvidScreenManagerObserver* observer) { _observers.remove(observer); }

    // The attached car screen's controller, or nullptr.
    std::shared_ptr<KSCorvidScreenController> currentScreenController() const { return nullptr; }
    // The current controller once its screen is active, or nullptr.
    std::shared_ptr<KSCorvidScreenController> activeScreenController() const { return nullptr; }
    bool isCorvidActive() const { return activeScreenController() != nullptr; }
    bool corvidScreenIsAttached() const { return currentScreenController() != nullptr; }

private:
    ObserverList<KSCorvidScreenManagerObserver> _observers;
};
