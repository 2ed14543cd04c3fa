#include "sillwork/SWPlatform.h"

#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <cctype>

std::shared_ptr<SWPlatform> SWPlatform::sharedInstance() {
    return SharedInstance<SWPlatform>::get([] { return std::make_shared<SWPlatform>(); });
}

std::shared_ptr<SWPlatform> SWPlatform::sharedInstanceIfExists() {
    return SharedInstance<SWPlatform>::ifExists();
}

std::int64_t SWPlatform::deviceClass() const {
    std::lock_guard lock(_mutex);
    return _deviceClass;
}

void SWPlatform::setDeviceClass(std::int64_t deviceClass) {
    std::lock_guard lock(_mutex);
    _deviceClass = deviceClass;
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
