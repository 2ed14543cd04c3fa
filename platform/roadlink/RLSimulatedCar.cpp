/*
 * Plugs a car in and out in mirrored order, so that the device record is already current when the
 * display connects and still current while it disconnects.
 */
#include "roadlink/RLSimulatedCar.h"

#include "welkin/WKDisplayManager.h"

std::shared_ptr<WKSDisplay> RLSimulatedCar::plugIn(const Size& size, RLCarDevice::Description description) {
    const auto displays = WKDisplayManager::sharedInstance();
    if (displays->carDisplay()) {
        return nullptr;
    }
    const auto previous = RLCarDevice::currentCarDevice();
    RLCarDevice::setCurrentCarDevice(std::make_shared<RLCarDevice>(std::move(description)));
    auto display = displays->connectCarDisplay(size);
    if (!display) {
        // A refused display puts the former device back, which may be nullptr, so a failed attempt
        // leaves no car without a display.
        RLCarDevice::setCurrentCarDevice(previous);
    }
    return display;
}

bool RLSimulatedCar::unplug() {
    const auto displays = WKDisplayManager::sharedInstance();
    const auto display = displays->carDisplay();
    if (!display) {
        return false;
    }
    displays->disconnectDisplay(display);
    RLCarDevice::setCurrentCarDevice(nullptr);
    return true;
}
