#include "car/KSCorvidIconBadgeView.h"

#include "graphics/TKFont.h"

const std::shared_ptr<const KSIconBadgeViewClass>& KSCorvidIconBadgeViewClass::badgeViewClass() {
    static const std::shared_ptr<const KSIconBadgeViewClass> shared =
        std::make_shared<KSCorvidIconBadgeViewClass>();
    return shared;
}

KSViewClass KSCorvidIconBadgeViewClass::viewClass() const {
    return KSViewClass::of<KSCorvidIconBadgeView>();
}

std::shared_ptr<const TKFont> KSCorvidIconBadgeViewClass::_textFont() const {
    return TKFont::systemFontOfSize(16);
}

std::shared_ptr<KSIconAccessoryImage> KSCorvidIconBadgeViewClass::checkoutBackgroundImage() const {
    // The car display's own badge artwork is a red disc, drawn here rather than shipped.
    return KSIconAccessoryImageCountedMap().checkoutValueForKeyCreationBlock(
        kBackgroundKey, [](const std::string& key) {
            auto image = std::make_shared<KSIconAccessoryImage>(_drawBackgroundCircle());
            image->setCountedMapKey(key);
            return image;
        });
}
