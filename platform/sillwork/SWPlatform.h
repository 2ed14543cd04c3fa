#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

// What the program knows of the device it runs on: its class (0 and 1 are
// phone-class devices, 2 a tablet), whether this is an internal install, and
// the product's name as the user sees it. The simulated device sets them from
// its profile at start; until then a device is a phone-class (0), customer
// (not internal) "Handra". Safe from any thread.
class SWPlatform : public Object {
public:
    static constexpr std::int64_t kDefaultDeviceClass = 0;
    static constexpr const char* kDefaultLocalizedProductName = "Handra";

    static std::shared_ptr<SWPlatform> sharedInstance();
    static std::shared_ptr<SWPlatform> sharedInstanceIfExists();

    std::int64_t deviceClass() const;
    void setDeviceClass(std::int64_t deviceClass);
    bool isInternalInstall() const;
    void setInternalInstall(bool internalInstall);
    std::string localizedProductName() const;
    void setLocalizedProductName(std::string localizedProductName);
    // The device model's own form of a string key: the key, "_" and the product name in capitals.
    std::string modelSpecificLocalizedStringKeyForKey(const std::string& key) const;

private:
    mutable std::mutex _mutex;
    std::int64_t _deviceClass = kDefaultDeviceClass;
    bool _internalInstall = false;
    std::string _localizedProductName = kDefaultLocalizedProductName;
};
