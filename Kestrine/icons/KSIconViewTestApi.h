#pragma once

#include "icons/KSIconView.h"

// What tests reach inside KSIconView.
class KSIconViewTestApi {
public:
    static decltype(auto) labelImage(const KSIconView& self) { return self._labelImage(); }
    static decltype(auto)
    legibilitySettingsWithParameters(const KSIconView& self,
                                     const std::shared_ptr<const KSIconLabelImageParameters>& parameters) {
        return self._legibilitySettingsWithParameters(parameters);
    }
    static decltype(auto) labelVerticalOffset() { return KSIconView::_labelVerticalOffset(); }
    static decltype(auto) isShowingCloseBox(const KSIconView& self) { return self._isShowingCloseBox(); }
};
