#include "kestrineuiservices/KSLockOverlayStylePropertiesFactory.h"

#include "kestrineuiservices/KSUICommon.h"

#include "graphics/TKColor.h"


std::shared_ptr<KSLockOverlayStylePropertiesFactory>
KSLockOverlayStylePropertiesFactory::overlayPropertiesFactoryWithStyle(std::int64_t style) {
    return std::make_shared<KSLockOverlayStylePropertiesFactory>(style);
}

KSLockOverlayStyleProperties KSLockOverlayStylePropertiesFactory::propertiesWithGraphicsQuality(long quality) const {
    const bool high = quality == 100;
    switch (_style) {
    case 1:
        return {TKColor::blackColor(), high ? 0.5 : 0.75, high ? 20.0 : 0.0};
    case 2:
        return {TKColor::blackColor(), high ? 0.3 : 0.55, high ? 20.0 : 0.0};
    case 3:
        return {TKColor::blackColor(), high ? 0.7 : 0.85, high ? 30.0 : 0.0};
    case 4:
        return {TKColor::whiteColor(), 1.0, 0.0};
    default:
        return {TKColor::clearColor(), 0.0, 0.0};
    }
}

KSLockOverlayStyleProperties KSLockOverlayStylePropertiesFactory::propertiesWithDeviceDefaultGraphicsQuality() const {
    return propertiesWithGraphicsQuality(KSUIGraphicsQuality());
}

std::string KSLockOverlayStylePropertiesFactory::description() const {
    std::string text = Object::description();
    text.insert(text.size() - 1, "; style = " + std::to_string(_style));
    return text;
}
