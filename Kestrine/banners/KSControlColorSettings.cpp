/*
 * Holds four shared, read-only colours, moved into const fields by the constructor; the static
 * factory wraps that constructor in make_shared and passes its arguments on in the same order.
 */
#include "banners/KSControlColorSettings.h"

#include "graphics/TKColor.h"

// The parameters share one type, so swapped colours still compile: the order is fill, selected
// fill, title, selected title. Null is accepted for each of them.
KSControlColorSettings::KSControlColorSettings(std::shared_ptr<const TKColor> tintColor,
                                               std::shared_ptr<const TKColor> selectedTintColor,
                                               std::shared_ptr<const TKColor> textColor,
                                               std::shared_ptr<const TKColor> selectedTextColor)
    : _tintColor(std::move(tintColor)), _selectedTintColor(std::move(selectedTintColor)),
      _textColor(std::move(textColor)), _selectedTextColor(std::move(selectedTextColor)) {}

std::shared_ptr<const KSControlColorSettings>
KSControlColorSettings::settingsWithTintColorSelectedTintColorTextColorSelectedTextColor(
    std::shared_ptr<const TKColor> tintColor, std::shared_ptr<const TKColor> selectedTintColor,
    std::shared_ptr<const TKColor> textColor, std::shared_ptr<const TKColor> selectedTextColor) {
    return std::make_shared<const KSControlColorSettings>(std::move(tintColor), std::move(selectedTintColor),
                                                          std::move(textColor), std::move(selectedTextColor));
}
