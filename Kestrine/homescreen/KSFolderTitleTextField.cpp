#include "homescreen/KSFolderTitleTextField.h"

#include "homescreen/KSIconListView.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"

KSFolderTitleTextField::KSFolderTitleTextField(const Rect& frame) : TKLabel(frame) {
    setTextColor(TKColor::whiteColor());
    setTextAlignment(TKTextAlignment::Center);
    setAdjustsFontSizeToFitWidth(true);
    setFontSize(TKLabel::kDefaultFontSize);
}

double KSFolderTitleTextField::fontSize() const {
    return font() ? font()->pointSize() : 0;
}

void KSFolderTitleTextField::setFontSize(double size) {
    setFont(TKFont::systemFontOfSizeWeight(size, TKFontWeightLight));
    setMinimumScaleFactor(size > kMinimumFontSize ? kMinimumFontSize / size : 1);
}

Size KSFolderTitleTextField::sizeThatFits(const Size& size) const {
    Size fitted = TKLabel::sizeThatFits(size);
    fitted.height += KSIconListView::isTabletClass() ? 15 : 13;
    return fitted;
}
