#pragma once

#include "icons/KSIconView.h"
#include "icons/KSIconViewCloseBox.h"
#include "icons/KSIconViewLabel.h"

// What tests reach inside KSIconView, its label and its close box.
class KSIconViewTestApi {
public:
    static decltype(auto) accessoryView(const KSIconView& self) { return self._accessoryViewStorage; }
    static decltype(auto) labelImage(const KSIconView& self) { return self.label().labelImage(); }
    static decltype(auto)
    legibilitySettingsWithParameters(const KSIconView& self,
                                     const std::shared_ptr<const KSIconLabelImageParameters>& parameters) {
        return self.label()._legibilitySettingsWithParameters(parameters);
    }
    static decltype(auto) labelVerticalOffset() { return KSIconViewLabel::_labelVerticalOffset(); }
    static decltype(auto) isShowingCloseBox(const KSIconView& self) { return self._closeBox->isShowingCloseBox(); }
};
