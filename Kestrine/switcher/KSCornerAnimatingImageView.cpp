/*
 * Adds the corner radius to the properties that animate by default.
 */
#include "switcher/KSCornerAnimatingImageView.h"

bool KSCornerAnimatingImageView::_shouldAnimatePropertyWithKey(const std::string& key) const {
    return key == "cornerRadius" || TKViewAnimatesPropertyByDefault(key);
}
