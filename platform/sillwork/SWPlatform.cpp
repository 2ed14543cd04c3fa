#include "sillwork/SWPlatform.h"

#include "foundation/SingletonRegistry.h"
#include "sillwork/SWSharedDeviceClass.h"

#include <algorithm>
#include <atomic>
#include <cctype>

namespace {

// The shared instance's device class. Written under sharedDeviceClassMutex
// by the shared instance's setter and by the reset that drops it, so that a
// setter racing a reset cannot leave a dropped instance's class behind.
std::atomic<std::int64_t> sharedDeviceClass{SWPlatform::kDefaultDeviceClass};
std::mutex sharedDeviceClassMutex;

} // namespace

std::int64_t SWSharedDeviceClass() {
    return sharedDeviceClass.load(std::memory_order_acquire);
}

std::shared_ptr<SWPlatform> SWPlatform::sharedInstance() {
    return SharedInstance<SWPlatform>::get([] {
        // Registered before the instance's own reset, so it runs after it: once
        // the instance is gone a setter no longer finds it shared.
        SingletonRegistry::registerReset([] {
            std::lock_guard lock(sharedDeviceClassMutex);
            sharedDeviceClass.store(kDefaultDeviceClass, std::memory_order_release);
        });
        return std::make_shared<SWPlatform>();
    });
}

std::shared_ptr<SWPlatform> SWPlatform::sharedInstanceIfExists() {
    return SharedInstance<SWPlatform>::ifExists();
}

std::int64_t SWPlatform::deviceClass() const {
    std::lock_guard lock(_mutex);
    return _deviceClass;
}

void SWPlatform::setDeviceClass(std::int64_t deviceClass) {
    std::lock_guard sharedLock(sharedDeviceClassMutex);
    {
        std::lock_guard lock(_mutex);
        _deviceClass = deviceClass;
    }
    if (SharedInstance<SWPlatform>::ifExists().get() == this) {
        sharedDeviceClass.store(deviceClass, std::memory_order_release);
    }
}

bool SWPlatform::isInternalInstall() const {
    std::lock_guard lock(_mutex);
    return _internalInstall;
}

void SWPlatform::setInternalInstall(bool internalInstall) {
    std::lock_guard lock(_mutex);
    _internalInstall = internalInstall;
}

std::string SWPlatform::localizedProductName() const {
    std::lock_guard lock(_mutex);
    return _localizedProductName;
}

std::string SWPlatform::modelSpecificLocalizedStringKeyForKey(const std::string& key) const {
    std::string model = localizedProductName();
    std::transform(model.begin(), model.end(), model.begin(),
                   [](unsigned char character) { return static_cast<char>(std::toupper(character)); });
    return key + "_" + model;
}

void SWPlatform::setLocalizedProductName(std::string localizedProductName) {
    std::lock_guard lock(_mutex);
    _localizedProductName = std::move(localizedProductName);
}
