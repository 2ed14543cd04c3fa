/*
 * Sizes the car icon around its padded image and keeps the label's highlight in step with the
 * focus. Both focus setters invalidate the label's geometry on a real change, and the label
 * parameters then read the combined state through wantsFocusHighlight.
 */
#include "car/KSCorvidIconView.h"

#include "icons/KSIconLabelImageParametersBuilder.h"
#include "icons/KSIconViewLabel.h"

Size KSCorvidIconView::defaultIconSize() {
    const Size base = KSIconView::defaultIconSize();
    const EdgeInsets padding = iconImagePaddingInsets();
    // The padding adds 24 to the width and 21 to the height: a 60 by 60 base becomes 84 by 81.
    return {base.width + padding.left + padding.right, base.height + padding.top + padding.bottom};
}

Rect KSCorvidIconView::_rectForLayoutMetric(std::int32_t metric) {
    const EdgeInsets padding = iconImagePaddingInsets();
    return KSIconView::_rectForLayoutMetric(metric).offsetBy(padding.left, padding.top);
}

Size KSCorvidIconView::maxLabelSize() {
    return {defaultIconSize().width + 10, 22};
}

// The highlight is set after the base configuration, so the base cannot overwrite it.
std::shared_ptr<const KSIconLabelImageParameters> KSCorvidIconView::_labelImageParameters() const {
    KSIconLabelImageParametersBuilder builder;
    _configureLabelImageParametersBuilder(builder);
    builder.setWantsFocusHighlight(wantsFocusHighlight());
    return builder.buildParameters();
}

void KSCorvidIconView::setAlwaysAppearsFocused(bool alwaysAppearsFocused) {
    if (_alwaysAppearsFocused == alwaysAppearsFocused) {
        return;
    }
    _alwaysAppearsFocused = alwaysAppearsFocused;
    label().invalidateLabelLayoutGeometry();
}

void KSCorvidIconView::setFocused(bool focused) {
    if (_focused == focused) {
        return;
    }
    _focused = focused;
    if (focused) {
        // A view outside a hierarchy has no superview and only records the focus.
        if (const auto parent = superview()) {
            parent->bringSubviewToFront(sharedFromThis<TKView>());
        }
    }
    label().invalidateLabelLayoutGeometry();
}

bool KSCorvidIconView::selectFocusedItem() {
    const auto delegate = this->delegate();
    // False tells the caller that the press launched nothing.
    if (!delegate || !delegate->respondsToIconTapped()) {
        return false;
    }
    delegate->iconTapped(*this);
    return true;
}
