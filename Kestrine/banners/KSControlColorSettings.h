#pragma once

#include "foundation/Object.h"

#include <memory>

class TKColor;

// The four colours of one layer of a control drawn on a blurred backdrop:
// the fill and the title colour, each for the normal and for the selected
// (or highlighted) state. Any of them may be absent. Immutable.
class KSControlColorSettings final : public Object {
public:
    KSControlColorSettings(std::shared_ptr<const TKColor> tintColor, std::shared_ptr<const TKColor> selectedTintColor,
                           std::shared_ptr<const TKColor> textColor,
                           std::shared_ptr<const TKColor> selectedTextColor);
    static std::shared_ptr<const KSControlColorSettings>
    settingsWithTintColorSelectedTintColorTextColorSelectedTextColor(std::shared_ptr<const TKColor> tintColor,
                                                                     std::shared_ptr<const TKColor> selectedTintColor,
                                                                     std::shared_ptr<const TKColor> textColor,
                                                                     std::shared_ptr<const TKColor> selectedTextColor);

    const std::shared_ptr<const TKColor>& tintColor() const { return _tintColor; }
    const std::shared_ptr<const TKColor>& selectedTintColor() const { return _selectedTintColor; }
    const std::shared_ptr<const TKColor>& textColor() const { return _textColor; }
    const std::shared_ptr<const TKColor>& selectedTextColor() const { return _selectedTextColor; }

private:
    const std::shared_ptr<const TKColor> _tintColor;
    const std::shared_ptr<const TKColor> _selectedTintColor;
    const std::shared_ptr<const TKColor> _textColor;
    const std::shared_ptr<const TKColor> _selectedTextColor;
};
